# Shared build settings for the project's own targets. Warnings become errors through
# CMAKE_COMPILE_WARNING_AS_ERROR, which the Makefile turns on.

set(STEPPER_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# Also the flags that a client built against the sanitizer build's libraries needs.
set(STEPPER_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
if(STEPPER_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "STEPPER_FUZZ needs Clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Every library gets the coverage the fuzzer steers by; only the fuzz programs get its main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(STEPPER_SANITIZE)
  add_compile_options(${STEPPER_SANITIZER_FLAGS} -fno-omit-frame-pointer)
  add_link_options(${STEPPER_SANITIZER_FLAGS})
endif()

# The LeakSanitizer suppression hook: linked into executables only.
add_library(stepper_lsan OBJECT ${CMAKE_CURRENT_LIST_DIR}/LsanSuppressions.cpp)

# stepper_library(name SOURCES...)
# The static library stepper_<name> of one folder, also known as Stepper::<name>. Includes are
# written from the repository root; each folder's CMakeLists.txt names what it links.
function(stepper_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(stepper_${name} STATIC ${ARG_SOURCES})
  add_library(Stepper::${name} ALIAS stepper_${name})
  target_include_directories(stepper_${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_compile_features(stepper_${name} PUBLIC cxx_std_20)
  target_compile_options(stepper_${name} PRIVATE ${STEPPER_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY STEPPER_LIBRARIES stepper_${name})
endfunction()

# stepper_executable(name SOURCES... [DEPS targets...])
# A program of this project: warnings, the repository root for includes, the LSan hook.
function(stepper_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${STEPPER_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} stepper_lsan)
endfunction()

# stepper_test(name SOURCES... [DEPS targets...])
function(stepper_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  stepper_executable(${name} SOURCES ${ARG_SOURCES}
                     DEPS ${ARG_DEPS} stepper_test_support GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "STEPPER_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# stepper_bench(name SOURCES... [DEPS targets...])
function(stepper_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  stepper_executable(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} benchmark::benchmark)
endfunction()

# stepper_check_links()
# Each library links exactly the libraries of the folders that its row of cmake/layers.txt
# names; the configuration fails on a difference.
function(stepper_check_links)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/layers.txt rows)
  get_property(libraries GLOBAL PROPERTY STEPPER_LIBRARIES)
  foreach(target IN LISTS libraries)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    set(expected "")
    foreach(row IN LISTS rows)
      string(REGEX REPLACE "#.*" "" row "${row}")
      string(REGEX MATCHALL "[^ \t]+" words "${row}")
      list(POP_FRONT words rowFolder)
      if(rowFolder STREQUAL folder)
        set(expected "${words}")
      endif()
    endforeach()
    # A folder whose library this build does not make (the browser build has no desktop
    # accessibility bridge) cannot be linked.
    set(built "")
    foreach(library IN LISTS libraries)
      get_target_property(libraryDir ${library} SOURCE_DIR)
      file(RELATIVE_PATH libraryFolder ${PROJECT_SOURCE_DIR} ${libraryDir})
      list(APPEND built ${libraryFolder})
    endforeach()
    set(usable "")
    foreach(use IN LISTS expected)
      if(use IN_LIST built)
        list(APPEND usable ${use})
      endif()
    endforeach()
    set(expected "${usable}")
    get_target_property(linked ${target} LINK_LIBRARIES)
    set(actual "")
    foreach(dep IN LISTS linked)
      if(TARGET ${dep})
        get_target_property(real ${dep} ALIASED_TARGET)
        if(real)
          set(dep ${real})
        endif()
        if(dep IN_LIST libraries)
          get_target_property(depDir ${dep} SOURCE_DIR)
          file(RELATIVE_PATH depFolder ${PROJECT_SOURCE_DIR} ${depDir})
          list(APPEND actual ${depFolder})
        endif()
      endif()
    endforeach()
    list(SORT expected)
    list(SORT actual)
    if(NOT "${expected}" STREQUAL "${actual}")
      message(FATAL_ERROR "${target} (${folder}/) links [${actual}], "
                          "cmake/layers.txt says it uses [${expected}]")
    endif()
  endforeach()
endfunction()
