// Resource, control and timer ids of the stepper dialog.
//
// The numbers are those of the dialog's resource script; tests and the dialog code both use
// these names so that a control is never addressed by a bare number.
#pragma once

inline constexpr int IDD_STEPPER_DIALOG = 102; // the main dialog's template
inline constexpr int IDR_MAINFRAME = 128;      // the program's icon

inline constexpr int IDC_SPEED_SLIDER = 1010;    // "Geschwindigkeit": ticks per pattern step
inline constexpr int IDC_GRAPHIC = 1011;         // group box "Graphik", taken over by the display
inline constexpr int IDC_MICRO_STEPS = 1048;     // check box "Mikroschritte"
inline constexpr int IDC_SHOW_FORCES = 1049;     // check box "Kräfte"
inline constexpr int IDC_STRENGTH_SLIDER = 1050; // "Magnetstärke": coil strength factor

// The sliders' ranges and start positions: the speed slider's position is the step period in
// ticks, the strength slider's the coils' force factor (it starts at the model's value).
inline constexpr int kSpeedMin = 3;
inline constexpr int kSpeedMax = 50;
inline constexpr int kSpeedStart = 10;
inline constexpr int kStrengthMin = 1;
inline constexpr int kStrengthMax = 5;

inline constexpr unsigned int kSimulationTimerId = 4720;
inline constexpr unsigned int kSimulationTimerMs = 2;

// Posted to the dialog by the print thread when a print job has ended (BackgroundPrint).
inline constexpr unsigned int kPrintDoneMessage = 0x0400 + 0x100; // WM_USER + 0x100
