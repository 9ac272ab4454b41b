// PNG files for pixel surfaces (screenshots, pictures of bitmaps, test images).
//
// WritePng writes 8-bit RGB, or 8-bit grey holding only black and white for a monochrome
// surface. It writes through OutputFile, so a failure leaves the target as it was and no
// partial file, and a link, FIFO or device is never replaced by a picture.
// ReadPng accepts every PNG that libpng converts: palette, grey, 16-bit, with or without
// alpha. The result is always a 32-bit surface; pixels with alpha are composited over white
// (what a viewer on a white page shows), so a fully transparent pixel reads as white.
// Both return false with a message that names the file; they never throw. ReadPng leaves the
// surface unchanged when it fails.
#pragma once

#include "platform/gdi/PixelSurface.h"

#include <string>

// Pictures larger than a bitmap can be are refused on writing, and on reading from the header,
// before anything is decoded.

bool WritePng(const PixelSurface& surface, const std::string& path, std::string& error);
// The same as 8-bit RGBA: transparent where `mask` (of the same size) is white, opaque where
// it is black, the way an icon's mask cuts its picture.
bool WritePngMasked(const PixelSurface& colour, const PixelSurface& mask, const std::string& path,
                    std::string& error);
bool ReadPng(const std::string& path, PixelSurface& surface, std::string& error);
