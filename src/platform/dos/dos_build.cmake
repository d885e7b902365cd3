# TEXTPAL.COM: the freestanding core and the real-mode platform layer, compiled by the system
# g++ in 16-bit mode and linked by the system ld into a flat .COM image.
#
# The compile commands are spelt out here instead of going through a CMake target, so that no
# flag meant for the host build (sanitizers, position-independent code, debug or coverage
# options from CMAKE_CXX_FLAGS) reaches the 16-bit code.

find_program(TEXTPAL_DOS_OBJCOPY NAMES objcopy REQUIRED)

set(TEXTPAL_DOS_DIR ${CMAKE_SOURCE_DIR}/src/platform/dos)
# Size first: -Oz, arguments in registers, a 4-byte stack alignment, and functions called once
# kept out of line (measured on this tree: 19676 bytes with plain -Os, 17276 with these).
# Without a frame pointer the frequent scalar spills are addressed from ESP with short offsets
# instead of from EBP across the 256-byte text temporaries (17288 -> 16232 bytes); the system
# g++ keeps the frame pointer in 16-bit code unless told otherwise.
# -march=i386 keeps out instructions newer than the 386; no stack protector or CET markers.
set(TEXTPAL_DOS_CXX_FLAGS
    -m16 -march=i386 -Oz -fno-inline-functions-called-once -fomit-frame-pointer -fconserve-stack
    -ffreestanding -fno-exceptions -fno-rtti -nostdlib -nostdinc++ -fno-pic -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector
    -fcf-protection=none -mregparm=3 -mpreferred-stack-boundary=2 -std=c++20 -Wall -Wextra
    -I${CMAKE_SOURCE_DIR}/src)
# What nothing uses is left out: every function and object in a section of its own for the
# link's --gc-sections, and link-time optimisation over the whole program, which also works
# across files as -Oz does inside one (measured on this tree: 14884 bytes linking everything,
# 12992 with unused sections dropped, 11036 with link-time optimisation as well).
set(TEXTPAL_DOS_DROP_UNUSED_FLAGS -flto -ffunction-sections -fdata-sections)

# Compiles each source into <target>.dir/ and links them with the start-up stub first into an
# ELF image <target>.elf, leaving out what nothing reaches from the start-up stub; objcopy copies
# the image's bytes out into <output> in the build directory. Sources whose path (from the
# source root) matches the regular expression after KEEP_WHOLE are linked whole instead, every
# function of theirs kept. STARTUP_DEFINES are preprocessor definitions for the start-up stub
# (test builds only).
function(textpal_dos_program target output)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "KEEP_WHOLE" "STARTUP_DEFINES")
  set(objects)
  set(startup ${TEXTPAL_DOS_DIR}/crt0.S)
  foreach(source IN LISTS startup arg_UNPARSED_ARGUMENTS)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    set(object ${CMAKE_BINARY_DIR}/${target}.dir/${relative}.o)
    get_filename_component(object_dir ${object} DIRECTORY)
    if(source STREQUAL startup)
      list(TRANSFORM arg_STARTUP_DEFINES PREPEND -D OUTPUT_VARIABLE defines)
      set(flags -m16 ${defines})
    elseif(source MATCHES "\\.S$")
      set(flags -m16)
    elseif(arg_KEEP_WHOLE AND relative MATCHES "${arg_KEEP_WHOLE}")
      set(flags ${TEXTPAL_DOS_CXX_FLAGS})
    else()
      set(flags ${TEXTPAL_DOS_CXX_FLAGS} ${TEXTPAL_DOS_DROP_UNUSED_FLAGS})
    endif()
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${object_dir}
      COMMAND ${CMAKE_CXX_COMPILER} ${flags} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${relative} for DOS"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  # g++ drives the link so that the link-time optimisation runs, with the compile flags.
  set(image ${CMAKE_BINARY_DIR}/${target}.elf)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${output}
    COMMAND ${CMAKE_CXX_COMPILER} ${TEXTPAL_DOS_CXX_FLAGS} ${TEXTPAL_DOS_DROP_UNUSED_FLAGS}
            -nostartfiles -static -T ${TEXTPAL_DOS_DIR}/com.ld
            -Wl,-m,elf_i386,--orphan-handling=error,--gc-sections,--no-warn-rwx-segments
            -Wl,--build-id=none,-Map,${CMAKE_BINARY_DIR}/${target}.map -o ${image} ${objects}
    COMMAND ${TEXTPAL_DOS_OBJCOPY} -O binary ${image} ${CMAKE_BINARY_DIR}/${output}
    DEPENDS ${objects} ${TEXTPAL_DOS_DIR}/com.ld
    COMMENT "Linking ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${CMAKE_BINARY_DIR}/${output})
endfunction()

set(textpal_dos_sources)
foreach(dir text runtime console palette front)
  file(GLOB module_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND textpal_dos_sources ${module_sources})
endforeach()
file(GLOB TEXTPAL_DOS_PLATFORM_SOURCES CONFIGURE_DEPENDS ${TEXTPAL_DOS_DIR}/*.cpp
     ${TEXTPAL_DOS_DIR}/interrupt_stubs.S)

textpal_dos_program(textpal_com TEXTPAL.COM ${textpal_dos_sources} ${TEXTPAL_DOS_PLATFORM_SOURCES})
# The same program with the whole console library linked in, for its size (the README reports
# both); it is built, not shipped.
textpal_dos_program(textpal_whole_console_com TEXTPAL-WHOLE-CONSOLE.COM
    ${textpal_dos_sources} ${TEXTPAL_DOS_PLATFORM_SOURCES} KEEP_WHOLE "^src/console/")
