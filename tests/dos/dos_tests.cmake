# SPDX-License-Identifier: MIT
# End-to-end tests of TEXTPAL.COM in DOSBox: DUMP.COM, PROBE.COM and STATE.COM (start states
# that other programs leave behind) are built from this tree for DOS, emu_scenario runs the
# same command lines on the emulated PC, and dosbox_check.py runs DOSBox headless and compares. VIDEO.COM and emu_video_probe compare the two video BIOSes on
# mode sets and font loads that TEXTPAL.COM does not make.

set(TEXTPAL_DOS_TESTS_DIR ${CMAKE_SOURCE_DIR}/tests/dos)

textpal_dos_program(dump_com DUMP.COM
    ${TEXTPAL_DOS_TESTS_DIR}/dump_program.cpp ${TEXTPAL_DOS_TESTS_DIR}/screen_dump.cpp
    ${TEXTPAL_DOS_TESTS_DIR}/dump_output.cpp ${TEXTPAL_DOS_PLATFORM_SOURCES})
textpal_dos_program(probe_com PROBE.COM
    ${TEXTPAL_DOS_TESTS_DIR}/vector_probe.cpp ${TEXTPAL_DOS_TESTS_DIR}/dump_output.cpp
    ${TEXTPAL_DOS_PLATFORM_SOURCES})
textpal_dos_program(state_com STATE.COM
    ${TEXTPAL_DOS_TESTS_DIR}/state_program.cpp ${TEXTPAL_DOS_TESTS_DIR}/start_state.cpp
    ${TEXTPAL_DOS_PLATFORM_SOURCES})
# The start-up stub's processor check made to read what an 80286 (FLAGS bits 12-15 clear) and
# an 8086 (all four set) show, in front of STATE.COM.
foreach(cpu IN ITEMS 286 8086)
  if(cpu STREQUAL 286)
    set(flags_high 0x00)
  else()
    set(flags_high 0xF0)
  endif()
  textpal_dos_program(cpu${cpu}_com CPU${cpu}.COM
      ${TEXTPAL_DOS_TESTS_DIR}/state_program.cpp ${TEXTPAL_DOS_TESTS_DIR}/start_state.cpp
      ${TEXTPAL_DOS_PLATFORM_SOURCES} STARTUP_DEFINES PRETEND_FLAGS_HIGH=${flags_high})
endforeach()
textpal_dos_program(video_com VIDEO.COM
    ${TEXTPAL_DOS_TESTS_DIR}/video_program.cpp ${TEXTPAL_DOS_TESTS_DIR}/video_probe.cpp
    ${TEXTPAL_DOS_TESTS_DIR}/screen_dump.cpp ${TEXTPAL_DOS_TESTS_DIR}/dump_output.cpp
    ${TEXTPAL_DOS_PLATFORM_SOURCES})

add_executable(emu_scenario ${TEXTPAL_DOS_TESTS_DIR}/emu_scenario.cpp
    ${TEXTPAL_DOS_TESTS_DIR}/screen_dump.cpp ${TEXTPAL_DOS_TESTS_DIR}/dump_output.cpp
    ${TEXTPAL_DOS_TESTS_DIR}/start_state.cpp)
target_link_libraries(emu_scenario PRIVATE textpal_front)
add_executable(emu_video_probe ${TEXTPAL_DOS_TESTS_DIR}/emu_video_probe.cpp
    ${TEXTPAL_DOS_TESTS_DIR}/video_probe.cpp ${TEXTPAL_DOS_TESTS_DIR}/screen_dump.cpp
    ${TEXTPAL_DOS_TESTS_DIR}/dump_output.cpp)
target_link_libraries(emu_video_probe PRIVATE textpal_emu)

set(dosbox_check ${TEXTPAL_PYTHON} ${TEXTPAL_DOS_TESTS_DIR}/dosbox_check.py
    --textpal ${CMAKE_BINARY_DIR}/TEXTPAL.COM --dump ${CMAKE_BINARY_DIR}/DUMP.COM
    --probe ${CMAKE_BINARY_DIR}/PROBE.COM --state ${CMAKE_BINARY_DIR}/STATE.COM
    --emu-scenario $<TARGET_FILE:emu_scenario>
    --video ${CMAKE_BINARY_DIR}/VIDEO.COM --emu-video $<TARGET_FILE:emu_video_probe>
    --old-cpu ${CMAKE_BINARY_DIR}/CPU286.COM --old-cpu ${CMAKE_BINARY_DIR}/CPU8086.COM)

add_test(NAME dosbox_agreement COMMAND ${dosbox_check} agreement)
add_test(NAME dosbox_vectors_memory COMMAND ${dosbox_check} vectors-memory)
add_test(NAME dosbox_video_bios COMMAND ${dosbox_check} video-bios)
add_test(NAME dosbox_old_cpu COMMAND ${dosbox_check} old-cpu)
# The example programs on the console library, with keys typed ahead (tests/examples).
set(example_runs)
foreach(example hello:hello_window keyview:key_viewer windemo:windows_demo phones:phone_book)
  string(REPLACE ":" ";" parts ${example})
  list(GET parts 0 dos_name)
  list(GET parts 1 source_name)
  string(TOUPPER ${dos_name} dos_name)
  list(APPEND example_runs
       --example ${CMAKE_BINARY_DIR}/${dos_name}.COM=$<TARGET_FILE:emu_${source_name}>)
endforeach()
add_test(NAME dosbox_examples COMMAND ${dosbox_check} ${example_runs} examples)
# Without DOSBox installed the script reports it and exits with 77: the tests show as skipped.
set_tests_properties(dosbox_agreement dosbox_vectors_memory dosbox_video_bios dosbox_old_cpu
    dosbox_examples PROPERTIES SKIP_RETURN_CODE 77)

# TEXTPAL.COM as users get it stays within 10 KiB.
add_test(NAME textpal_com_size_budget
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=${CMAKE_BINARY_DIR}/TEXTPAL.COM -DBUDGET=10240
            -P ${TEXTPAL_DOS_TESTS_DIR}/size_budget.cmake)
# The sizes docs/development.md shows are the ones this build makes (scripts/sizes.sh --write).
add_test(NAME docs_sizes
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/docs/size_table.py ${CMAKE_BINARY_DIR}
            --check ${CMAKE_SOURCE_DIR}/docs/development.md)

# The FreeDOS package: its layout and texts, and TEXTPAL.COM run from it in DOSBox.
if(TARGET freedos_package)
  add_test(NAME freedos_package
      COMMAND ${TEXTPAL_PYTHON} ${TEXTPAL_DOS_TESTS_DIR}/freedos_package_check.py
              --package ${CMAKE_BINARY_DIR}/TEXTPAL.ZIP --textpal ${CMAKE_BINARY_DIR}/TEXTPAL.COM
              --dump ${CMAKE_BINARY_DIR}/DUMP.COM --source-root ${CMAKE_SOURCE_DIR})
  set_tests_properties(freedos_package PROPERTIES SKIP_RETURN_CODE 77)
  # Its SOURCES.ZIP unpacked into a clean folder, built and tested as its own README says.
  add_test(NAME freedos_sources
      COMMAND ${TEXTPAL_DOS_TESTS_DIR}/freedos_sources_check.sh ${CMAKE_BINARY_DIR}/TEXTPAL.ZIP)
  set_tests_properties(freedos_sources PROPERTIES TIMEOUT 3600)
endif()
