/*
 * Turns recorded DC calls into single lines of text. DescribeGdiObject looks at the handle table
 * as it is now, while FormatDcCall uses the description stored in the entry, so deleting an object
 * later does not change the line of an earlier call. SetDcCallLog just stores the caller's vector
 * pointer in the DC.
 */
#include "platform/gdi/DcCallLog.h"

#include "platform/gdi/DcData.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiObjectData.h"

#include <cstdio>
#include <string_view>

namespace {

std::string Hex(COLORREF color) {
    // Six hex digits and the terminating zero fit in the buffer because the mask removes the top
    // byte.
    char text[8];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(color & 0xFFFFFF));
    return text;
}

} // namespace

std::string DescribeGdiObject(HGDIOBJ object) {
    if (object == nullptr) {
        return "null";
    }
    GdiKind kind;
    // The kind found here is passed to the typed lookups below, which is why they dereference the
    // result without a null check.
    if (!GdiKindOf(object, &kind)) {
        return "stale";
    }
    switch (kind) {
    case GdiKind::Pen: {
        const LOGPEN& log = FindGdiData<PenData>(object, kind)->log;
        return "pen " + std::to_string(log.lopnStyle) + " " + std::to_string(log.lopnWidth.x) +
               " " + Hex(log.lopnColor);
    }
    case GdiKind::Brush: {
        const LOGBRUSH& log = FindGdiData<BrushData>(object, kind)->log;
        // A null brush is described without a colour, as it paints nothing.
        return log.lbStyle == BS_NULL ? std::string("brush null") : "brush " + Hex(log.lbColor);
    }
    case GdiKind::Font: {
        const LOGFONTA& log = FindGdiData<FontData>(object, kind)->log;
        return "font " + std::to_string(log.lfHeight) + " " + log.lfFaceName;
    }
    case GdiKind::Bitmap: {
        const PixelSurface& s = *FindGdiData<BitmapData>(object, kind)->surface;
        return "bitmap " + std::to_string(s.width) + "x" + std::to_string(s.height);
    }
    case GdiKind::Region: {
        const RECT& r = FindGdiData<RegionData>(object, kind)->rect;
        return "region " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
               std::to_string(r.right) + " " + std::to_string(r.bottom);
    }
    case GdiKind::Dc:
        return "dc";
    }
    return "?";
}

std::string FormatDcCall(const DcCall& call) {
    // Appended piece by piece: GCC 12 at -O2 and above warns (-Wrestrict) about a
    // `const char* + std::string&&` here that cannot overlap.
    std::string text = call.op;
    for (long long arg : call.args) {
        text += ' ';
        text += std::to_string(arg);
    }
    // The two select calls show a missing object as "null" because selecting nothing has a meaning
    // there, such as removing the clip. Other calls with a null object, like a BitBlt without a
    // source, add nothing.
    if (call.object != nullptr || call.op == "SelectObject" || call.op == "SelectClipRgn") {
        text += ' ';
        text += call.objectText.empty() ? std::string_view("null") : call.objectText;
    }
    // An empty string is left out together with its quotes.
    if (!call.text.empty()) {
        text += " \"";
        text += call.text;
        text += '"';
    }
    return text;
}

std::vector<std::string> FormatDcCalls(const std::vector<DcCall>& calls) {
    std::vector<std::string> lines;
    lines.reserve(calls.size());
    for (const DcCall& call : calls) {
        lines.push_back(FormatDcCall(call));
    }
    return lines;
}

void SetDcCallLog(HDC dc, std::vector<DcCall>* log) {
    // A stale handle is ignored, and a null log switches recording off.
    if (DcData* data = FindDc(dc)) {
        data->log = log;
    }
}
