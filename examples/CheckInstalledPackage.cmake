# The installed package as an outside programmer gets it. Installs the display component with
# --prefix into WORK_DIR/prefix, first the document part alone, then the control part:
#   - every installed header compiles alone, with strict warnings, included as a client does
#     (-I from pkg-config), each part's with only what was installed so far;
#   - examples/drawing builds through plain pkg-config (no --define-variable) and runs;
# then moves the prefix to WORK_DIR/moved and builds and runs, against the moved prefix only,
# examples/drawing through pkg-config and through the CMake package, and the control client
# (tests/client/installed) through both.
# Run as: cmake -DBINARY_DIR=... -DSOURCE_DIR=... -DCONTROL_SOURCE_DIR=... -DWORK_DIR=...
#               -DCXX=... [-DCXX_FLAGS=...] -P CheckInstalledPackage.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

find_program(PKG_CONFIG pkg-config REQUIRED)
separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS}")

# The flags of a pkg-config module of the package under `prefix`, as a list.
function(pkg_flags out prefix module)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
  execute_process(COMMAND ${PKG_CONFIG} --cflags --libs ${module}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config knows no ${module} under ${prefix}/lib/pkgconfig")
  endif()
  if(NOT flags MATCHES "-I${prefix}/lib/pkgconfig/\\.\\./\\.\\./include( |$)")
    message(FATAL_ERROR "${module} does not find its headers under ${prefix}: ${flags}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

# Each header of `folders` under the prefix compiled alone, six at a time.
function(check_headers prefix module)
  pkg_flags(flags ${prefix} ${module})
  set(headers "")
  foreach(folder IN LISTS ARGN)
    file(GLOB found RELATIVE ${prefix}/include ${prefix}/include/stepper/${folder}/*.h)
    list(APPEND headers ${found})
  endforeach()
  list(LENGTH headers count)
  if(count EQUAL 0)
    message(FATAL_ERROR "no headers installed under ${prefix}/include/stepper (${ARGN})")
  endif()
  list(JOIN headers "\n" lines)
  file(WRITE ${WORK_DIR}/headers.txt "${lines}\n")
  list(FILTER flags INCLUDE REGEX "^-[ID]")
  list(JOIN flags " " flag_line)
  file(WRITE ${WORK_DIR}/compile-alone.sh [=[
# compile-alone.sh CXX "FLAGS" HEADER: the header as the only include of a client's source.
printf '#include <%s>
' "$3" |
    "$1" -x c++ -std=c++20 -Wall -Wextra -Wshadow -Wconversion -pedantic -Werror -fsyntax-only         $2 - || { echo "header $3 does not compile alone"; exit 1; }
]=])
  run(sh -c "xargs -P 6 -n 1 sh \"$0\" \"$1\" \"$2\" < \"$3\""
      ${WORK_DIR}/compile-alone.sh ${CXX} "${flag_line}" ${WORK_DIR}/headers.txt)
  message(STATUS "${count} headers of ${module} compile alone")
endfunction()

function(pkgconfig_client prefix module name)
  pkg_flags(flags ${prefix} ${module})
  run(${CXX} -std=c++20 ${extra} ${ARGN} ${flags} -o ${WORK_DIR}/${name})
  run(${WORK_DIR}/${name} ${WORK_DIR}/${name})
endfunction()

function(cmake_client prefix source name)
  set(build ${WORK_DIR}/${name}-build)
  run(${CMAKE_COMMAND} -S ${source} -B ${build}
      -DCMAKE_PREFIX_PATH=${prefix}
      -DCMAKE_CXX_COMPILER=${CXX}
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
  run(${CMAKE_COMMAND} --build ${build})
  file(GLOB program ${build}/example_drawing ${build}/control_client)
  run(${program} ${WORK_DIR}/${name})
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(drawing ${SOURCE_DIR}/DrawingClient.cpp ${SOURCE_DIR}/LeakSuppressions.cpp)
set(control ${CONTROL_SOURCE_DIR}/ControlClient.cpp ${SOURCE_DIR}/LeakSuppressions.cpp)

run(${CMAKE_COMMAND} --install ${BINARY_DIR} --component stepper_display --prefix ${prefix})
check_headers(${prefix} stepper-display display gdi geometry)
pkgconfig_client(${prefix} stepper-display pkgconfig-client ${drawing})

run(${CMAKE_COMMAND} --install ${BINARY_DIR} --component stepper_display_control
    --prefix ${prefix})
check_headers(${prefix} stepper-display-control display gdi geometry window framework screen)

# Moved: nothing may still point to the old place.
set(moved ${WORK_DIR}/moved)
file(RENAME ${prefix} ${moved})
pkgconfig_client(${moved} stepper-display pkgconfig-client-moved ${drawing})
cmake_client(${moved} ${SOURCE_DIR} cmake-client-moved)
pkgconfig_client(${moved} stepper-display-control pkgconfig-control-moved ${control})
cmake_client(${moved} ${CONTROL_SOURCE_DIR} cmake-control-moved)
