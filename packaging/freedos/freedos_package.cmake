# SPDX-License-Identifier: MIT
# TEXTPAL.ZIP, the FreeDOS package of TEXTPAL.COM, made by make_package.py beside this file in
# the build directory. It holds the sources, so it is looked at on every build; the script writes
# it only when what it would hold has changed.
# The package's version is the program's own, as its help screen shows it ("0.10 (beta)" in
# src/front/help.h), in the LSM's form: "0.10 beta".
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(STRINGS ${CMAKE_SOURCE_DIR}/src/front/help.h version_line REGEX "kVersionCharacters")
string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" TEXTPAL_PACKAGE_VERSION "${version_line}")
string(REGEX REPLACE "[()]" "" TEXTPAL_PACKAGE_VERSION "${TEXTPAL_PACKAGE_VERSION}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/front/help.h)
add_custom_target(freedos_package ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_package.py
          --com ${CMAKE_BINARY_DIR}/TEXTPAL.COM --source-root ${CMAKE_SOURCE_DIR}
          --version ${TEXTPAL_PACKAGE_VERSION} --output ${CMAKE_BINARY_DIR}/TEXTPAL.ZIP
  BYPRODUCTS ${CMAKE_BINARY_DIR}/TEXTPAL.ZIP
  DEPENDS textpal_com
  COMMENT "Making the FreeDOS package TEXTPAL.ZIP"
  VERBATIM)
