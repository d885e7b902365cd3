# SPDX-License-Identifier: MIT
# The textpal package, installed as the component "dev" only when asked for
# (cmake --install BUILD --component dev): the console library's headers, the DOS library
# (start-up stub, archive, linker script), the Linux libraries and the CMake package that
# find_package(textpal) reads.
include(CMakePackageConfigHelpers)

set(TEXTPAL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/textpal)
set(TEXTPAL_INSTALL_DOSDIR ${CMAKE_INSTALL_LIBDIR}/textpal/dos)
set(TEXTPAL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/textpal)

# The programming interface: the text utilities, the runtime's process and text streams, the
# console, the program entry, and the platform interface under them.
foreach(header text/bounded_text.h text/text_ops.h runtime/process.h runtime/text_stream.h
               runtime/program_entry.h platform/platform.h console_program/console_program.h)
  get_filename_component(header_dir ${header} DIRECTORY)
  install(FILES src/${header} DESTINATION ${TEXTPAL_INSTALL_INCLUDEDIR}/${header_dir}
          COMPONENT dev EXCLUDE_FROM_ALL)
endforeach()
set(console_headers attributes.h console_device.h console_state.h cursor.h cursor_shapes.h
                    delay_tone_keyboard.h scrolling.h)
list(TRANSFORM console_headers PREPEND ${CMAKE_SOURCE_DIR}/src/console/)
install(FILES ${console_headers} DESTINATION ${TEXTPAL_INSTALL_INCLUDEDIR}/console
        COMPONENT dev EXCLUDE_FROM_ALL)

if(TARGET textpal_console_dos)
  install(FILES ${TEXTPAL_DOS_LIBRARY} ${TEXTPAL_DOS_LINKER_SCRIPT}
          DESTINATION ${TEXTPAL_INSTALL_DOSDIR} COMPONENT dev EXCLUDE_FROM_ALL)
  install(FILES ${TEXTPAL_DOS_STARTUP_OBJECT} DESTINATION ${TEXTPAL_INSTALL_DOSDIR}
          RENAME crt0.o COMPONENT dev EXCLUDE_FROM_ALL)
endif()

# The Linux libraries: the freestanding core as host code, the emulated PC and the host program
# with its main, for textpal_add_linux_program.
set_target_properties(textpal_host_main PROPERTIES EXPORT_NAME host_main)
set_target_properties(textpal_console_program PROPERTIES EXPORT_NAME console_program)
install(TARGETS textpal_text textpal_runtime textpal_console textpal_console_program textpal_emu
                ${textpal_host_rooms} textpal_host textpal_host_main
        EXPORT textpalTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/textpal
        COMPONENT dev EXCLUDE_FROM_ALL)
install(EXPORT textpalTargets NAMESPACE textpal:: DESTINATION ${TEXTPAL_INSTALL_CMAKEDIR}
        COMPONENT dev EXCLUDE_FROM_ALL)

configure_package_config_file(cmake/textpalConfig.cmake.in
    ${CMAKE_BINARY_DIR}/textpalConfig.cmake
    INSTALL_DESTINATION ${TEXTPAL_INSTALL_CMAKEDIR}
    PATH_VARS TEXTPAL_INSTALL_INCLUDEDIR TEXTPAL_INSTALL_DOSDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/textpalConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/textpalConfig.cmake ${CMAKE_BINARY_DIR}/textpalConfigVersion.cmake
              cmake/TextpalDosBuild.cmake cmake/TextpalLinuxProgram.cmake
        DESTINATION ${TEXTPAL_INSTALL_CMAKEDIR} COMPONENT dev EXCLUDE_FROM_ALL)
