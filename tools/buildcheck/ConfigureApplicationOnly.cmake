# Configures the project as the run command does, without tests and
# benchmarks, into a scratch folder: a test-only target named outside its
# guard breaks that configuration while every test still passes.
# Arguments: SOURCE_DIR, BINARY_DIR, GENERATOR.
file(REMOVE_RECURSE "${BINARY_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BINARY_DIR}" -G "${GENERATOR}"
          -DCMAKE_BUILD_TYPE=Release -DLARKFEN_BUILD_TESTS=OFF -DLARKFEN_BUILD_BENCHMARKS=OFF
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(REMOVE_RECURSE "${BINARY_DIR}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The application-only configuration fails:\n${output}")
endif()
