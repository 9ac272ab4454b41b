# The Debian package of the programs (`cpack -G DEB`, or `make deb`): the install component
# "programs" under /usr, its library dependencies found by dpkg-shlibdeps, the two it opens
# itself and the font the dialog's texts need at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stepper)
set(CPACK_PACKAGE_VENDOR "Schrittmotor Simulation")
set(CPACK_PACKAGE_CONTACT "${STEPPER_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated stepper motor simulation")
# Debian shows the extended description as it stands: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "A stepper motor with 32 stator coils and a rotor bar, animated every 2 ms\n\
in one German dialog (Schrittmotor Simulation): sliders set the speed of the\n\
stepping pattern and the strength of the coils, check boxes switch to micro\n\
steps and show the forces. The tool stepper-trace runs the same model on the\n\
command line and writes CSV.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME stepper)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# cairo and CUPS are opened only for PDF pages and print jobs, so dpkg-shlibdeps does not see
# them; the package names them itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libcairo2, libcups2")
include(CPack)
