// The print job, apart from the file writers: only a program that prints links CUPS.
#include "display/document/PrintOutput.h"

PrintOutcome PrintDrawing(CDisplayDoc& doc, const PageSetup& page, const std::string& queue) {
    PrintJob job;
    std::string error;
    if (!MakeDrawingPdf(doc, page, job.pdf, error)) {
        PrintOutcome outcome;
        outcome.fault = PrintFault::NotStored;
        outcome.detail = error;
        return outcome;
    }
    job.queue = queue;
    job.title = kPrintJobTitle;
    job.page = page;
    return PrintPdf(job);
}
