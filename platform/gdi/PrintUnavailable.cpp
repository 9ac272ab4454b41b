// PDF pages and print jobs in the browser build: a web page has neither cairo nor a CUPS
// server, so each request is refused with a message the program shows; the page's geometry
// and info DCs (PageGeometry.cpp) work as on the desktop.
#include "platform/gdi/PrintPage.h"

HDC CreatePdfPageDC(const PageSetup&) {
    return nullptr;
}

bool ClosePdfPageDC(HDC, std::vector<std::uint8_t>&, std::string& error) {
    error = "not a PDF page (the browser version makes no PDF pages)";
    return false;
}

PrintOutcome PrintPdf(const PrintJob&) {
    return FindPrintQueue("");
}

PrintOutcome FindPrintQueue(const std::string&, int, PrintCancel*) {
    PrintOutcome outcome;
    outcome.fault = PrintFault::Unavailable;
    return outcome;
}
