# The display component as an installed package for other programs: its libraries, their
# public headers under one include prefix, a CMake package and a pkg-config file.
#
#   find_package(StepperDisplay CONFIG REQUIRED)
#   target_link_libraries(client PRIVATE Stepper::display)
#
#   pkg-config --cflags --libs stepper-display
#
# Everything goes into the install component `stepper_display`, so that
# `cmake --install build --component stepper_display` installs the package alone.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Lowest layer first: the order that static linking needs, reversed.
set(STEPPER_PACKAGE_LIBRARIES
  geometry
  gdi
  window
  framework
  screen
  display_document
  display_control)
set(STEPPER_PACKAGE_VERSION 1.0.0)
set(STEPPER_PACKAGE_COMPONENT stepper_display)
# Headers keep their paths from the repository root, so that a client writes the same
# `#include "display/document/CDisplayDoc.h"` as the project's own code.
set(STEPPER_PACKAGE_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/stepper)
set(STEPPER_PACKAGE_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/StepperDisplay)

# The whole component in one name: document, drawing and the control with what they use.
add_library(stepper_display INTERFACE)
add_library(Stepper::display ALIAS stepper_display)
target_link_libraries(stepper_display INTERFACE Stepper::display_control Stepper::display_document)

set(installed_targets stepper_display)
set(pkgconfig_libs "")
foreach(library IN LISTS STEPPER_PACKAGE_LIBRARIES)
  set(target stepper_${library})
  # Installed under the name of the alias: Stepper::gdi both ways.
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${library})
  target_include_directories(${target} PUBLIC $<INSTALL_INTERFACE:${STEPPER_PACKAGE_INCLUDEDIR}>)
  list(APPEND installed_targets ${target})
  string(PREPEND pkgconfig_libs "-l${target} ")

  get_target_property(folder ${target} SOURCE_DIR)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/
    DESTINATION ${STEPPER_PACKAGE_INCLUDEDIR}/${folder}
    COMPONENT ${STEPPER_PACKAGE_COMPONENT}
    FILES_MATCHING PATTERN "*.h")
endforeach()
set_target_properties(stepper_display PROPERTIES EXPORT_NAME display)

install(TARGETS ${installed_targets}
  EXPORT StepperDisplayTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${STEPPER_PACKAGE_COMPONENT})
install(EXPORT StepperDisplayTargets
  NAMESPACE Stepper::
  DESTINATION ${STEPPER_PACKAGE_CMAKEDIR}
  COMPONENT ${STEPPER_PACKAGE_COMPONENT})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/StepperDisplayConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/StepperDisplayConfig.cmake
  INSTALL_DESTINATION ${STEPPER_PACKAGE_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/StepperDisplayConfigVersion.cmake
  VERSION ${STEPPER_PACKAGE_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/StepperDisplayConfig.cmake
  ${PROJECT_BINARY_DIR}/package/StepperDisplayConfigVersion.cmake
  DESTINATION ${STEPPER_PACKAGE_CMAKEDIR}
  COMPONENT ${STEPPER_PACKAGE_COMPONENT})

# Static libraries: a client links what they use as well, so the dependencies are Requires.
string(STRIP "${pkgconfig_libs}" pkgconfig_libs)
# CUPS has no pkg-config file of its own.
find_program(STEPPER_CUPS_CONFIG cups-config REQUIRED)
execute_process(COMMAND ${STEPPER_CUPS_CONFIG} --libs OUTPUT_VARIABLE cups_libs
                OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/stepper-display.pc.in
  ${PROJECT_BINARY_DIR}/package/stepper-display.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/stepper-display.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT ${STEPPER_PACKAGE_COMPONENT})
