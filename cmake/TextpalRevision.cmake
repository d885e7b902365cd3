# SPDX-License-Identifier: MIT
# The revision --version names: git's description of the source tree when the tree is a git
# checkout of its own (the top level of its repository); none otherwise, so that sources unpacked
# inside another repository do not take that repository's revision for theirs.
#
#   include(TextpalRevision) and textpal_revision(<source dir> <variable>), or
#   cmake -DSOURCE_DIR=<dir> -P TextpalRevision.cmake, which prints it (the test's way in)
function(textpal_revision source_dir variable)
  set(revision "")
  execute_process(COMMAND git rev-parse --show-toplevel
                  WORKING_DIRECTORY ${source_dir}
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${source_dir}" source)
    if(top STREQUAL source)
      execute_process(COMMAND git describe --always --dirty --tags
                      WORKING_DIRECTORY ${source_dir}
                      OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE status ERROR_QUIET)
      if(NOT status EQUAL 0)
        set(revision "")
      endif()
    endif()
  endif()
  set(${variable} "${revision}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  textpal_revision("${SOURCE_DIR}" revision)
  message("revision: ${revision}")
endif()
