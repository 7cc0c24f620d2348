# Run by ctest before the tests (from each test program's include file, see zephon_test_suite in
# CMakeLists.txt): lists the program's tests when the program is newer than the last list, and
# adds one ctest test for each GoogleTest suite, which runs the suite's tests in one process.
# A process of a sanitizer build takes about a second to start and to check for leaks at its
# end; one process for every test spent most of the suite's time there. Tests that the program's
# SLOW filter names run one to a process, first and with a longer limit, so that they spread over
# the cores and do not end a parallel run alone.
#
# A suite's tests run in an order shuffled with a seed that changes from run to run (GoogleTest
# takes it from the clock and prints it), so a test that passes only after another of its suite
# shows. With WHOLE, the program runs once more whole in one process, shuffled likewise, its slow
# tests left out, so a test that passes only after another suite's shows too.
#
# Input variables: PROGRAM (the test program), NAME (its target name, the tests' prefix), SLOW
# (a GoogleTest filter of positive patterns, or empty), WHOLE (ON or OFF), LIST_FILE (where the
# tests are written).

function(zephon_filter_regex filter out)
  set(regexes)
  string(REPLACE ":" ";" patterns "${filter}")
  foreach(pattern IN LISTS patterns)
    if(pattern STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "([][.+^$(){}|\\\\])" "\\\\\\1" regex "${pattern}")
    string(REPLACE "*" ".*" regex "${regex}")
    string(REPLACE "?" "." regex "${regex}")
    list(APPEND regexes "^${regex}$")
  endforeach()
  set(${out} "${regexes}" PARENT_SCOPE)
endfunction()

function(zephon_write_suite_tests)
  get_filename_component(dir "${PROGRAM}" DIRECTORY)
  if(NOT EXISTS "${PROGRAM}")
    # Not built: one failing test says so.
    file(WRITE "${LIST_FILE}" "add_test([==[${NAME}_NOT_BUILT]==] [==[${NAME}_NOT_BUILT]==])\n")
    return()
  endif()
  execute_process(COMMAND "${PROGRAM}" --gtest_list_tests WORKING_DIRECTORY "${dir}" TIMEOUT 60
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${result}):\n${listing}")
  endif()

  zephon_filter_regex("${SLOW}" slow_regexes)
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(tests_${suite})
    elseif(suite AND line MATCHES "^  ([^ #]+)( +#.*)?$")
      list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  set(script "")
  set(all_slow_tests)
  set(all_count 0)
  foreach(suite IN LISTS suites)
    set(slow_tests)
    set(count 0)
    foreach(test IN LISTS tests_${suite})
      set(full "${suite}.${test}")
      set(is_slow FALSE)
      foreach(regex IN LISTS slow_regexes)
        if(full MATCHES "${regex}")
          set(is_slow TRUE)
        endif()
      endforeach()
      if(is_slow)
        list(APPEND slow_tests "${full}")
        list(APPEND all_slow_tests "${full}")
        string(APPEND script
          "add_test([==[${NAME}/${full}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${full}]==])\n"
          "set_tests_properties([==[${NAME}/${full}]==] PROPERTIES WORKING_DIRECTORY [==[${dir}]==]"
          " TIMEOUT 900 COST 10000 LABELS slow)\n")
      else()
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    if(count EQUAL 0)
      continue()
    endif()
    math(EXPR all_count "${all_count} + ${count}")
    set(filter "${suite}.*")
    if(slow_tests)
      string(REPLACE ";" ":" slow_list "${slow_tests}")
      string(APPEND filter "-${slow_list}")
    endif()
    # Five minutes for each test, as a test run alone had, up to half an hour for a suite: a test
    # that waits for input it never gets fails instead of holding CI. Larger suites start first.
    math(EXPR timeout "300 * ${count}")
    if(timeout GREATER 1800)
      set(timeout 1800)
    endif()
    string(APPEND script
      "add_test([==[${NAME}/${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==] --gtest_shuffle)\n"
      "set_tests_properties([==[${NAME}/${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${dir}]==]"
      " TIMEOUT ${timeout} COST ${count})\n")
  endforeach()
  if(WHOLE AND all_count GREATER 0)
    set(filter "*")
    if(all_slow_tests)
      string(REPLACE ";" ":" slow_list "${all_slow_tests}")
      string(APPEND filter "-${slow_list}")
    endif()
    string(APPEND script
      "add_test([==[${NAME}/WholeShuffled]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==] --gtest_shuffle)\n"
      "set_tests_properties([==[${NAME}/WholeShuffled]==] PROPERTIES WORKING_DIRECTORY [==[${dir}]==]"
      " TIMEOUT 1800 COST ${all_count} LABELS whole)\n")
  endif()
  file(WRITE "${LIST_FILE}" "${script}")
endfunction()

# Listed again when the program, this script or the program's include file (its SLOW filter)
# changed since.
if(NOT EXISTS "${LIST_FILE}" OR NOT EXISTS "${PROGRAM}" OR "${PROGRAM}" IS_NEWER_THAN "${LIST_FILE}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${LIST_FILE}"
   OR "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${LIST_FILE}")
  zephon_write_suite_tests()
endif()
include("${LIST_FILE}")
