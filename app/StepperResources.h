// The stepper program's resources: dialog template 102 and icon 128.
//
// The template is the German main dialog, 354 x 354 dialog units in "MS Shell Dlg" 8 pt,
// with its ten controls in tab order. The icon is a small motor picture drawn here at
// 32 x 32 and 16 x 16. RegisterStepperResources makes both known to the window layer under
// their ids; calling it again is harmless.
#pragma once

#include "i18n/Language.h"
#include "platform/gdi/DcApi.h"
#include "platform/window/DialogTemplate.h"

#include <string>

// The dialog's title, the program's name (English id; German by default).
inline constexpr const char* kStepperTitle = i18n::TrNoop("Stepper Motor Simulation");

// The template's texts are in the dialog's language (i18n::Display()).
DialogTemplate MakeStepperDialogTemplate();
// The motor picture at sizePx x sizePx (32 or 16; other sizes scale the same drawing).
// Mask white where the background shows through.
IconImage DrawMotorIcon(int sizePx);
// The same picture as SVG, from the same shapes in a 32-unit square: a scalable icon that
// shows what DrawMotorIcon shows at every size.
std::string MotorIconSvg();
void RegisterStepperResources();
