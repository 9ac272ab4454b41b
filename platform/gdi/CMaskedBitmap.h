// A bitmap drawn with one colour transparent: picture pixels of the key colour leave the
// target as it was, all others replace it.
//
// The picture is the base CBitmap's handle (32-bit colour). The key colour is the colour of the
// picture pixel (sampleX, sampleY), or transparentColor when sampleX is negative;
// transparentColor starts as black. The first drawing builds a monochrome mask (white where the
// picture has the key colour) against the target DC and every later drawing reuses it; a sample
// point outside the picture gives no key, so the picture draws as an opaque rectangle.
// Positions are device pixels of the target: the picture's top-left pixel goes to (x, y).
// A client that changes the picture through the base class calls InvalidateMask; SetPicture
// and LoadPicture do that themselves.
#pragma once

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiTypes.h"

#include <string>

class CDC;
struct PixelSurface;

class CMaskedBitmap : public CBitmap {
public:
    CMaskedBitmap(int sampleXPx, int sampleYPx) : sampleX(sampleXPx), sampleY(sampleYPx) {}
    ~CMaskedBitmap() override {
        ReleaseMask();
        DeleteObject(); // the picture
    }

    void ReadSize();
    int GetWidth();
    int GetHeight();
    void CreateMask(HDC referenceDc);
    void DrawTransparent(HDC targetDc, int x, int y);
    void Draw(CDC* dc, int x, int y);
    // The picture stretched to width x height device pixels, on a DC without pixels of its own
    // (a metafile, a printer: the page is finer than the screen the picture was made for). A
    // DC with pixels gets it at its own size, as Draw does.
    void DrawSized(CDC* dc, int x, int y, int width, int height);

    // Replaces the picture by a copy of these pixels (an empty one removes the picture).
    void SetPicture(const PixelSurface& picture);
    // Replaces the picture by a PNG file; on failure keeps the old one and says why.
    bool LoadPicture(const std::string& pngPath, std::string& error);
    // Forgets the mask and the sizes, to be rebuilt from the picture on the next drawing.
    void InvalidateMask();

    void SetTransparentColor(COLORREF color) {
        transparentColor = color;
        InvalidateMask();
    }
    COLORREF GetTransparentColor() const { return transparentColor; }
    HBITMAP GetMask() const { return mask; }

private:
    // On a DC without pixels of its own (a metafile, a printer).
    void DrawOnOutput(HDC targetDc, int x, int y, int width, int height);
    // The key colour read from the picture selected into pictureDc, or transparentColor.
    COLORREF KeyColour(HDC pictureDc) const;
    void ReleaseMask();

    int cachedWidth = 0;
    int cachedHeight = 0;
    HBITMAP mask = nullptr;
    COLORREF transparentColor = RGB(0, 0, 0);
    int sampleX;
    int sampleY;
};
