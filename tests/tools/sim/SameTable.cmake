# Plays zentara-sim with ARGS (a ;-list) into a CSV and fails unless it is byte for byte EXPECTED.
#   cmake -DSIM=... -DARGS=... -DEXPECTED=... -DOUT=... -P SameTable.cmake
execute_process(COMMAND ${SIM} ${ARGS} --csv ${OUT} RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "zentara-sim ${ARGS} ended with ${code}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(READ ${OUT} got)
  file(READ ${EXPECTED} want)
  message(FATAL_ERROR "zentara-sim ${ARGS} played a different table.\nGot:\n${got}\nExpected:\n${want}")
endif()
