# TEXTPAL.COM: the freestanding core and the real-mode platform layer, compiled by the system
# g++ in 16-bit mode and linked by the system ld into a flat .COM image.
#
# The compile commands are spelt out here instead of going through a CMake target, so that no
# flag meant for the host build (sanitizers, position-independent code, debug or coverage
# options from CMAKE_CXX_FLAGS) reaches the 16-bit code.

find_program(TEXTPAL_DOS_LD NAMES ld REQUIRED)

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

# Compiles each source into <target>.dir/ and links them, all of them (nothing is dropped as
# unused), with the start-up stub first into <output> in the build directory.
function(textpal_dos_program target output)
  set(objects)
  set(startup ${TEXTPAL_DOS_DIR}/crt0.S)
  foreach(source IN LISTS startup ARGN)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    set(object ${CMAKE_BINARY_DIR}/${target}.dir/${relative}.o)
    get_filename_component(object_dir ${object} DIRECTORY)
    if(source MATCHES "\\.S$")
      set(flags -m16)
    else()
      set(flags ${TEXTPAL_DOS_CXX_FLAGS})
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
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${output}
    COMMAND ${TEXTPAL_DOS_LD} -m elf_i386 --orphan-handling=error -T ${TEXTPAL_DOS_DIR}/com.ld
            -Map ${CMAKE_BINARY_DIR}/${target}.map -o ${CMAKE_BINARY_DIR}/${output} ${objects}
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
