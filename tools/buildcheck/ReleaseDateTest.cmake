# The release dates as the top CMakeLists.txt lists them, each case in a
# list file of its own configured by a CMake of its own on a fixed day
# (SOURCE_DATE_EPOCH): a date that is not a day, or more than a year ahead,
# stops it with a message naming the list's line; a good one is taken.
# Arguments: MODULE (cmake/LarkfenRelease.cmake), WORK (a scratch folder).

# 1767182400: 2025-12-31 12:00 UTC, the day before a new year, so that "a year
# ahead" is 2026-12-31.
set(today_epoch 1767182400)

# name | the current release's date | the message's part, or "ok:DATE"
set(cases
    "a day|2026-03-04|ok:2026-03-04"
    "today a year ahead|2026-12-31|ok:2026-12-31"
    "a leap day|2024-02-29|ok:2024-02-29"
    "a word|tomorrow|releases.cmake:5: release 7.0 has the date \"tomorrow\", which is not a day"
    "a day and a year after|2027-01-01|releases.cmake:5: release 7.0 has the date 2027-01-01, more than a year after today (2025-12-31)"
    "no such month|2026-13-01|releases.cmake:5: release 7.0 has the date \"2026-13-01\""
    "no such day|2026-04-31|releases.cmake:5: release 7.0 has the date \"2026-04-31\""
    "not a leap year|2025-02-29|releases.cmake:5: release 7.0 has the date \"2025-02-29\""
    "day first|19-12-2026|releases.cmake:5: release 7.0 has the date \"19-12-2026\""
    "no zeros|2026-1-9|releases.cmake:5: release 7.0 has the date \"2026-1-9\""
    "a time with it|2026-01-09T10:00|releases.cmake:5: release 7.0 has the date \"2026-01-09T10:00\"")

set(failures "")
file(REMOVE_RECURSE "${WORK}")
set(n 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 date)
  list(GET fields 2 expected)
  math(EXPR n "${n} + 1")
  set(dir "${WORK}/${n}")
  # An earlier release with a good date, the current one on line 5.
  file(WRITE "${dir}/releases.cmake"
       "include(\"${MODULE}\")\n"
       "# The dates\n"
       "set(LARKFEN_RELEASE_DATES\n"
       "    6.9 2025-06-01\n"
       "    7.0 ${date})\n"
       "larkfen_release_date(date 7.0 \"\${LARKFEN_RELEASE_DATES}\" \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
       "message(\"date=\${date}\")\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${today_epoch}
            ${CMAKE_COMMAND} -P releases.cmake
    WORKING_DIRECTORY "${dir}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  # The message's lines are wrapped by CMake: read it as one line.
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
  if(expected MATCHES "^ok:(.*)$")
    if(NOT result EQUAL 0 OR NOT flat MATCHES "date=${CMAKE_MATCH_1}")
      string(APPEND failures "\n${name} (${date}): refused or another date taken:\n${output}")
    endif()
  else()
    string(FIND "${flat}" "${expected}" at)
    if(result EQUAL 0 OR at LESS 0)
      string(APPEND failures "\n${name} (${date}): expected a stop saying\n  ${expected}\ngot (exit ${result}):\n${output}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "Release dates:${failures}")
endif()
