// Text output and measuring on device contexts, through the font engine.
#include "platform/gdi/DcApi.h"

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/DeviceOutput.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiHandleTable.h"

#include <string_view>

namespace {

// Longer strings are refused: no text of a window or a page comes near it.
constexpr int kMaxTextLength = 1 << 20;

// Null text is accepted only with length 0. Negative lengths must be stopped here, because the
// callers cast the length to size_t, where -1 would become a huge size.
bool ValidText(const char* text, int length) {
    return length >= 0 && length <= kMaxTextLength && (text != nullptr || length == 0);
}

} // namespace

// The first call fills font.loaded and later calls return it, so a change to font.log after that
// has no effect on the glyphs used.
const LoadedFont& LoadedFontOf(FontData& font) {
    if (font.loaded == nullptr) {
        FontRequest request;
        request.faceName = font.log.lfFaceName;
        request.height = font.log.lfHeight;
        request.width = font.log.lfWidth;
        // FW_DONTCARE is replaced so that the request names a definite weight.
        request.weight = font.log.lfWeight == FW_DONTCARE ? FW_NORMAL : font.log.lfWeight;
        request.italic = font.log.lfItalic != 0;
        request.underline = font.log.lfUnderline != 0;
        request.strikeOut = font.log.lfStrikeOut != 0;
        font.loaded = LoadFont(request);
    }
    return *font.loaded;
}

BOOL TextOutA(HDC handle, int x, int y, const char* text, int length) {
    if (!ValidText(text, length)) {
        return FALSE;
    }
    const std::string_view utf8(text != nullptr ? text : "", static_cast<std::size_t>(length));
    DcData* dc = DcForCall(handle, "TextOut", {x, y}, nullptr, utf8);
    if (dc == nullptr) {
        return FALSE;
    }
    dc->output->TextOut(*dc, x, y, utf8);
    return TRUE;
}

// A measurement is not logged. It needs a font in the DC, and on failure *size is left as it was.
BOOL GetTextExtentPoint32A(HDC handle, const char* text, int length, SIZE* size) {
    DcData* dc = FindDc(handle);
    if (dc == nullptr || size == nullptr || !ValidText(text, length) || !dc->attrs.font) {
        return FALSE;
    }
    const LoadedFont& font = LoadedFontOf(*dc->attrs.font);
    const std::string_view utf8(text != nullptr ? text : "", static_cast<std::size_t>(length));
    size->cx = MeasureAdvance(font, utf8);
    // The height comes from the font and not from the text, so an empty string still measures one
    // cell high.
    size->cy = font.Metrics().cellHeight;
    return TRUE;
}
