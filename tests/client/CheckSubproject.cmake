# cmake -DSOURCE=<tree> -DCLIENT=<client folder> -DBINARY=<scratch folder> -P CheckSubproject.cmake
# Configures the client with GoogleTest and Google Benchmark out of reach and fails unless its
# ctest lists only the client's own test.
file(REMOVE_RECURSE ${BINARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CLIENT} -B ${BINARY} -DSTEPPER_SOURCE_DIR=${SOURCE}
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the client does not configure:\n${err}")
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N WORKING_DIRECTORY ${BINARY}
                OUTPUT_VARIABLE listed RESULT_VARIABLE listedOk)
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" tests "${listed}")
if(NOT listedOk EQUAL 0 OR NOT tests MATCHES "^Test +#1: client_own_test$")
  message(FATAL_ERROR "the client's ctest lists more than its own test:\n${listed}")
endif()
# The generated Makefile has one rule per target of the whole build.
foreach(target IN ITEMS example_limits bench_gdi gdi_tests)
  file(STRINGS ${BINARY}/Makefile rules REGEX "^${target}:")
  if(rules)
    message(FATAL_ERROR "the client's build has our target ${target}")
  endif()
endforeach()
file(REMOVE_RECURSE ${BINARY})
