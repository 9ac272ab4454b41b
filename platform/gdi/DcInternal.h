// Helpers shared by the HDC calls; internal to platform/gdi.
#pragma once

#include "platform/gdi/DcData.h"
#include "platform/gdi/DeviceOutput.h"
#include "platform/gdi/GdiHandleTable.h"

#include <initializer_list>
#include <string_view>
#include <vector>

// The DC behind a handle, null when stale. Logs the call first when the DC has a log, and
// offers it to an output that records calls.
DcData* DcForCallArgs(HDC dc, const char* op, std::vector<long long> args, HGDIOBJ object = nullptr,
                      std::string_view text = {});
// The same for a few arguments. Inline: drawing calls come by the thousand per frame, and the
// argument list is built only for a log.
// True when a call on the DC is logged or offered to its output.
inline bool TakesCalls(const DcData& dc) {
    return dc.log != nullptr || (dc.output && dc.output->WantsCalls());
}
inline DcData* DcForCall(HDC handle, const char* op, std::initializer_list<long long> args = {},
                         HGDIOBJ object = nullptr, std::string_view text = {}) {
    DcData* dc = FindDc(handle);
    if (dc == nullptr || !TakesCalls(*dc)) {
        return dc;
    }
    return DcForCallArgs(handle, op, std::vector<long long>(args), object, text);
}
// The same for a long argument list (a path's points), which makeArgs() builds only when a
// log or an output takes it.
template <typename MakeArgs>
DcData* DcForCallBuilt(HDC handle, const char* op, MakeArgs&& makeArgs) {
    DcData* dc = FindDc(handle);
    if (dc == nullptr || !TakesCalls(*dc)) {
        return dc;
    }
    return DcForCallArgs(handle, op, makeArgs());
}
// A new DC of the given kind with the state of a fresh DC; null when the table is full.
HDC NewDc(DcKind kind, DcData** data);

class LoadedFont;
struct FontData;
// The glyphs of a logical font, looked up on first use and kept with the font's data.
const LoadedFont& LoadedFontOf(FontData& font);
