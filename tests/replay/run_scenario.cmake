# Runs one replay scenario and checks it:
#   cmake -DREPLAY=kavrel-replay -DCOMPARE=kavrel_trace_compare -DSCENARIOS=dir
#         -DNAME=name -DWORK=dir -P run_scenario.cmake
# NAME.txt is the script and NAME.expected.jsonl the trace it must print. The
# game runs in a fresh copy of NAME.app/ (an empty folder when there is none),
# so a scenario that saves a score never touches the source tree. With
# NAME.expected.stderr the run must fail with status 2 and exactly that
# message; without it, it must succeed and say nothing on standard error.
# With NAME.expected-score.dat the score file must end up holding exactly
# those bytes.
set(app_dir ${WORK}/${NAME}.app)
file(REMOVE_RECURSE ${app_dir})
file(MAKE_DIRECTORY ${app_dir})
if(IS_DIRECTORY ${SCENARIOS}/${NAME}.app)
  file(COPY ${SCENARIOS}/${NAME}.app/ DESTINATION ${app_dir})
endif()

set(actual ${WORK}/${NAME}.actual.jsonl)
execute_process(
  COMMAND ${REPLAY} --app-dir ${app_dir}
  INPUT_FILE ${SCENARIOS}/${NAME}.txt
  OUTPUT_FILE ${actual}
  ERROR_VARIABLE stderr
  RESULT_VARIABLE status)

if(EXISTS ${SCENARIOS}/${NAME}.expected.stderr)
  file(READ ${SCENARIOS}/${NAME}.expected.stderr expected_stderr)
  set(expected_status 2)
else()
  set(expected_stderr "")
  set(expected_status 0)
endif()
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "${NAME}: exit status ${status}, expected ${expected_status}\n${stderr}")
endif()
if(NOT stderr STREQUAL expected_stderr)
  message(FATAL_ERROR "${NAME}: standard error was\n${stderr}\nexpected\n${expected_stderr}")
endif()

execute_process(
  COMMAND ${COMPARE} ${SCENARIOS}/${NAME}.expected.jsonl ${actual}
  ERROR_VARIABLE difference
  RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${NAME}: the trace differs (${actual}):\n${difference}")
endif()

set(expected_scores ${SCENARIOS}/${NAME}.expected-score.dat)
if(EXISTS ${expected_scores})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${expected_scores} ${app_dir}/score.dat
    RESULT_VARIABLE scores_differ)
  if(NOT scores_differ EQUAL 0)
    file(READ ${app_dir}/score.dat actual_hex HEX)
    file(READ ${expected_scores} expected_hex HEX)
    message(FATAL_ERROR "${NAME}: score.dat holds\n${actual_hex}\nexpected\n${expected_hex}")
  endif()
endif()
