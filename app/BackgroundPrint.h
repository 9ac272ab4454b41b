// Printing off the user-interface thread.
//
// Start hands a finished job (the PDF's bytes, the queue, the paper: PrintJob) to a worker
// thread that does nothing but talk to CUPS (PrintPdf, which gives up after kPrintTimeoutMs of
// silence) and then posts `message` to `window` with PostMessageFromAnyThread; the window's
// handler takes the outcome with Finish. No window, document or drawing object is touched
// off the user-interface thread, so the motor runs on and the window answers input while the
// job is on its way. One job at a time: Start refuses another while one is in flight. In the
// browser build, which has no threads and no CUPS, the page goes to the browser's print dialog
// at once (a hidden frame's print) and the message is posted all the same.
#pragma once

#include "platform/gdi/PrintPage.h"
#include "platform/window/WindowTypes.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class BackgroundPrint {
public:
    BackgroundPrint() = default;
    // Cancels a job in flight (PrintCancel) and waits for its thread, which ends at once.
    ~BackgroundPrint();
    BackgroundPrint(const BackgroundPrint&) = delete;
    BackgroundPrint& operator=(const BackgroundPrint&) = delete;

    // A job was started and its message has not been handled yet.
    bool Busy() const { return busy; }
    // False (and nothing started) while another job is in flight.
    bool Start(HWND window, UINT message, PrintJob job);
    // In the handler of the message: what became of the job. Empty when no job has ended (a
    // message that came from elsewhere).
    std::optional<PrintOutcome> Finish();

private:
    std::thread worker;
    std::unique_ptr<PrintCancel> cancel; // the job's, for the destructor
    PrintOutcome outcome;                // written by the worker before `done`, read after the join
    std::atomic<bool> done{false};
    bool busy = false;
};
