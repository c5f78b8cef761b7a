# Runs the bot with the given arguments and compares what it writes with a kept file, so that a
# change to what a seeded game plays shows up as a failing test with the lines that differ.
#   -DZUNO=<zuno binary> -DARGS=<;-separated arguments> -DEXPECTED=<file> -DOUTPUT=<file>
#   [-DTRACE=1: the arguments write a trace to OUTPUT; compare that instead of the printed lines]
cmake_minimum_required(VERSION 3.20)
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(REMOVE "${OUTPUT}")
if(TRACE)
  execute_process(COMMAND "${ZUNO}" ${ARGS} --trace "${OUTPUT}" RESULT_VARIABLE rc OUTPUT_QUIET)
else()
  execute_process(COMMAND "${ZUNO}" ${ARGS} RESULT_VARIABLE rc OUTPUT_FILE "${OUTPUT}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zuno ${ARGS} exited with ${rc}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${EXPECTED}" "${OUTPUT}" RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u "${EXPECTED}" "${OUTPUT}")
  message(FATAL_ERROR "The seeded games no longer play as kept in ${EXPECTED}. If the change is meant "
                      "to alter play, copy ${OUTPUT} over it in the same commit and say why.")
endif()
