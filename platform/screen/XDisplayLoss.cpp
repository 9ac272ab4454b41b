#include "platform/screen/XDisplayLoss.h"

#include "platform/gdi/OutputFile.h"
#include "platform/gdi/SafeEcho.h"
#include "platform/gdi/Texts.h"

// Xlib only here and in XResources.cpp: its macros (None, Bool, Status) would clash with the
// window layer's names.
#include <X11/Xlib.h>

#include <cerrno>
#include <unistd.h>

namespace {

// Made when the handler is installed: the handler runs inside Xlib, with its lock held, and
// only writes.
std::string lostLine;

int OnDisplayLost(Display*) {
    RemoveOutputTemporaries();
    if (write(STDERR_FILENO, lostLine.data(), lostLine.size()) < 0) {
        // Nothing more can be said: standard error is gone too.
    }
    // Never back to Xlib, which would call exit() with SDL's and the program's state broken.
    _exit(1);
}

} // namespace

void EndOnLostDisplay(const std::string& displayName) {
    // Made here, not in the handler, which may only write.
    lostLine = std::string(program_invocation_short_name) + ": " +
               OutputText("the connection to the display %s was lost (its X server ended); "
                          "ending without it",
                          {QuotedPath(displayName)}) +
               "\n";
    XSetIOErrorHandler(OnDisplayLost);
}
