# SPDX-License-Identifier: MIT
# The example programs (examples/): each runs on the emulated PC in a test program of its own
# (tests/examples/<example>_test.cpp, linked with the example and the console library's process
# entry), with keys in the keyboard buffer and the screen read back.

set(TEXTPAL_EXAMPLES hello_window key_viewer windows_demo phone_book)

foreach(example ${TEXTPAL_EXAMPLES})
  add_executable(${example}_tests ${CMAKE_SOURCE_DIR}/tests/examples/${example}_test.cpp
                 ${CMAKE_SOURCE_DIR}/examples/${example}.cpp)
  target_include_directories(${example}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${example}_tests PRIVATE textpal_console_program GTest::gtest
                        GTest::gtest_main)
  gtest_discover_tests(${example}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endforeach()

# For DOS, the same way the examples' own CMakeLists.txt builds them against the installed
# package, here against the library in the build tree, for the DOSBox and QEMU tests.
if(TARGET textpal_console_dos)
  textpal_add_dos_program(hello examples/hello_window.cpp)
  textpal_add_dos_program(keyview examples/key_viewer.cpp)
  textpal_add_dos_program(windemo examples/windows_demo.cpp)
  textpal_add_dos_program(phones examples/phone_book.cpp)
endif()
# For the DOSBox, QEMU and tmux tests of the examples: each example on the emulated PC as
# emu_scenario runs TEXTPAL, from the same start states (keys typed ahead) and with the same
# screen dump after the run.
foreach(example ${TEXTPAL_EXAMPLES})
  add_executable(emu_${example} ${CMAKE_SOURCE_DIR}/tests/dos/emu_scenario.cpp
      ${CMAKE_SOURCE_DIR}/tests/dos/screen_dump.cpp ${CMAKE_SOURCE_DIR}/tests/dos/dump_output.cpp
      ${CMAKE_SOURCE_DIR}/tests/dos/start_state.cpp ${CMAKE_SOURCE_DIR}/examples/${example}.cpp)
  target_link_libraries(emu_${example} PRIVATE textpal_console_program)
endforeach()

# For Linux, as the examples' own CMakeLists.txt builds them against the installed package: the
# programs hello, keyview, windemo and phones, run in tmux by tests/examples/examples_in_tmux.sh.
add_library(textpal::host_main ALIAS textpal_host_main)
add_library(textpal::console_program ALIAS textpal_console_program)
include(${CMAKE_SOURCE_DIR}/cmake/TextpalLinuxProgram.cmake)
textpal_add_linux_program(hello examples/hello_window.cpp)
textpal_add_linux_program(keyview examples/key_viewer.cpp)
textpal_add_linux_program(windemo examples/windows_demo.cpp)
textpal_add_linux_program(phones examples/phone_book.cpp)
add_test(NAME examples_in_tmux
         COMMAND ${CMAKE_SOURCE_DIR}/tests/examples/examples_in_tmux.sh $<TARGET_FILE:keyview>
                 $<TARGET_FILE:windemo> $<TARGET_FILE:phones> $<TARGET_FILE:emu_phone_book>)
set_tests_properties(examples_in_tmux PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# The windows demo through the Linux program's terminal mode.
add_executable(windows_demo_terminal_tests
               ${CMAKE_SOURCE_DIR}/tests/examples/windows_demo_terminal_test.cpp
               ${CMAKE_SOURCE_DIR}/examples/windows_demo.cpp
               ${CMAKE_SOURCE_DIR}/src/host/cli/library_program.cpp)
target_link_libraries(windows_demo_terminal_tests PRIVATE textpal_host textpal_console_program
                      GTest::gtest GTest::gtest_main)
gtest_discover_tests(windows_demo_terminal_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
