# SPDX-License-Identifier: MIT
# textpal_add_linux_program(<name> sources...)
# A program on the console library for Linux: the executable <name>, the sources linked with
# the Linux host program (the emulated PC, the terminal and the command line, as textpal has
# them) and the library's process entry, which calls the program's ConsoleMain. The targets
# textpal::host_main and textpal::console_program come from the textpal package (in textpal's
# own build tree, from its aliases).
include_guard(GLOBAL)

function(textpal_add_linux_program name)
  add_executable(${name} ${ARGN})
  # The language of the DOS build (TextpalDosBuild.cmake compiles with -std=c++20), so that one
  # source builds for both.
  target_compile_features(${name} PRIVATE cxx_std_20)
  target_link_libraries(${name} PRIVATE textpal::host_main textpal::console_program)
endfunction()
