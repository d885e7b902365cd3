# SPDX-License-Identifier: MIT
# Fails when PROGRAM is larger than BUDGET bytes; prints the size either way.
# cmake -DPROGRAM=<file> -DBUDGET=<bytes> -P size_budget.cmake
file(SIZE "${PROGRAM}" size)
get_filename_component(name "${PROGRAM}" NAME)
if(size GREATER BUDGET)
  message(FATAL_ERROR "${name} is ${size} bytes, over its budget of ${BUDGET} bytes")
endif()
message("${name}: ${size} bytes (budget ${BUDGET})")
