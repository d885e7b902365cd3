# SPDX-License-Identifier: MIT
# TEXTPAL.ZIP, the FreeDOS package of TEXTPAL.COM, made by make_package.py beside this file in
# the build directory. It holds the sources, so it is looked at on every build; the script writes
# it only when what it would hold has changed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_target(freedos_package ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_package.py
          --com ${CMAKE_BINARY_DIR}/TEXTPAL.COM --source-root ${CMAKE_SOURCE_DIR}
          --version ${PROJECT_VERSION} --output ${CMAKE_BINARY_DIR}/TEXTPAL.ZIP
  BYPRODUCTS ${CMAKE_BINARY_DIR}/TEXTPAL.ZIP
  DEPENDS textpal_com
  COMMENT "Making the FreeDOS package TEXTPAL.ZIP"
  VERBATIM)
