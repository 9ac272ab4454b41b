# Installs the display component with DESTDIR into WORK_DIR/root, then builds the example
# client against it twice, through the CMake package and through pkg-config, and runs both.
# Run as: cmake -DBINARY_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... [-DCXX_FLAGS=...]
#               -DINSTALL_PREFIX=... -P CheckInstalledPackage.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(root ${WORK_DIR}/root)
set(prefix ${root}${INSTALL_PREFIX})

set(ENV{DESTDIR} ${root})
run(${CMAKE_COMMAND} --install ${BINARY_DIR} --component stepper_display)
unset(ENV{DESTDIR})

# Through the CMake package.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/cmake-build
    -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
run(${WORK_DIR}/cmake-build/example_drawing ${WORK_DIR}/cmake-client)

# Through pkg-config, with the prefix moved to where DESTDIR put the files.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(
  COMMAND ${PKG_CONFIG} --define-variable=prefix=${prefix} --cflags --libs stepper-display
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config knows no stepper-display under ${prefix}/lib/pkgconfig")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS}")
run(${CXX} -std=c++20 ${extra} ${SOURCE_DIR}/DrawingClient.cpp ${SOURCE_DIR}/LeakSuppressions.cpp
    ${flags} -o ${WORK_DIR}/pkgconfig-client)
run(${WORK_DIR}/pkgconfig-client ${WORK_DIR}/pkgconfig-client)
