#include "app/DrawingOutputs.h"

#include "display/control/CDisplayCtrl.h"
#include "platform/gdi/OutputFile.h"

#include <cerrno>

DrawingOutcome PreparePrint(CDisplayCtrl& control, const std::string& queue, PrintJob& job) {
    DrawingOutcome outcome;
    std::string error;
    job.queue = queue;
    job.title = "Schrittmotor Simulation"; // as the queue lists it
    job.page = PageSetup{};
    outcome.ok = control.MakePdf(job.page, job.pdf, error);
    if (!outcome.ok)
        outcome.message = "Nicht gedruckt:\n" + error;
    return outcome;
}

namespace {

const PrintFaultWords kGermanPrintFaults = {
    "CUPS-Server {name} (aus CUPS_SERVER)",
    "CUPS-Server {name} (voreingestellt)",
    {
        "",
        "kein CUPS-Server erreichbar: {server} nimmt keine Verbindung an{detail}",
        "{server} antwortet nicht ({seconds} s gewartet)",
        "keine voreingestellte Druckwarteschlange auf {server}",
        "keine Druckwarteschlange {queue} auf {server}",
        "die Druckwarteschlange {queue} nimmt keine Aufträge an{detail}",
        "die Seite ließ sich nicht zwischenspeichern{detail}",
        "die Druckwarteschlange {queue} hat den Auftrag abgelehnt{detail}",
        "Drucken braucht einen CUPS-Server, den eine Webseite nicht erreicht",
        "der Druck wurde abgebrochen",
    },
};

// The system's reasons that a missing or stopped server gives, in German; others stay as the
// system says them.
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
#ifdef __EMSCRIPTEN__
    // In the page a job that went well is in the browser's print dialog (BackgroundPrint).
    if (outcome.Ok())
        return "Die Zeichnung ist im Druckdialog des Browsers (A4).";
#endif
    if (outcome.Ok())
        return "Die Zeichnung ist an die Druckwarteschlange " + QuotedPath(outcome.queue) +
               " geschickt.";
    PrintOutcome inGerman = outcome;
    inGerman.detail = GermanSystemError(outcome.systemError, outcome.detail);
    return "Nicht gedruckt:\n" + DescribePrintFault(inGerman, kGermanPrintFaults);
}

std::string DrawingFileStem(std::time_t when, const std::string& name) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, "-%Y%m%d-%H%M%S", &local);
    return name + text;
}
