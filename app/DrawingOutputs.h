// Saving and printing the dialog's drawing (Ctrl+S and Ctrl+P), each with the text its message
// box shows.
//
// SaveDrawing writes three files beside each other: STEM.wmf (the metafile through the print
// path, A4), STEM.pdf (the same page) and STEM.png (the picture of the control, as painted);
// one that fails does not keep the others from being written. PrintDrawingOnPaper sends that
// page to CUPS at the document's print mode. Neither changes the view.
#pragma once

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
// To the named queue, or the default one for an empty name.
DrawingOutcome PrintDrawingOnPaper(CDisplayCtrl& control, const std::string& queue);
