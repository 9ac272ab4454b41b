#include "app/BackgroundPrint.h"

#include "platform/window/Message.h"

#include <utility>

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
        outcome = PrintPdf(job);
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
