// The print job, apart from the file writers: only a program that prints links CUPS.
#include "display/document/PrintOutput.h"

bool PrintDrawing(CDisplayDoc& doc, const PageSetup& page, const std::string& queue,
                  std::string& error) {
    error.clear();
    std::vector<std::uint8_t> pdf;
    if (!MakeDrawingPdf(doc, page, pdf, error)) {
        return false;
    }
    return PrintPdf(pdf, queue, "Schrittmotor Simulation", error);
}
