# Compiles the dispatch table with one planted change, FIND replaced by
# REPLACE (with no FIND: the table as it is), and checks that it compiles
# (EXPECT compiles) or that the compiler refuses the planted row for the type
# of its function (EXPECT refused).
# Arguments: CXX, SOURCE_DIR, OUT (the planted copy), EXPECT, FIND, REPLACE.
file(READ ${SOURCE_DIR}/dsp/core/dispatch_table.cpp table)
if(NOT "${FIND}" STREQUAL "")
  string(FIND "${table}" "${FIND}" at)
  string(FIND "${table}" "${FIND}" last REVERSE)
  if(at EQUAL -1 OR NOT at EQUAL last)
    message(FATAL_ERROR "Not once in the table: ${FIND}")
  endif()
  # The lines of the planted row, from its "/* n */" to FIND: the compiler
  # names the first for an entry that the row's macro spells.
  string(SUBSTRING "${table}" 0 ${at} before)
  string(REGEX MATCHALL "\n" breaks "${before}")
  list(LENGTH breaks last_line)
  math(EXPR last_line "${last_line} + 1")
  string(REGEX MATCH "/\\* +[0-9]+ \\*/[^/]*$" row_text "${before}")
  string(REGEX MATCHALL "\n" breaks "${row_text}")
  list(LENGTH breaks row_breaks)
  math(EXPR first_line "${last_line} - ${row_breaks}")
  string(REPLACE "${FIND}" "${REPLACE}" table "${table}")
endif()
file(WRITE ${OUT} "${table}")

set(ENV{LC_ALL} C)
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${OUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The table does not compile:\n${output}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "Lines ${first_line} to ${last_line} compile with: ${REPLACE}")
else()
  # Every error a conversion of the planted function, reported in its row.
  string(REGEX MATCHALL " error: " errors "${output}")
  string(REGEX MATCHALL " error: (invalid conversion|cannot convert) " refusals "${output}")
  list(LENGTH errors error_count)
  list(LENGTH refusals refusal_count)
  set(at_row OFF)
  foreach(line RANGE ${first_line} ${last_line})
    string(FIND "${output}" "${OUT}:${line}:" at)
    if(NOT at EQUAL -1)
      set(at_row ON)
    endif()
  endforeach()
  if(error_count EQUAL 0 OR NOT error_count EQUAL refusal_count OR NOT at_row)
    message(FATAL_ERROR "Refused, but not for the type in lines ${first_line} to ${last_line}:\n"
                        "${output}")
  endif()
  message(STATUS "Lines ${first_line} to ${last_line} refused: ${REPLACE}")
endif()
