// The X resource database of a display, as the server keeps it for its clients (`xrdb`).
#pragma once

#include <string>

// The RESOURCE_MANAGER text of the display named by DISPLAY; empty when there is no such
// display or it holds no resources.
std::string ReadXResourceDatabase();
