# Installs public headers with their includes rewritten from repository paths to the
# installed names: `#include "display/document/RectD.h"` becomes
# `#include <stepper/display/RectD.h>`. Run from an install(CODE) of StepperInstall.cmake with
#   STEPPER_SOURCE_DIR   the source tree
#   STEPPER_STAGE_DIR    where the rewritten copies are written first (in the build tree)
#   STEPPER_INCLUDE_DIR  the include folder, relative to the install prefix
#   STEPPER_HEADERS      the headers of this part, repository paths
#   STEPPER_HEADER_MAP   every public header as repository-path=installed-path
# An installed header that includes a header that is not public stops the install: the
# client would get a header it cannot compile.
# The installed path of a public header (repository path), or nothing.
function(installed_path out header)
  set(found "")
  foreach(row IN LISTS STEPPER_HEADER_MAP)
    if(row MATCHES "^${header}=(.*)$")
      set(found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

foreach(header IN LISTS STEPPER_HEADERS)
  installed_path(destination ${header})
  file(READ ${STEPPER_SOURCE_DIR}/${header} text)
  string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" included "${include}")
    installed_path(installed ${included})
    if(NOT installed)
      message(FATAL_ERROR "${header} includes ${included}, which is not a public header "
                          "(cmake/StepperHeaders.cmake)")
    endif()
    string(REPLACE "${include}" "#include <stepper/${installed}>" text "${text}")
  endforeach()
  set(staged ${STEPPER_STAGE_DIR}/stepper/${destination})
  file(WRITE ${staged} "${text}")
  get_filename_component(folder ${destination} DIRECTORY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${STEPPER_INCLUDE_DIR}/stepper/${folder}"
       TYPE FILE FILES ${staged})
endforeach()
