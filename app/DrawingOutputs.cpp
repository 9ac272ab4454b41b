#include "app/DrawingOutputs.h"
#include "app/StepperResources.h"

#include "display/control/CDisplayCtrl.h"
#include "i18n/Language.h"
#include "platform/gdi/OutputFile.h"

#include <cerrno>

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

DrawingOutcome PreparePrint(CDisplayCtrl& control, const std::string& queue, PrintJob& job) {
    const i18n::DisplayTexts boxLanguage;
    DrawingOutcome outcome;
    std::string error;
    job.queue = queue;
    job.title = i18n::Display().Tr(kStepperTitle); // as the queue lists it
    job.page = PageSetup{};
    outcome.ok = control.MakePdf(job.page, job.pdf, error);
    if (!outcome.ok)
        outcome.message = i18n::Display().Tr("Not printed:") + "\n" + error;
    return outcome;
}

namespace {

// The system's reasons that a missing or stopped server gives, in German as a print's box says
// them; others are the catalogue's (DescribePrintFault asks it).
std::string GermanSystemError(int error, const std::string& text) {
    switch (error) {
    case ENOENT:
        return "Socket fehlt";
    case ECONNREFUSED:
        return "Verbindung abgewiesen";
    case EACCES:
        return "keine Berechtigung";
    case ENOSPC:
        return "kein Platz";
    default:
        return text;
    }
}

} // namespace

std::string PrintMessage(const PrintOutcome& outcome) {
    // The fault's words and reason in the box's language too.
    const i18n::DisplayTexts boxLanguage;
    const i18n::Language& text = i18n::Display();
    if (outcome.Ok())
        return text.TrF("The drawing has been sent to the print queue %s.",
                        {QuotedPath(outcome.queue)});
    PrintOutcome translated = outcome;
    if (text.IsGerman())
        translated.detail = GermanSystemError(outcome.systemError, outcome.detail);
    return text.Tr("Not printed:") + "\n" + DescribePrintFault(translated);
}

std::string DrawingFileStem(std::time_t when, const std::string& name) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, "-%Y%m%d-%H%M%S", &local);
    return name + text;
}
