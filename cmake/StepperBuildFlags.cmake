# The compiler and linker flags of a Debian package build, as dpkg-buildflags gives them with
# every hardening feature (DEB_BUILD_MAINT_OPTIONS=hardening=+all unless the environment says
# otherwise): fortified functions, the strong stack protector, relro and bindnow; GCC and
# Clang on Debian build position-independent executables by default. They come before the
# build type's own flags, so the release build keeps its -O3. The release preset turns this
# on for what `make deb` packages; scripts/smoke.sh shows that the programs' outputs stay
# the same as the dev build's.
option(STEPPER_DPKG_BUILDFLAGS "Add the flags of dpkg-buildflags (hardening=+all)" OFF)
if(NOT STEPPER_DPKG_BUILDFLAGS)
  return()
endif()
find_program(STEPPER_DPKG_BUILDFLAGS_COMMAND dpkg-buildflags)
if(NOT STEPPER_DPKG_BUILDFLAGS_COMMAND)
  message(FATAL_ERROR "STEPPER_DPKG_BUILDFLAGS needs dpkg-buildflags (Debian package dpkg-dev)")
endif()
set(maint_options "hardening=+all")
if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
endif()
foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  # From the source folder, so that -ffile-prefix-map maps it to ".".
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}"
            ${STEPPER_DPKG_BUILDFLAGS_COMMAND} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE dpkg_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_C_FLAGS " ${dpkg_CPPFLAGS} ${dpkg_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${dpkg_LDFLAGS}")
endforeach()
message(STATUS "Package build flags: ${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS} ${dpkg_LDFLAGS}")
