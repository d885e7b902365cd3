# SPDX-License-Identifier: MIT
# TEXTPAL.COM: the freestanding core and the real-mode platform layer, compiled by the system
# g++ in 16-bit mode and linked by the system ld into a flat .COM image (the rules are in
# cmake/TextpalDosBuild.cmake). Also the console library for DOS as the textpal package
# installs it: the start-up stub's object, the library's archive and the linker script.

include(${CMAKE_SOURCE_DIR}/cmake/TextpalDosBuild.cmake)

set(TEXTPAL_DOS_DIR ${CMAKE_SOURCE_DIR}/src/platform/dos)
set(TEXTPAL_DOS_STARTUP ${TEXTPAL_DOS_DIR}/crt0.S)

# Compiles each source into <target>.dir/ and links them with the start-up stub first into
# <output> in the build directory, leaving out what nothing reaches from the start-up stub.
# Sources whose path (from the source root) matches the regular expression after KEEP_WHOLE
# are linked whole instead, every function of theirs kept. STARTUP_DEFINES are preprocessor
# definitions for the start-up stub (test builds only).
function(textpal_dos_program target output)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "KEEP_WHOLE" "STARTUP_DEFINES")
  set(object_root ${CMAKE_BINARY_DIR}/${target}.dir)
  textpal_dos_compile(startup ${object_root} ${CMAKE_SOURCE_DIR}
                      SOURCES ${TEXTPAL_DOS_STARTUP} DEFINES ${arg_STARTUP_DEFINES})
  textpal_dos_compile(objects ${object_root} ${CMAKE_SOURCE_DIR}
                      SOURCES ${arg_UNPARSED_ARGUMENTS} INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/src
                      KEEP_WHOLE "${arg_KEEP_WHOLE}")
  textpal_dos_link(${target} ${CMAKE_BINARY_DIR}/${output} ${TEXTPAL_DOS_DIR}/com.ld
                   INPUTS ${startup} ${objects})
endfunction()

# The sources of the modules in src/<dir>, as their host libraries list them.
function(textpal_dos_sources variable)
  set(sources)
  foreach(dir ${ARGN})
    get_property(module_sources GLOBAL PROPERTY textpal_sources_${dir})
    list(APPEND sources ${module_sources})
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

textpal_dos_sources(textpal_dos_sources text runtime console palette front)
set(TEXTPAL_DOS_PLATFORM_SOURCES)
foreach(source bios_calls.cpp dos_services.cpp far_memory.cpp memory_functions.cpp ports.cpp
               process_handlers.cpp segments.cpp interrupt_stubs.S)
  list(APPEND TEXTPAL_DOS_PLATFORM_SOURCES ${TEXTPAL_DOS_DIR}/${source})
endforeach()

textpal_dos_program(textpal_com TEXTPAL.COM ${textpal_dos_sources} ${TEXTPAL_DOS_PLATFORM_SOURCES})
# The same program with the whole console library linked in, for its size (docs/development.md
# shows both, from scripts/sizes.sh); it is built, not shipped.
textpal_dos_program(textpal_whole_console_com TEXTPAL-WHOLE-CONSOLE.COM
    ${textpal_dos_sources} ${TEXTPAL_DOS_PLATFORM_SOURCES} KEEP_WHOLE "^src/console/")

# The console library for other programs: the text utilities, the runtime, the console, the
# process entry that calls the program's ConsoleMain and the real-mode platform layer, in one
# archive of link-time-optimised objects, so that a program's link keeps only what it uses.
textpal_dos_sources(console_library_sources text runtime console console_program)
set(console_library_objects_dir ${CMAKE_BINARY_DIR}/textpal_console_dos.dir)
textpal_dos_compile(console_library_objects ${console_library_objects_dir} ${CMAKE_SOURCE_DIR}
                    SOURCES ${console_library_sources} ${TEXTPAL_DOS_PLATFORM_SOURCES}
                    INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/src)
textpal_dos_compile(console_library_startup ${console_library_objects_dir} ${CMAKE_SOURCE_DIR}
                    SOURCES ${TEXTPAL_DOS_STARTUP})
# What textpal_add_dos_program links, here in the build tree.
set(TEXTPAL_DOS_INCLUDE_DIR ${CMAKE_SOURCE_DIR}/src)
set(TEXTPAL_DOS_STARTUP_OBJECT ${console_library_startup})
set(TEXTPAL_DOS_LIBRARY ${CMAKE_BINARY_DIR}/libtextpal_console_dos.a)
set(TEXTPAL_DOS_LINKER_SCRIPT ${TEXTPAL_DOS_DIR}/com.ld)
add_custom_command(
  OUTPUT ${TEXTPAL_DOS_LIBRARY}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TEXTPAL_DOS_LIBRARY}
  COMMAND ${TEXTPAL_DOS_AR} rcs ${TEXTPAL_DOS_LIBRARY} ${console_library_objects}
  DEPENDS ${console_library_objects}
  COMMENT "Archiving the console library for DOS"
  VERBATIM)
add_custom_target(textpal_console_dos ALL DEPENDS ${TEXTPAL_DOS_LIBRARY} ${console_library_startup})
set(TEXTPAL_DOS_LIBRARY_TARGET textpal_console_dos)
