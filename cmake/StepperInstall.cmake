# The display component as an installed package for other programs, in two parts:
#
#   stepper_display          the document and its drawing: Stepper::display_document,
#                            Stepper::gdi, Stepper::geometry; pkg-config stepper-display
#   stepper_display_control  adds the control and what it stands on (window system,
#                            framework, window sessions): Stepper::display_control,
#                            Stepper::framework, Stepper::window, Stepper::screen, and
#                            Stepper::display for everything; pkg-config stepper-display-control
#
#   find_package(StepperDisplay CONFIG REQUIRED [COMPONENTS control])
#   cmake --install build --component stepper_display          (then, for the control,
#   cmake --install build --component stepper_display_control   the same prefix)
#
# Only the headers a client includes are installed (cmake/StepperHeaders.cmake names them),
# with their includes rewritten to the installed names (cmake/InstallHeaders.cmake). Both
# the CMake package and the pkg-config files find everything relative to where they lie, so
# the installed prefix can be moved.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(STEPPER_PACKAGE_VERSION 1.0.0)
set(STEPPER_PACKAGE_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/StepperDisplay)

# The whole component in one name: document, drawing and the control with what they use.
add_library(stepper_display INTERFACE)
add_library(Stepper::display ALIAS stepper_display)
target_link_libraries(stepper_display INTERFACE Stepper::display_control Stepper::display_document)
set_target_properties(stepper_display PROPERTIES EXPORT_NAME display)

foreach(part stepper_display stepper_display_control)
  set(targets "")
  foreach(library IN LISTS STEPPER_LIBRARIES_${part})
    set(target stepper_${library})
    # Installed under the name of the alias: Stepper::gdi both ways.
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${library})
    target_include_directories(${target} PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    list(APPEND targets ${target})
  endforeach()
  if(part STREQUAL stepper_display_control)
    list(APPEND targets stepper_display)
    set(export StepperDisplayControlTargets)
  else()
    set(export StepperDisplayTargets)
  endif()
  install(TARGETS ${targets} EXPORT ${export}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${part})
  install(EXPORT ${export} NAMESPACE Stepper:: DESTINATION ${STEPPER_PACKAGE_CMAKEDIR}
    COMPONENT ${part})

  install(CODE "
    set(STEPPER_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
    set(STEPPER_STAGE_DIR \"${PROJECT_BINARY_DIR}/package/include\")
    set(STEPPER_INCLUDE_DIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
    set(STEPPER_HEADERS \"${STEPPER_HEADERS_${part}}\")
    set(STEPPER_HEADER_MAP \"${header_map}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/InstallHeaders.cmake\")"
    COMPONENT ${part})
endforeach()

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
  COMPONENT stepper_display)

# pkg-config: prefix is found from the folder of the .pc file, so a moved prefix still works.
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
  set(pkgconfig_prefix ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH up /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(pkgconfig_prefix "\${pcfiledir}/${up}")
endif()
foreach(part stepper_display stepper_display_control)
  # The control's module names every library itself instead of requiring stepper-display, so
  # that its own come first, in the order a static link needs.
  set(libraries ${STEPPER_LIBRARIES_stepper_display})
  if(part STREQUAL stepper_display_control)
    list(APPEND libraries ${STEPPER_LIBRARIES_stepper_display_control})
  endif()
  set(pkgconfig_libs "")
  foreach(library IN LISTS libraries)
    string(PREPEND pkgconfig_libs "-lstepper_${library} ")
  endforeach()
  string(STRIP "${pkgconfig_libs}" pkgconfig_libs)
  string(REPLACE "_" "-" module ${part})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${module}.pc.in
    ${PROJECT_BINARY_DIR}/package/${module}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/${module}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${part})
endforeach()
