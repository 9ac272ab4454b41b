// PDF pages and print jobs in the browser build: a web page has neither cairo nor a CUPS
// server. Its PDF pages come from the program's own writer; a print job to CUPS is refused
// (the program hands its page to the browser's print dialog instead).
#include "platform/gdi/PrintPage.h"

HDC CreatePdfPageDC(const PageSetup& page, PdfEngine engine) {
    return engine == PdfEngine::Builtin ? CreateBuiltinPdfPageDC(page) : nullptr;
}

// Nothing here loads a library; cairo's pages are simply not in this build.
std::string PdfEngineFault(PdfEngine) {
    return "";
}

PrintOutcome PrintPdf(const PrintJob&) {
    return FindPrintQueue("");
}

PrintOutcome FindPrintQueue(const std::string&, int, PrintCancel*) {
    PrintOutcome outcome;
    outcome.fault = PrintFault::Unavailable;
    return outcome;
}
