#include "app/DrawingOutputs.h"
#include "app/StepperResources.h"

#include "display/control/CDisplayCtrl.h"
#include "i18n/Language.h"
#include "platform/gdi/OutputFile.h"

#include <cerrno>
#include <vector>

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

// The system's reasons that a missing or stopped server gives, in the words a print's box
// uses for them in a language other than English (English keeps the system's own); others are
// the catalogue's (DescribePrintFault asks it).
std::string PrintSystemError(const i18n::Language& text, int error, const std::string& system) {
    static const std::vector<i18n::SystemReason> kPrintReasons = {
        {ENOENT, i18n::TrNoop("the socket is missing")},
        {ECONNREFUSED, i18n::TrNoop("the connection was refused")},
        {EACCES, i18n::TrNoop("no permission")},
        {ENOSPC, i18n::TrNoop("no space")},
    };
    if (text.Code() == "en")
        return system;
    for (const i18n::SystemReason& reason : kPrintReasons) {
        if (reason.errorNumber == error)
            return text.Tr(reason.english);
    }
    return system;
}

} // namespace

std::string PrintMessage(const PrintOutcome& outcome) {
    // The fault's words and reason in the box's language too.
    const i18n::DisplayTexts boxLanguage;
    const i18n::Language& text = i18n::Display();
#ifdef __EMSCRIPTEN__
    // In the page a job that went well is in the browser's print dialog (BackgroundPrint).
    if (outcome.Ok())
        return text.Tr("The drawing is in the browser's print dialog (A4).");
#endif
    if (outcome.Ok())
        return text.TrF("The drawing has been sent to the print queue %s.",
                        {QuotedPath(outcome.queue)});
    PrintOutcome translated = outcome;
    translated.detail = PrintSystemError(text, outcome.systemError, outcome.detail);
    return text.Tr("Not printed:") + "\n" + DescribePrintFault(translated);
}

std::string DrawingFileStem(std::time_t when, const std::string& name) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, "-%Y%m%d-%H%M%S", &local);
    return name + text;
}
