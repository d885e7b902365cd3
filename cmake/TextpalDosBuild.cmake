# SPDX-License-Identifier: MIT
# Building DOS .COM programs: C++ compiled by the system g++ in 16-bit mode and linked by the
# system ld with a linker script into a flat image at offset 100h. Used by textpal's own build
# and, installed, by the textpal CMake package (textpal_add_dos_program).
#
# The compile commands are spelt out here instead of going through a CMake target, so that no
# flag meant for the host build (sanitizers, position-independent code, debug or coverage
# options from CMAKE_CXX_FLAGS) reaches the 16-bit code.
include_guard(GLOBAL)

find_program(TEXTPAL_DOS_OBJCOPY NAMES objcopy REQUIRED)
# An archive of link-time-optimised objects needs the compiler's plugin in its symbol index.
find_program(TEXTPAL_DOS_AR NAMES gcc-ar REQUIRED)

# Size first: -Oz, arguments in registers, a 4-byte stack alignment, and functions called once
# kept out of line (measured on textpal: 19676 bytes with plain -Os, 17276 with these).
# Without a frame pointer the frequent scalar spills are addressed from ESP with short offsets
# instead of from EBP across the 256-byte text temporaries (17288 -> 16232 bytes); the system
# g++ keeps the frame pointer in 16-bit code unless told otherwise.
# -march=i386 keeps out instructions newer than the 386; no stack protector or CET markers.
set(TEXTPAL_DOS_CXX_FLAGS
    -m16 -march=i386 -Oz -fno-inline-functions-called-once -fomit-frame-pointer -fconserve-stack
    -ffreestanding -fno-exceptions -fno-rtti -nostdlib -nostdinc++ -fno-pic -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector
    -fcf-protection=none -mregparm=3 -mpreferred-stack-boundary=2 -std=c++20 -Wall -Wextra)
# What nothing uses is left out: every function and object in a section of its own for the
# link's --gc-sections, and link-time optimisation over the whole program, which also works
# across files as -Oz does inside one (measured on textpal: 14884 bytes linking everything,
# 12992 with unused sections dropped, 11036 with link-time optimisation as well).
set(TEXTPAL_DOS_DROP_UNUSED_FLAGS -flto -ffunction-sections -fdata-sections)

# textpal_dos_compile(<objects variable> <object folder> <source root>
#                     SOURCES files... INCLUDE_DIRS dirs... [KEEP_WHOLE regex] [DEFINES defs...])
# Adds a compile command for each source (C++ or assembler .S) into the object folder, under its
# path from the source root, and sets the variable to the objects. Sources whose path from the
# source root matches KEEP_WHOLE are compiled without the flags that let the link leave out
# what nothing uses. DEFINES are preprocessor definitions for the assembler sources.
function(textpal_dos_compile objects_var object_root source_root)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "KEEP_WHOLE" "SOURCES;INCLUDE_DIRS;DEFINES")
  list(TRANSFORM arg_INCLUDE_DIRS PREPEND -I OUTPUT_VARIABLE includes)
  list(TRANSFORM arg_DEFINES PREPEND -D OUTPUT_VARIABLE defines)
  set(objects)
  foreach(source IN LISTS arg_SOURCES)
    file(RELATIVE_PATH relative ${source_root} ${source})
    set(object ${object_root}/${relative}.o)
    get_filename_component(object_dir ${object} DIRECTORY)
    if(source MATCHES "\\.S$")
      set(flags -m16 ${defines})
    elseif(arg_KEEP_WHOLE AND relative MATCHES "${arg_KEEP_WHOLE}")
      set(flags ${TEXTPAL_DOS_CXX_FLAGS} ${includes})
    else()
      set(flags ${TEXTPAL_DOS_CXX_FLAGS} ${TEXTPAL_DOS_DROP_UNUSED_FLAGS} ${includes})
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
  set(${objects_var} ${objects} PARENT_SCOPE)
endfunction()

# textpal_dos_link(<target> <output file> <linker script> INPUTS objects and archives...)
# Links the inputs, the start-up stub's object first, into an ELF image <output file>.elf,
# leaving out what nothing reaches from the start-up stub, and has objcopy copy the image's bytes
# out into the output file; a target of that name builds it with ALL.
function(textpal_dos_link target output linker_script)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "INPUTS")
  get_filename_component(output_dir ${output} DIRECTORY)
  set(image ${output_dir}/${target}.elf)
  # g++ drives the link so that the link-time optimisation runs, with the compile flags.
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_CXX_COMPILER} ${TEXTPAL_DOS_CXX_FLAGS} ${TEXTPAL_DOS_DROP_UNUSED_FLAGS}
            -nostartfiles -static -T ${linker_script}
            -Wl,-m,elf_i386,--orphan-handling=error,--gc-sections,--no-warn-rwx-segments
            -Wl,--build-id=none,-Map,${output_dir}/${target}.map -o ${image} ${arg_INPUTS}
    COMMAND ${TEXTPAL_DOS_OBJCOPY} -O binary ${image} ${output}
    DEPENDS ${arg_INPUTS} ${linker_script}
    COMMENT "Linking ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# textpal_add_dos_program(<name> sources...)
# A program on the console library for DOS: NAME.COM (the name in upper case, at most 8
# characters) in the current binary folder, made by the target <name>_com. The sources are
# compiled with the console library's headers and linked with its start-up stub, its archive and
# its linker script, which the variables TEXTPAL_DOS_INCLUDE_DIR, TEXTPAL_DOS_STARTUP_OBJECT,
# TEXTPAL_DOS_LIBRARY and TEXTPAL_DOS_LINKER_SCRIPT name (set by the textpal package; in the
# build tree that makes them, TEXTPAL_DOS_LIBRARY_TARGET names the target that does).
function(textpal_add_dos_program name)
  if(NOT name MATCHES "^[A-Za-z0-9_-]+$" OR name MATCHES "^.........")
    message(FATAL_ERROR "textpal_add_dos_program: '${name}' is no DOS file name of 1 to 8 "
                        "letters, digits, '_' or '-'")
  endif()
  set(sources)
  foreach(source ${ARGN})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${source})
  endforeach()
  string(TOUPPER ${name} dos_name)
  textpal_dos_compile(objects ${CMAKE_CURRENT_BINARY_DIR}/${name}_com.dir
                      ${CMAKE_CURRENT_SOURCE_DIR} SOURCES ${sources}
                      INCLUDE_DIRS ${TEXTPAL_DOS_INCLUDE_DIR})
  textpal_dos_link(${name}_com ${CMAKE_CURRENT_BINARY_DIR}/${dos_name}.COM
                   ${TEXTPAL_DOS_LINKER_SCRIPT}
                   INPUTS ${TEXTPAL_DOS_STARTUP_OBJECT} ${objects} ${TEXTPAL_DOS_LIBRARY})
  # In the build tree that makes the library, the library's target comes first.
  if(TEXTPAL_DOS_LIBRARY_TARGET)
    add_dependencies(${name}_com ${TEXTPAL_DOS_LIBRARY_TARGET})
  endif()
endfunction()
