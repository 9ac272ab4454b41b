# The public include tree of the display component: a client writes
# `#include <stepper/display/CDisplayDoc.h>`, `<stepper/gdi/CDC.h>`, `<stepper/geometry/...>`,
# and with the control `<stepper/display/CDisplayCtrl.h>`, `<stepper/framework/...>`,
# `<stepper/window/...>`, `<stepper/screen/...>`. The tree itself keeps its repository paths;
# the installed copies get their includes rewritten (StepperInstall.cmake), and the build tree
# offers the same names as forwarding headers, so that a client that adds this project with
# add_subdirectory writes the same includes as one of the installed package.
#
# Only the headers that a client includes, and what those include, are public.

# Where each folder's headers go under include/stepper/.
set(STEPPER_HEADER_FOLDERS
  geometry=geometry
  display/document=display
  display/control=display
  platform/gdi=gdi
  platform/window=window
  platform/framework=framework
  platform/screen=screen)

# The headers of each part: what a client includes, and what those include.
set(STEPPER_HEADERS_stepper_display
  geometry/CTransform2D.h geometry/CVector2D.h geometry/Pi.h
  display/document/CDisplayDoc.h display/document/CDisplayGroup.h
  display/document/ColorIndex.h display/document/DisplayConstants.h
  display/document/DisplayItem.h display/document/DisplaySegment.h
  display/document/DisplayText.h display/document/Extent.h display/document/GroupIndex.h
  display/document/GroupList.h display/document/PenTable.h display/document/PrintOutput.h
  display/document/RecordPool.h display/document/RectD.h display/document/ViewMapping.h
  platform/gdi/CBitmap.h platform/gdi/CBrush.h platform/gdi/CDC.h platform/gdi/CFont.h
  platform/gdi/CGdiObject.h platform/gdi/CMaskedBitmap.h platform/gdi/CPen.h
  platform/gdi/CResourceException.h platform/gdi/CRgn.h platform/gdi/DcApi.h
  platform/gdi/DcCallLog.h platform/gdi/GdiObjects.h platform/gdi/GdiTypes.h
  platform/gdi/MetaFile.h platform/gdi/PixelSurface.h platform/gdi/Png.h
  platform/gdi/PrintPage.h)
set(STEPPER_HEADERS_stepper_display_control
  display/control/CDisplayCtrl.h
  platform/framework/CClientDC.h platform/framework/CCmdTarget.h
  platform/framework/CDataExchange.h platform/framework/CDialog.h platform/framework/CObject.h
  platform/framework/CPaintDC.h platform/framework/CPoint.h platform/framework/CRect.h
  platform/framework/CScrollBar.h platform/framework/CSize.h platform/framework/CSliderCtrl.h
  platform/framework/CWinApp.h platform/framework/CWnd.h platform/framework/MessageMap.h
  platform/framework/WindowMessageMap.h
  platform/window/Accessible.h platform/window/Clock.h platform/window/Dialog.h
  platform/window/DialogTemplate.h
  platform/window/Message.h platform/window/Presenter.h platform/window/Paint.h
  platform/window/Window.h platform/window/WindowTypes.h
  platform/gdi/Screen.h
  platform/screen/HeadlessPresenter.h platform/screen/ShownWindows.h
  platform/screen/WindowSession.h)
# Lowest layer first: the order that static linking needs, reversed.
set(STEPPER_LIBRARIES_stepper_display geometry gdi display_document)
set(STEPPER_LIBRARIES_stepper_display_control window framework screen display_control)

# Every installed header as source=destination, for the rewriting of their includes.
set(header_map "")
foreach(part stepper_display stepper_display_control)
  foreach(header IN LISTS STEPPER_HEADERS_${part})
    get_filename_component(folder ${header} DIRECTORY)
    get_filename_component(name ${header} NAME)
    set(destination "")
    foreach(row IN LISTS STEPPER_HEADER_FOLDERS)
      string(REPLACE "=" ";" row ${row})
      list(GET row 0 from)
      list(GET row 1 to)
      if(folder STREQUAL from)
        set(destination ${to}/${name})
      endif()
    endforeach()
    if(NOT destination OR NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "StepperHeaders: no installed place for ${header}")
    endif()
    list(APPEND header_map ${header}=${destination})
    # The installed name in the build tree too: a header that only includes the real one.
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/include/stepper/${destination}
         CONTENT "#pragma once\n#include \"${header}\"\n" @ONLY)
  endforeach()
endforeach()

foreach(part stepper_display stepper_display_control)
  foreach(library IN LISTS STEPPER_LIBRARIES_${part})
    if(TARGET stepper_${library})
      target_include_directories(stepper_${library} PUBLIC
                                 $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>)
    endif()
  endforeach()
endforeach()
