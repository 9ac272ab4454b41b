#include "platform/gdi/CMaskedBitmap.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/DcApi.h"
#include "platform/gdi/OutputFile.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/Png.h"

#include <memory>

void CMaskedBitmap::ReadSize() {
    BITMAP description{};
    if (GetObject(sizeof(description), &description) == 0) {
        description = BITMAP{};
    }
    cachedWidth = description.bmWidth;
    cachedHeight = description.bmHeight;
}

int CMaskedBitmap::GetWidth() {
    if (cachedWidth == 0 || cachedHeight == 0) {
        ReadSize();
    }
    return cachedWidth;
}

int CMaskedBitmap::GetHeight() {
    if (cachedWidth == 0 || cachedHeight == 0) {
        ReadSize();
    }
    return cachedHeight;
}

void CMaskedBitmap::CreateMask(HDC referenceDc) {
    ReleaseMask();
    HDC maskDc = ::CreateCompatibleDC(referenceDc);
    HDC pictureDc = ::CreateCompatibleDC(referenceDc);
    mask = ::CreateBitmap(GetWidth(), GetHeight(), 1, 1, nullptr);
    HGDIOBJ keptMaskDcBitmap = ::SelectObject(maskDc, mask);
    HGDIOBJ keptPictureDcBitmap = ::SelectObject(pictureDc, m_hObject);
    const COLORREF key = KeyColour(pictureDc);
    if (key == CLR_INVALID) {
        // A sample point off the picture names no colour; as a background colour it would
        // read as white and make white pixels transparent. No key: an all-black mask.
        ::BitBlt(maskDc, 0, 0, GetWidth(), GetHeight(), nullptr, 0, 0, BLACKNESS);
    } else {
        ::SetBkColor(pictureDc, key);
        // Colour to monochrome: the picture DC's background colour becomes 1, all else 0.
        ::BitBlt(maskDc, 0, 0, GetWidth(), GetHeight(), pictureDc, 0, 0, SRCCOPY);
    }
    ::SelectObject(maskDc, keptMaskDcBitmap);
    ::SelectObject(pictureDc, keptPictureDcBitmap);
    ::DeleteDC(maskDc);
    ::DeleteDC(pictureDc);
}

COLORREF CMaskedBitmap::KeyColour(HDC pictureDc) const {
    return sampleX >= 0 ? ::GetPixel(pictureDc, sampleX, sampleY) : transparentColor;
}

void CMaskedBitmap::ReleaseMask() {
    if (mask != nullptr) {
        ::DeleteObject(mask);
        mask = nullptr;
    }
}

