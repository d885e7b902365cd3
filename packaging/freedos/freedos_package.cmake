# TEXTPAL.ZIP, the FreeDOS package of TEXTPAL.COM, made by make_package.py beside this file in
# the build directory. It holds the sources too, so it is made again when any of them changes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(freedos_package_script ${CMAKE_CURRENT_LIST_DIR}/make_package.py)
file(GLOB_RECURSE freedos_package_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/* ${CMAKE_SOURCE_DIR}/tools/* ${CMAKE_SOURCE_DIR}/docs/*
     ${CMAKE_SOURCE_DIR}/completion/* ${CMAKE_SOURCE_DIR}/packaging/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/TEXTPAL.ZIP
  COMMAND ${Python3_EXECUTABLE} ${freedos_package_script} --com ${CMAKE_BINARY_DIR}/TEXTPAL.COM
          --source-root ${CMAKE_SOURCE_DIR} --version ${PROJECT_VERSION}
          --output ${CMAKE_BINARY_DIR}/TEXTPAL.ZIP
  DEPENDS textpal_com ${CMAKE_BINARY_DIR}/TEXTPAL.COM ${freedos_package_sources}
          ${CMAKE_SOURCE_DIR}/CMakeLists.txt ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE
          ${CMAKE_SOURCE_DIR}/README.md
  COMMENT "Making the FreeDOS package TEXTPAL.ZIP"
  VERBATIM)
add_custom_target(freedos_package ALL DEPENDS ${CMAKE_BINARY_DIR}/TEXTPAL.ZIP)
