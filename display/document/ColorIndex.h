// The colour of a record: an index 0..15 into the 16-colour palette of the pen table
// (PenTable.h). Records never hold a colour value for their lines or texts, only this.
#pragma once

#include <cstdint>

using ColorIndex = std::uint8_t;