void CMaskedBitmap::DrawTransparent(HDC targetDc, int x, int y) {
    if (m_hObject == nullptr) {
        return;
    }
    if (::GetDeviceCaps(targetDc, TECHNOLOGY) != DT_RASDISPLAY) {
        // A metafile or a printer has no pixels to read back: the output gets the picture and
        // its key colour and records or draws the transparency itself.
        DrawOnOutput(targetDc, x, y, GetWidth(), GetHeight());
        return;
    }
    if (mask == nullptr) {
        CreateMask(targetDc);
    }
    // A picture larger than any bitmap the drawing layer makes gets no mask and no work
    // bitmap; the blits would then run on a DC's 1 x 1 default bitmap and leave a stray
    // pixel. Nothing is drawn instead.
    if (mask == nullptr) {
        return;
    }
    const int width = GetWidth();
    const int height = GetHeight();

    HDC workDc = ::CreateCompatibleDC(targetDc);
    const UINT planes = static_cast<UINT>(::GetDeviceCaps(targetDc, PLANES)) & 0xFF;
    const UINT bitsPerPixel = static_cast<UINT>(::GetDeviceCaps(targetDc, BITSPIXEL)) & 0xFF;
    HBITMAP work = ::CreateBitmap(width, height, planes, bitsPerPixel, nullptr);
    if (work == nullptr) {
        ::DeleteDC(workDc);
        return;
    }
    HGDIOBJ keptWorkDcBitmap = ::SelectObject(workDc, work);
    ::BitBlt(workDc, 0, 0, width, height, targetDc, x, y, SRCCOPY);

    HDC pictureDc = ::CreateCompatibleDC(targetDc);
    HDC maskDc = ::CreateCompatibleDC(targetDc);
    HGDIOBJ keptPictureDcBitmap = ::SelectObject(pictureDc, m_hObject);
    HGDIOBJ keptMaskDcBitmap = ::SelectObject(maskDc, mask);

    // The mask expands to the work DC's colours: 1 to its background (white, all bits set),
    // 0 to its text colour (black, a new DC's default). So work ends as target ^ picture ^
    // picture = target where the picture has the key colour, and 0 ^ picture elsewhere.
    ::SetBkColor(workDc, RGB(255, 255, 255));
    ::BitBlt(workDc, 0, 0, width, height, pictureDc, 0, 0, SRCINVERT);
    ::BitBlt(workDc, 0, 0, width, height, maskDc, 0, 0, SRCAND);
    ::BitBlt(workDc, 0, 0, width, height, pictureDc, 0, 0, SRCINVERT);
    // The target is written once, by this copy.
    ::BitBlt(targetDc, x, y, width, height, workDc, 0, 0, SRCCOPY);

    ::SelectObject(workDc, keptWorkDcBitmap);
    ::SelectObject(pictureDc, keptPictureDcBitmap);
    ::SelectObject(maskDc, keptMaskDcBitmap);
    ::DeleteObject(work);
    ::DeleteDC(workDc);
    ::DeleteDC(pictureDc);
    ::DeleteDC(maskDc);
}

void CMaskedBitmap::DrawOnOutput(HDC targetDc, int x, int y, int width, int height) {
    HDC pictureDc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ keptPictureDcBitmap = ::SelectObject(pictureDc, m_hObject);
    // CLR_INVALID (a sample point off the picture) draws it opaque.
    const COLORREF key = KeyColour(pictureDc);
    ::TransparentBlt(targetDc, x, y, width, height, pictureDc, 0, 0, GetWidth(), GetHeight(), key);
    ::SelectObject(pictureDc, keptPictureDcBitmap);
    ::DeleteDC(pictureDc);
}

void CMaskedBitmap::Draw(CDC* dc, int x, int y) {
    DrawTransparent(dc != nullptr ? dc->m_hDC : nullptr, x, y);
}

void CMaskedBitmap::DrawSized(CDC* dc, int x, int y, int width, int height) {
    HDC target = dc != nullptr ? dc->m_hDC : nullptr;
    if (m_hObject == nullptr || target == nullptr) {
        return;
    }
    if (::GetDeviceCaps(target, TECHNOLOGY) == DT_RASDISPLAY ||
        (width == GetWidth() && height == GetHeight())) {
        DrawTransparent(target, x, y);
        return;
    }
    DrawOnOutput(target, x, y, width, height);
}

void CMaskedBitmap::InvalidateMask() {
    ReleaseMask();
    cachedWidth = 0;
    cachedHeight = 0;
}

void CMaskedBitmap::SetPicture(const PixelSurface& picture) {
    DeleteObject();
    InvalidateMask();
    if (picture.width <= 0 || picture.height <= 0) {
        return;
    }
    auto copy = std::make_shared<PixelSurface>(picture);
    copy->bitsPerPixel = 32;
    AdoptNew(::CreateBitmapOnSurface(std::move(copy)));
}

bool CMaskedBitmap::LoadPicture(const std::string& pngPath, std::string& error) {
    error.clear();
    PixelSurface picture;
    if (!ReadPng(pngPath, picture, error)) {
        return false;
    }
    // ReadPng takes only what a bitmap can hold, so the mask and work bitmap of a drawing (of
    // the picture's size) can be made too; a picture that is loaded is also drawn.
    SetPicture(picture);
    if (m_hObject == nullptr) {
        error = "cannot use " + QuotedPath(pngPath) + ": no bitmap could be made of it";
        return false;
    }
    return true;
}
