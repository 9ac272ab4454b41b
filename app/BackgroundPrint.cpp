#include "app/BackgroundPrint.h"

#include "platform/window/Message.h"
#ifdef __EMSCRIPTEN__
#include "i18n/Language.h"
#include "platform/screen/PageOutputs.h"
#endif

#include <utility>

namespace {

PrintOutcome SendJob(const PrintJob& job) {
#ifdef __EMSCRIPTEN__
    // A page reaches no CUPS server; the browser's own print dialog takes the page instead.
    PrintOutcome outcome;
    if (!PrintPdfInPage(job.pdf)) {
        outcome.fault = PrintFault::Failed;
        outcome.detail = i18n::Display().Tr("the page could not show the PDF");
    }
    return outcome;
#else
    return PrintPdf(job);
#endif
}

} // namespace

BackgroundPrint::~BackgroundPrint() {
    if (worker.joinable()) {
        // The window is going: a server that keeps silent must not keep the program waiting.
        cancel->Cancel();
        worker.join();
    }
}

bool BackgroundPrint::Start(HWND window, UINT message, PrintJob job) {
    if (busy)
        return false;
    if (worker.joinable())
        worker.join(); // a job whose message never came (its window went)
    busy = true;
    done = false;
    cancel = std::make_unique<PrintCancel>();
    job.cancel = cancel.get();
    auto send = [this, window, message, job = std::move(job)] {
        outcome = SendJob(job);
        done = true;
        PostMessageFromAnyThread(window, message, 0, 0);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    send();
#else
    worker = std::thread(std::move(send));
#endif
    return true;
}

std::optional<PrintOutcome> BackgroundPrint::Finish() {
    if (!busy || !done)
        return std::nullopt;
    if (worker.joinable())
        worker.join(); // it has posted: only its return is left
    busy = false;
    return outcome;
}
