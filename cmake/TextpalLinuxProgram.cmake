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
  target_link_libraries(${name} PRIVATE textpal::host_main textpal::console_program)
endfunction()
