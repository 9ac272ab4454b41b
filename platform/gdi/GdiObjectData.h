// The data behind object handles, shared between the handle table and the DCs that hold the
// objects selected: a DC keeps its own reference, so deleting a selected object never leaves
// the DC pointing at freed memory. For the outputs (raster, metafile, printer) and the table.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PixelSurface.h"

#include <memory>

class LoadedFont;

struct PenData {
    LOGPEN log;
};

struct BrushData {
    LOGBRUSH log;
};

struct FontData {
    LOGFONTA log;
    // Looked up on first use; the hold keeps the font loaded until this object goes.
    std::shared_ptr<const LoadedFont> loaded;
};

struct BitmapData {
    std::shared_ptr<PixelSurface> surface;
};

struct RegionData {
    RECT rect; // device pixels, half-open; empty when right <= left or bottom <= top
};
