// CDisplayCtrl: the drawing in files and on paper, through the document's print path.
#include "display/control/CDisplayCtrl.h"

#include "display/document/PrintOutput.h"

// Each method hands the control's document to one output routine and returns its success; page
// layouts come from the caller, the picture's size from the window.
bool CDisplayCtrl::WriteMetafile(const std::string& path, const PageSetup& page,
                                 std::string& error) {
    error.clear();
    return WriteDrawingMetafile(document, page, path, error);
}

bool CDisplayCtrl::WritePdf(const std::string& path, const PageSetup& page, std::string& error) {
    error.clear();
    return WriteDrawingPdf(document, page, path, error);
}

bool CDisplayCtrl::WritePicture(const std::string& path, std::string& error) {
    error.clear();
    RECT client{};
    GetClientRect(&client);
    // Client coordinates start at (0, 0), so right and bottom are width and height: an 800 by 600
    // client area passes 800 and 600.
    return WriteDrawingPng(document, client.right, client.bottom, path, error);
}

bool CDisplayCtrl::Print(const std::string& queue, const PageSetup& page, std::string& error) {
    const PrintOutcome outcome = PrintDrawing(document, page, queue);
    // Assigned whatever the outcome, so text from an earlier call cannot survive and no clear is
    // needed.
    error = DescribePrintFault(outcome);
    return outcome.Ok();
}

bool CDisplayCtrl::MakePdf(const PageSetup& page, std::vector<std::uint8_t>& pdf,
                           std::string& error) {
    // Only error is emptied here; pdf goes on with whatever the caller left in it.
    error.clear();
    return MakeDrawingPdf(document, page, pdf, error);
}
