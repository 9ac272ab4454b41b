// Ctrl+S on the desktop: the three files in the current folder.
#include "app/DrawingOutputs.h"

#include "display/control/CDisplayCtrl.h"
#include "i18n/Language.h"

DrawingOutcome SaveDrawing(CDisplayCtrl& control, const std::string& stem) {
    // The box shows the outputs' reasons too: all in the dialog's language.
    const i18n::DisplayTexts boxLanguage;
    const i18n::Language& text = i18n::Display();
    const PageSetup page;
    const std::string wmf = stem + ".wmf";
    const std::string pdf = stem + ".pdf";
    const std::string png = stem + ".png";
    std::string saved;
    std::string failures;
    std::string error;
    const auto note = [&](bool written, const std::string& path) {
        (written ? saved : failures) += "\n" + (written ? path : error);
    };
    note(control.WriteMetafile(wmf, page, error), wmf);
    note(control.WritePdf(pdf, page, error), pdf);
    note(control.WritePicture(png, error), png);
    DrawingOutcome outcome;
    outcome.ok = failures.empty();
    if (!saved.empty()) {
        outcome.message = text.Tr("Saved:") + saved;
    }
    if (!failures.empty()) {
        outcome.message +=
            std::string(saved.empty() ? "" : "\n") + text.Tr("Not saved:") + failures;
    }
    return outcome;
}
