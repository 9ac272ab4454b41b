// Saving and printing the dialog's drawing (Ctrl+S and Ctrl+P), each with the text its message
// box shows.
//
// SaveDrawing writes three files beside each other: STEM.wmf (the metafile through the print
// path, A4), STEM.pdf (the same page) and STEM.png (the picture of the control, as painted);
// one that fails does not keep the others from being written. PreparePrint makes that page
// for a print job at the document's print mode (BackgroundPrint sends it); PrintMessage says
// in the dialog's language what became of the job. Neither changes the view.
#pragma once

#include "i18n/Language.h"
#include "platform/gdi/PrintPage.h"

#include <ctime>
#include <string>

class CDisplayCtrl;

struct DrawingOutcome {
    bool ok = false;
    std::string message; // for the message box: the paths, or why it failed
};

// "NAME-YYYYMMDD-HHMMSS" in local time; NAME "schrittmotor" for the dialog's drawing.
std::string DrawingFileStem(std::time_t when, const std::string& name = "schrittmotor");

DrawingOutcome SaveDrawing(CDisplayCtrl& control, const std::string& stem);
// The job for the named queue, or the default one for an empty name, on A4 portrait. Not ok
// (with the box's text) when the page cannot be made.
DrawingOutcome PreparePrint(CDisplayCtrl& control, const std::string& queue, PrintJob& job);
// The box's text for a job's outcome, in the dialog's language: the queue it went to, or "Not
// printed:" and the reason in one line.
std::string PrintMessage(const PrintOutcome& outcome);
// The box's text for Ctrl+P while a job is still on its way (English id).
inline constexpr const char* kPrintStillRunning =
    i18n::TrNoop("The previous print job is still on its way; nothing new was printed.");
