// What the program does when its X server goes away under it (the server ended or was killed):
// Xlib calls its I/O error handler from whatever X call found the connection broken, and ends
// the process once the handler returns, printing only its own "X connection to :4 broken".
#pragma once

#include <string>

// From now on a broken X connection removes the temporary files of the outputs being written,
// prints one line "PROGRAM: the display "NAME" ... was lost" and ends the process with status
// 1 (a run that failed). `displayName` is shown through SafeEcho.
void EndOnLostDisplay(const std::string& displayName);
