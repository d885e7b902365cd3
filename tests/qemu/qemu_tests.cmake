# SPDX-License-Identifier: MIT
# End-to-end tests of TEXTPAL.COM in QEMU (with SeaBIOS's VGA BIOS or the LGPL one) and no DOS: LOADER.BIN, built here with
# the 16-bit toolchain, boots from a floppy image that qemu_check.py makes, gives the programs
# what they use of DOS and runs them; qemu_check.py compares with the emulated PC (the same
# scenarios and video probe as the DOSBox tests, whose programs it reuses).

set(TEXTPAL_QEMU_TESTS_DIR ${CMAKE_SOURCE_DIR}/tests/qemu)
find_program(TEXTPAL_LOADER_LD NAMES ld REQUIRED)
set(loader_object ${CMAKE_BINARY_DIR}/loader_bin.dir/boot_loader.S.o)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/LOADER.BIN
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/loader_bin.dir
    COMMAND ${CMAKE_CXX_COMPILER} -m16 -c ${TEXTPAL_QEMU_TESTS_DIR}/boot_loader.S -o ${loader_object}
    COMMAND ${TEXTPAL_LOADER_LD} -m elf_i386 --orphan-handling=error
            -T ${TEXTPAL_QEMU_TESTS_DIR}/boot_loader.ld -Map ${CMAKE_BINARY_DIR}/loader_bin.map
            -o ${CMAKE_BINARY_DIR}/LOADER.BIN ${loader_object}
    DEPENDS ${TEXTPAL_QEMU_TESTS_DIR}/boot_loader.S ${TEXTPAL_QEMU_TESTS_DIR}/boot_loader.ld
    COMMENT "Building the QEMU boot loader LOADER.BIN"
    VERBATIM)
add_custom_target(loader_bin ALL DEPENDS ${CMAKE_BINARY_DIR}/LOADER.BIN)

set(qemu_check ${TEXTPAL_PYTHON} ${TEXTPAL_QEMU_TESTS_DIR}/qemu_check.py
    --loader ${CMAKE_BINARY_DIR}/LOADER.BIN --textpal ${CMAKE_BINARY_DIR}/TEXTPAL.COM
    --dump ${CMAKE_BINARY_DIR}/DUMP.COM --video ${CMAKE_BINARY_DIR}/VIDEO.COM
    --emu-scenario $<TARGET_FILE:emu_scenario> --emu-video $<TARGET_FILE:emu_video_probe>)
# STATE.COM sets up the start states of the scenarios that have one.
if(TARGET state_com)
  list(APPEND qemu_check --state ${CMAKE_BINARY_DIR}/STATE.COM)
endif()

# With SeaBIOS's VGA BIOS, and again with the LGPL VGA BIOS of Debian's vgabios package.
add_test(NAME qemu_agreement COMMAND ${qemu_check} agreement)
add_test(NAME qemu_video_bios COMMAND ${qemu_check} video-bios)
add_test(NAME qemu_vgabios_agreement COMMAND ${qemu_check} --vga-bios vgabios agreement)
add_test(NAME qemu_vgabios_video_bios COMMAND ${qemu_check} --vga-bios vgabios video-bios)
# The example programs on the console library, with keys typed ahead; example_runs comes from
# tests/dos/dos_tests.cmake.
add_test(NAME qemu_examples COMMAND ${qemu_check} ${example_runs} examples)
add_test(NAME qemu_vgabios_examples COMMAND ${qemu_check} --vga-bios vgabios ${example_runs}
         examples)
# A real Ctrl-Break, pressed on the machine's keyboard while an example waits for a key.
add_test(NAME qemu_ctrl_break COMMAND ${qemu_check} ${example_runs} ctrl-break)
# Without QEMU (or the vgabios ROM) installed the script reports it and exits with 77: the tests
# show as skipped.
# One machine at a time: several at once on a busy host have been seen to hang until the
# timeout.
set_tests_properties(qemu_agreement qemu_video_bios qemu_vgabios_agreement
    qemu_vgabios_video_bios qemu_examples qemu_vgabios_examples qemu_ctrl_break
    PROPERTIES SKIP_RETURN_CODE 77
    RESOURCE_LOCK qemu_machine)
