// The metafile output and the metafile calls. Record layouts and function numbers are those of
// the published Windows Metafile Format; every value is little-endian.
#include "platform/gdi/MetaFile.h"

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/DcMapping.h"
#include "platform/gdi/FileBytes.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiObjectData.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/MetafileOutput.h"
#include "platform/gdi/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace {

enum : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_PATBLT = 0x061D,
    META_STRETCHDIB = 0x0F43,
};

constexpr std::uint16_t DIB_RGB_COLORS = 0;
// A record of more words than this is refused (its picture is dropped): the size field holds
// 32 bits, but no reader wants a record of gigabytes.
constexpr std::size_t kMaxRecordWords = std::size_t{1} << 26;

// Marks a slot held by an object of the output's own (no handle is this small).
const HGDIOBJ kTemporaryObject = reinterpret_cast<HGDIOBJ>(std::uintptr_t{1});

constexpr long long kMin16 = -32768;
constexpr long long kMax16 = 32767;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and
// throw the point to the other side of the picture.
std::int16_t Clamp16(long long value) {
    return static_cast<std::int16_t>(std::clamp(value, kMin16, kMax16));
}

// The constructor enters an output here and the destructor takes it out, so that ForgetInMetafiles
// can reach the open recordings. The list keeps plain addresses: an output must stay where it was
// constructed.
std::vector<MetafileOutput*>& LiveOutputs() {
    static std::vector<MetafileOutput*> outputs;
    return outputs;
}

// Closed metafiles by handle value; handles count up and are never reused.
struct MetafileStore {
    std::map<std::uintptr_t, std::vector<std::uint8_t>> bytes;
    // Starts at 1 because a handle of 0 is the null that means failure.
    std::uintptr_t next = 1;
};
MetafileStore& Store() {
    static MetafileStore store;
    return store;
}

const std::vector<std::uint8_t>* BytesOf(HMETAFILE metafile) {
    auto& all = Store().bytes;
    const auto found = all.find(reinterpret_cast<std::uintptr_t>(metafile));
    return found != all.end() ? &found->second : nullptr;
}

// UTF-8 to code page 1252, the 8-bit set that metafile readers assume for a font of the
// default character set.
std::string ToCodePage1252(std::string_view utf8) {
    // 0x80 ... 0x9F of the code page: the characters that differ from Latin-1.
    static constexpr char32_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // One byte comes out for each decoded character. U+0041 and U+00E9 keep their value, U+2019 is
    // found at index 18 and becomes 0x92, U+0100 has no place in the set and becomes '?'.
    std::string out;
    for (char32_t c : DecodeUtf8(utf8)) {
        char byte = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte = static_cast<char>(c);
        } else {
            for (int i = 0; i < 32; ++i) {
                if (kHigh[i] != 0 && kHigh[i] == c) {
                    byte = static_cast<char>(0x80 + i);
                }
            }
        }
        out.push_back(byte);
    }
    return out;
}

// Cuts the segment a-b to the 16-bit box (Liang-Barsky); false when nothing of it is inside.
bool CutTo16Bits(POINT a, POINT b, POINT* from, POINT* to) {
    // The segment is a + t * (b - a) with t from 0 to 1, and each side of the box can narrow that
    // range. From (0, 0) to (65534, 0) the right side gives t = 32767 / 65534 = 0.5, so the end
    // becomes (32767, 0). An end already inside comes back exactly as given, which Polyline relies
    // on to tell a cut end from a whole one.
    const double x0 = a.x, y0 = a.y, dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - kMin16, kMax16 - x0, y0 - kMin16, kMax16 - y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is outside along its whole length, or the
        // side has no say. Dividing by this zero would give infinity or NaN.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters across this side, which raises the start; a positive
        // one means it leaves, which lowers the end. Once the start passes the end, the segment
        // misses the box.
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    auto at = [&](double t) {
        return POINT{Clamp16(std::llround(x0 + t * dx)), Clamp16(std::llround(y0 + t * dy))};
    };
    *from = t0 == 0.0 ? a : at(t0);
    *to = t1 == 1.0 ? b : at(t1);
    return true;
}

bool Fits16(POINT p) {
    return p.x >= kMin16 && p.x <= kMax16 && p.y >= kMin16 && p.y <= kMax16;
}

bool Same(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

// ---- Records ------------------------------------------------------------------------------

void MetafileOutput::Record::Word(long long value) {
    // Negative values are stored as two's complement, -1 as 0xFFFF. A value that needs more than
    // 16 signed bits, such as a colour, must go through Long or it is clamped.
    words.push_back(static_cast<std::uint16_t>(Clamp16(value)));
}

void MetafileOutput::Record::Long(std::uint32_t value) {
    words.push_back(static_cast<std::uint16_t>(value & 0xFFFF));
    words.push_back(static_cast<std::uint16_t>(value >> 16));
}

// Packs the bytes in pairs, the first one low, so that they keep their order in the file; an odd
// last byte is filled up with zero. The text "abc" becomes 0x6261, 0x0063.
void MetafileOutput::Record::Bytes(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; i += 2) {
        const std::uint16_t high = i + 1 < size ? data[i + 1] : 0;
        words.push_back(static_cast<std::uint16_t>(data[i] | (high << 8)));
    }
}

MetafileOutput::MetafileOutput(const char* filePath)
    : DeviceOutput(true), path(filePath != nullptr ? filePath : "") {
    LiveOutputs().push_back(this);
}

MetafileOutput::~MetafileOutput() {
    auto& live = LiveOutputs();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// A record's size counts words and includes its own three-word header (size low, size high,
// function), so two parameters make 5. An oversized record is dropped before anything is appended,
// which keeps the stream readable.
void MetafileOutput::Emit(std::uint16_t function, const Record& record) {
    const std::size_t size = record.words.size() + 3;
    if (size > kMaxRecordWords) {
        return;
    }
    records.push_back(static_cast<std::uint16_t>(size & 0xFFFF));
    records.push_back(static_cast<std::uint16_t>(size >> 16));
    records.push_back(function);
    records.insert(records.end(), record.words.begin(), record.words.end());
    largestRecord = std::max<std::uint32_t>(largestRecord, static_cast<std::uint32_t>(size));
}

void MetafileOutput::Emit(std::uint16_t function, std::initializer_list<long long> words) {
    Record record;
    for (long long word : words) {
        record.Word(word);
    }
    Emit(function, record);
}

// Puts a nine-word header before the records so far and the closing record after them, and leaves
// the output unchanged. A recording without records makes 9 + 0 + 3 = 12 words, 24 bytes.
std::vector<std::uint8_t> MetafileOutput::Bytes() const {
    std::vector<std::uint16_t> words;
    const std::uint32_t total = static_cast<std::uint32_t>(9 + records.size() + 3);
    words.push_back(1);      // memory metafile
    words.push_back(9);      // header words
    words.push_back(0x0300); // format version
    words.push_back(static_cast<std::uint16_t>(total & 0xFFFF));
    words.push_back(static_cast<std::uint16_t>(total >> 16));
    // Freed slots stay in the vector, so its size is the largest number of objects held at once,
    // which is what a reader has to make room for.
    words.push_back(static_cast<std::uint16_t>(std::max<std::size_t>(slots.size(), 0)));
    words.push_back(static_cast<std::uint16_t>(largestRecord & 0xFFFF));
    words.push_back(static_cast<std::uint16_t>(largestRecord >> 16));
    words.push_back(0); // no members
    words.insert(words.end(), records.begin(), records.end());
    words.insert(words.end(), {3, 0, META_EOF});
    std::vector<std::uint8_t> bytes(words.size() * 2);
    for (std::size_t i = 0; i < words.size(); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    return bytes;
}

// ---- The object table ---------------------------------------------------------------------

int MetafileOutput::ClaimSlot(HGDIOBJ holder) {
    // Create records carry no slot number: a reader puts the new object into its lowest free slot.
    // Taking the lowest here keeps both tables alike, provided the create record follows before
    // another slot is claimed. With slots 0 and 2 held, the next object gets 1.
    const auto free = std::find(slots.begin(), slots.end(), nullptr);
    const int slot = static_cast<int>(free - slots.begin());
    if (slot > 0xFFFE) {
        return -1;
    }
    if (free == slots.end()) {
        slots.push_back(holder);
    } else {
        *free = holder;
    }
    return slot;
}

// Gives the object's slot and, on first use, writes its create record, so a call can add to the
// recording. The answer is -1 for a dead handle, a kind that cannot be recorded, or a full table.
int MetafileOutput::SlotOf(HGDIOBJ object) {
    if (const auto found = slotOf.find(object); found != slotOf.end()) {
        return found->second;
    }
    GdiKind kind;
    if (!GdiKindOf(object, &kind)) {
        return -1;
    }
    Record record;
    std::uint16_t function = 0;
    switch (kind) {
    case GdiKind::Pen: {
        const LOGPEN& log = FindGdiData<PenData>(object, kind)->log;
        record.Word(log.lopnStyle);
        record.Word(log.lopnWidth.x);
        record.Word(0);
        record.Long(log.lopnColor & 0xFFFFFF);
        function = META_CREATEPENINDIRECT;
        break;
    }
    case GdiKind::Brush: {
        const LOGBRUSH& log = FindGdiData<BrushData>(object, kind)->log;
        record.Word(log.lbStyle);
        record.Long(log.lbColor & 0xFFFFFF);
        record.Word(0); // hatch
        function = META_CREATEBRUSHINDIRECT;
        break;
    }
    case GdiKind::Font: {
        const LOGFONTA& log = FindGdiData<FontData>(object, kind)->log;
        for (long long value :
             {log.lfHeight, log.lfWidth, log.lfEscapement, log.lfOrientation, log.lfWeight}) {
            record.Word(value);
        }
        // The text is written in code page 1252, which is what the ANSI set names.
        const BYTE charSet = log.lfCharSet == DEFAULT_CHARSET ? BYTE(ANSI_CHARSET) : log.lfCharSet;
        const std::uint8_t flags[8] = {log.lfItalic,  log.lfUnderline,     log.lfStrikeOut,
                                       charSet,       log.lfOutPrecision,  log.lfClipPrecision,
                                       log.lfQuality, log.lfPitchAndFamily};
        record.Bytes(flags, sizeof flags);
        // Leaves at most 31 bytes and the terminator. The cut comes after the conversion, where
        // one byte is one character, so no character is split.
        std::string face = ToCodePage1252(log.lfFaceName);
        face.resize(std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
        face.push_back('\0');
        record.Bytes(reinterpret_cast<const std::uint8_t*>(face.data()), face.size());
        function = META_CREATEFONTINDIRECT;
        break;
    }
    default:
        return -1; // bitmaps, regions and DCs have no place in the table
    }
    // The slot is claimed before the record is written: with a full table nothing is emitted, and
    // no reader gets an object that `slots` does not know.
    const int slot = ClaimSlot(object);
    if (slot < 0) {
        return -1;
    }
    slotOf[object] = slot;
    Emit(function, record);
    return slot;
}

// Frees the slot on both sides: the record makes the reader drop its object, and the null lets
// ClaimSlot hand the number out again. The mapping goes too, or a later SlotOf could answer with a
// slot that holds another object.
void MetafileOutput::Forget(HGDIOBJ object) {
    const auto found = slotOf.find(object);
    if (found == slotOf.end()) {
        return;
    }
    Emit(META_DELETEOBJECT, {found->second});
    slots[static_cast<std::size_t>(found->second)] = nullptr;
    slotOf.erase(found);
}

void ForgetInMetafiles(HGDIOBJ object) {
    for (MetafileOutput* output : LiveOutputs()) {
        output->Forget(object);
    }
}

// ---- State calls --------------------------------------------------------------------------

DeviceCaps MetafileOutput::Caps(const DcData& dc) const {
    DeviceCaps caps = DeviceOutput::Caps(dc);
    caps.technology = DT_METAFILE;
    return caps;
}

// Writes a move just when the reader's current position is unknown or elsewhere, so a chain of
// connected lines needs one at most. `position` follows the reader and not the DC: the two differ
// after a line was cut.
void MetafileOutput::MoveRecorded(POINT at) {
    if (!positionKnown || !Same(position, at)) {
        Emit(META_MOVETO, {at.y, at.x});
    }
    positionKnown = true;
    position = at;
}

void MetafileOutput::OnCall(DcData& dc, const DcCall& call) {
    const std::string& op = call.op;
    const auto arg = [&](std::size_t i) { return i < call.args.size() ? call.args[i] : 0LL; };
    if (op == "SelectObject") {
        const int slot = SlotOf(call.object);
        if (slot >= 0) {
            Emit(META_SELECTOBJECT, {slot});
            GdiKind kind;
            if (GdiKindOf(call.object, &kind) && kind == GdiKind::Brush) {
                hollowBrush = false; // the reader's brush is the DC's new one
            }
        }
    } else if (op == "SaveDC") {
        RestoreBrush(dc); // so that every saved state holds the DC's own brush
        Emit(META_SAVEDC, {});
    } else if (op == "RestoreDC") {
        // Saved states hold the DC's own brush, so the null brush must be undone before the reader
        // goes back to one. A selection written after the restore record would override the brush
        // that came back.
        RestoreBrush(dc);
        Emit(META_RESTOREDC, {arg(0)});
        positionKnown = false; // the reader's position comes back with the state
    } else if (op == "MoveTo") {
        const POINT at{static_cast<LONG>(arg(0)), static_cast<LONG>(arg(1))};
        if (Fits16(at)) {
            MoveRecorded(at);
        } else {
            positionKnown = false; // the next line that reaches the box moves there first
        }
    } else if (op == "SetTextColor" || op == "SetBkColor") {
        // Colours need 32 bits: through the list form of Emit, 0x00FF8040 would be clamped to
        // 32767. The mask clears the top byte, which is no part of the colour.
        Record record;
        record.Long(static_cast<std::uint32_t>(arg(0)) & 0xFFFFFF);
        Emit(op == "SetTextColor" ? META_SETTEXTCOLOR : META_SETBKCOLOR, record);
    } else if (op == "SetBkMode") {
        Emit(META_SETBKMODE, {arg(0), 0});
    } else if (op == "SetROP2") {
        Emit(META_SETROP2, {arg(0), 0});
    } else if (op == "SetPolyFillMode") {
        Emit(META_SETPOLYFILLMODE, {arg(0), 0});
    } else if (op == "SetMapMode") {
        Emit(META_SETMAPMODE, {arg(0)});
    } else if (op == "SetWindowOrg" || op == "SetWindowExt" || op == "SetViewportOrg" ||
               op == "SetViewportExt") {
        const std::uint16_t function = op == "SetWindowOrg"     ? META_SETWINDOWORG
                                       : op == "SetWindowExt"   ? META_SETWINDOWEXT
                                       : op == "SetViewportOrg" ? META_SETVIEWPORTORG
                                                                : META_SETVIEWPORTEXT;
        // Parameters run backwards in the file: y before x here, and bottom, right, top, left for
        // the clip rectangle below.
        Emit(function, {arg(1), arg(0)});
    } else if (op == "IntersectClipRect") {
        Emit(META_INTERSECTCLIPRECT, {arg(3), arg(2), arg(1), arg(0)});
    }
}

// ---- Drawing ------------------------------------------------------------------------------

void MetafileOutput::Extend(long long left, long long top, long long right, long long bottom) {
    // The first area is taken as it is; merging it with the starting values could pull in a point
    // that was never drawn.
    if (!drawnAny) {
        drawnAny = true;
        drawnLeft = left;
        drawnTop = top;
        drawnRight = right;
        drawnBottom = bottom;
        return;
    }
    drawnLeft = std::min(drawnLeft, left);
    drawnTop = std::min(drawnTop, top);
    drawnRight = std::max(drawnRight, right);
    drawnBottom = std::max(drawnBottom, bottom);
}

void MetafileOutput::ExtendStroked(const DcData& dc, const POINT* points, int count) {
    if (count < 1 || !dc.attrs.pen || dc.attrs.pen->log.lopnStyle == PS_NULL) {
        return;
    }
    // Half the pen width, rounded up, with a width of 0 counting as 1: widths 0, 1 and 2 give 1,
    // width 3 gives 2.
    const long long half = (std::max<long long>(1, dc.attrs.pen->log.lopnWidth.x) + 1) / 2;
    for (int i = 0; i < count; ++i) {
        Extend(points[i].x - half, points[i].y - half, points[i].x + half, points[i].y + half);
    }
}

bool MetafileOutput::DrawnBounds(RECT* bounds) const {
    if (!drawnAny) {
        return false;
    }
    *bounds =
        RECT{Clamp16(drawnLeft), Clamp16(drawnTop), Clamp16(drawnRight), Clamp16(drawnBottom)};
    return true;
}

void MetafileOutput::LineTo(DcData& dc, POINT to) {
    const POINT ends[2] = {dc.attrs.position, to};
    ExtendStroked(dc, ends, 2);
    POINT from, end;
    if (!CutTo16Bits(dc.attrs.position, to, &from, &end)) {
        positionKnown = false;
        return;
    }
    MoveRecorded(from);
    Emit(META_LINETO, {end.y, end.x});
    // This is the cut end and not `to`: when a line has left the box, the next one starts
    // elsewhere and MoveRecorded sees the difference.
    position = end;
}

// Puts the null brush into the reader without touching the DC and notes that in hollowBrush. It
// stays until the DC's own brush is selected again, so a row of outlines costs one selection.
// False means that the table had no slot for it.
bool MetafileOutput::SelectHollowBrush(const DcData& dc) {
    if (hollowBrush || (dc.attrs.brush && dc.attrs.brush->log.lbStyle == BS_NULL)) {
        return true;
    }
    const int slot = SlotOf(GetStockObject(NULL_BRUSH));
    if (slot < 0) {
        return false;
    }
    Emit(META_SELECTOBJECT, {slot});
    hollowBrush = true;
    return true;
}

// Has to run before a record that fills, saves the state or ends the recording; otherwise the
// reader would go on with the null brush where the DC has its own.
void MetafileOutput::RestoreBrush(const DcData& dc) {
    if (!hollowBrush) {
        return;
    }
    if (const int slot = SlotOf(dc.attrs.brushHandle); slot >= 0) {
        Emit(META_SELECTOBJECT, {slot});
    }
    hollowBrush = false;
}

void MetafileOutput::EndRecording(const DcData& dc) {
    RestoreBrush(dc);
}

namespace {

// True when every point lies on one straight line: the area a reader would fill is empty.
bool OnOneLine(const std::vector<POINT>& run) {
    // Needs at least one point. The first point that differs from the start fixes the direction;
    // if none does, the run is a single spot.
    const POINT o = run.front();
    const auto away = std::find_if(run.begin(), run.end(), [&](POINT p) { return !Same(p, o); });
    if (away == run.end()) {
        return true;
    }
    const long long dx = away->x - o.x, dy = away->y - o.y;
    // Cross products compare directions without a division: (0, 0), (2, 1), (4, 2) gives 2 * 2 ==
    // 1 * 4. Two differences of 16-bit values can multiply to more than 32 bits, hence long long.
    return std::all_of(run.begin(), run.end(), [&](POINT p) {
        return dx * (static_cast<long long>(p.y) - o.y) == dy * (static_cast<long long>(p.x) - o.x);
    });
}

} // namespace

// libwmf's SVG writer gives a Polyline record no "fill:none", so that SVG viewers fill the
// area it encloses (a circle becomes a disc). A closed run is therefore a Polygon under the
// null brush, the same outline for every reader; an open one stays a Polyline where it
// encloses nothing (all on one line) and is otherwise the chain of LineTo records it draws as.
void MetafileOutput::RecordRun(const DcData& dc, const std::vector<POINT>& run) {
    // Here x comes before y, unlike in the move and line records. Neither Polygon nor Polyline
    // moves the reader's current position, so `position` is left alone.
    const auto emitPoints = [&](std::uint16_t function, std::size_t count) {
        Record record;
        record.Word(static_cast<long long>(count));
        for (std::size_t i = 0; i < count; ++i) {
            record.Word(run[i].x);
            record.Word(run[i].y);
        }
        Emit(function, record);
    };
    // Four points are the least that enclose an area: A, B, C, A is written as a polygon of three.
    // A, B, A has three and falls to the straight-line case. If the null brush cannot be had, a
    // closed run goes on to the cases below.
    if (run.size() >= 4 && Same(run.front(), run.back()) && SelectHollowBrush(dc)) {
        emitPoints(META_POLYGON, run.size() - 1); // a polygon closes on its first point
        return;
    }
    if (OnOneLine(run)) {
        emitPoints(META_POLYLINE, run.size());
        return;
    }
    // LineTo records do move the reader, so the chain starts from a known point and its last point
    // is remembered.
    MoveRecorded(run.front());
    for (std::size_t i = 1; i < run.size(); ++i) {
        Emit(META_LINETO, {run[i].y, run[i].x});
    }
    position = run.back();
}

void MetafileOutput::Polyline(DcData& dc, const POINT* points, int count) {
    ExtendStroked(dc, points, count);
    // Each run of segments that stays inside the 16-bit box is recorded on its own.
    std::vector<POINT> run;
    const auto flush = [&] {
        if (run.size() >= 2) {
            RecordRun(dc, run);
        }
        run.clear();
    };
    // For (0, 0), (40000, 0), (0, 10) the first segment is cut at (32767, 0) and ends a run; the
    // second comes back in at (32767, 2) and starts another.
    for (int i = 0; i + 1 < count; ++i) {
        POINT from, to;
        if (!CutTo16Bits(points[i], points[i + 1], &from, &to)) {
            flush();
            continue;
        }
        // A new run begins when the path comes in at another point or the run reaches 32767
        // points, the largest count Word can write. The last point of a full run also opens the
        // next one, so the line has no gap.
        if (run.empty() || !Same(run.back(), from) || run.size() >= 0x7FFF) {
            flush();
            run.push_back(from);
        }
        run.push_back(to);
        if (!Same(to, points[i + 1])) {
            flush();
        }
    }
    flush();
}

void MetafileOutput::PolyPolygon(DcData& dc, const POINT* points, const int* counts, int polygons) {
    RestoreBrush(dc);
    long long total = 0;
    for (int i = 0; i < polygons; ++i) {
        total += counts[i];
    }
    // Refused before the calls of Extend, so the bounds do not grow by a figure that is not in the
    // file.
    if (polygons > 0x7FFF || total > 0x7FFF * 2) {
        return; // more than the record's 16-bit counts can say
    }
    for (long long i = 0; i < total; ++i) {
        Extend(points[i].x, points[i].y, points[i].x, points[i].y);
    }
    ExtendStroked(dc, points, static_cast<int>(total));
    Record record;
    // Several polygons are written as their number, the point count of each, then the points in
    // one row. A single one has just its count and its points.
    if (polygons > 1) {
        record.Word(polygons);
        for (int i = 0; i < polygons; ++i) {
            record.Word(counts[i]);
        }
    } else {
        record.Word(counts[0]);
    }
    for (long long i = 0; i < total; ++i) {
        record.Word(points[i].x);
        record.Word(points[i].y);
    }
    Emit(polygons > 1 ? META_POLYPOLYGON : META_POLYGON, record);
}

void MetafileOutput::Rectangle(DcData& dc, RECT box) {
    RestoreBrush(dc);
    // Two opposite corners are enough: widening the box by half a pen at both covers the whole
    // outline.
    const POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    Extend(box.left, box.top, box.right, box.bottom);
    ExtendStroked(dc, corners, 2);
    Emit(META_RECTANGLE, {box.bottom, box.right, box.top, box.left});
}

void MetafileOutput::Ellipse(DcData& dc, RECT box) {
    RestoreBrush(dc);
    const POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    Extend(box.left, box.top, box.right, box.bottom);
    ExtendStroked(dc, corners, 2);
    Emit(META_ELLIPSE, {box.bottom, box.right, box.top, box.left});
}

void MetafileOutput::FillRect(DcData& dc, RECT rect, COLORREF color) {
    // A brush of the colour for the time of one Rectangle without outline (which leaves out
    // one more row and column than with one, hence the box one larger), then the DC's own pen
    // and brush again.
    Extend(rect.left, rect.top, rect.right, rect.bottom);
    const int nullPen = SlotOf(GetStockObject(NULL_PEN)); // may grow the table: first
    if (nullPen < 0) {
        return;
    }
    // Claimed after the null pen because slots must be taken in the order of the create records:
    // had this one come first, a new null pen would be created before the brush and land in the
    // brush's slot. The marker keeps the slot taken while the DC's pen and brush are looked up
    // below, which may claim slots of their own.
    const int slot = ClaimSlot(kTemporaryObject);
    if (slot < 0) {
        return;
    }
    Record brush;
    brush.Word(BS_SOLID);
    brush.Long(color & 0xFFFFFF);
    brush.Word(0);
    Emit(META_CREATEBRUSHINDIRECT, brush);
    Emit(META_SELECTOBJECT, {slot});
    Emit(META_SELECTOBJECT, {nullPen});
    // A 10 by 5 rectangle at the origin is written as 6, 11, 0, 0. Adding 1LL makes the sum 64
    // bits wide, so it cannot overflow before it is clamped.
    Emit(META_RECTANGLE, {rect.bottom + 1LL, rect.right + 1LL, rect.top, rect.left});
    // These selections come before the deletion, so that the reader is not told to delete a brush
    // it still has selected.
    for (HGDIOBJ own : {dc.attrs.penHandle, dc.attrs.brushHandle}) {
        if (const int ownSlot = SlotOf(own); ownSlot >= 0) {
            Emit(META_SELECTOBJECT, {ownSlot});
        }
    }
    Emit(META_DELETEOBJECT, {slot});
    slots[static_cast<std::size_t>(slot)] = nullptr;
    hollowBrush = false; // the DC's own brush is selected again
}

void MetafileOutput::DrawFocusRect(DcData& /*dc*/, RECT /*rect*/) {
    // An inversion for the screen only; a picture has no use for it.
}

void MetafileOutput::TextOut(DcData& dc, int x, int y, std::string_view utf8) {
    if (dc.attrs.font) {
        const int escapement = dc.attrs.font->log.lfEscapement;
        // The escapement can turn the cell, so the bounds take in the unit square at each corner.
        // floor also rounds down below zero, where a cast would go towards zero: -0.5 gives -1.
        for (const TextPoint& corner :
             TextCellCorners(LoadedFontOf(*dc.attrs.font), utf8, x, y, escapement)) {
            const auto px = static_cast<long long>(std::floor(corner.x));
            const auto py = static_cast<long long>(std::floor(corner.y));
            Extend(px, py, px + 1, py + 1);
        }
    }
    const std::string text = ToCodePage1252(utf8);
    if (text.size() > 0x7FFF) {
        return;
    }
    Record record;
    record.Word(static_cast<long long>(text.size()));
    record.Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    record.Word(y);
    record.Word(x);
    Emit(META_TEXTOUT, record);
}

COLORREF MetafileOutput::GetPixel(DcData& /*dc*/, int /*x*/, int /*y*/) {
    return CLR_INVALID; // a recording has no pixels to read
}

COLORREF MetafileOutput::SetPixel(DcData& /*dc*/, int x, int y, COLORREF color) {
    Extend(x, y, x + 1, y + 1);
    Record record;
    record.Long(color & 0xFFFFFF);
    record.Word(y);
    record.Word(x);
    Emit(META_SETPIXEL, record);
    return color & 0xFFFFFF;
}

// A block of pixels (from, in the picture) as a 24-bit bottom-up DIB at logical (x, y).
void MetafileOutput::Blit(int x, int y, SIZE size, const PixelSurface& pixels, RECT from,
                          DWORD rop) {
    const int width = from.right - from.left;
    const int height = from.bottom - from.top;
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and become 16. A
    // negative width gives a meaningless number here, but is turned away before the number is
    // used.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    if (width <= 0 || height <= 0 || rowBytes * height / 2 > kMaxRecordWords) {
        return;
    }
    Extend(x, y, static_cast<long long>(x) + size.cx, static_cast<long long>(y) + size.cy);
    Record record;
    // The file order is operation, colour use, source height, width, y, x, then target height,
    // width, y, x. The source offset is 0 because the DIB holds just the part cut out by `from`.
    record.Long(rop);
    record.Word(DIB_RGB_COLORS);
    for (long long value :
         {height, width, 0, 0, static_cast<int>(size.cy), static_cast<int>(size.cx), y, x}) {
        record.Word(value);
    }
    // A 40-byte header and the rows, zeroed first: header fields not set below stay 0, which means
    // no compression and no palette, and so do the padding bytes.
    std::vector<std::uint8_t> dib(40 + rowBytes * height, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            dib[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(width));
    // A positive height says that the lowest row comes first, so of 3 rows the picture's row 0 is
    // written last.
    put32(8, static_cast<std::uint32_t>(height));
    dib[12] = 1;  // planes
    dib[14] = 24; // bits per pixel
    put32(20, static_cast<std::uint32_t>(rowBytes * height));
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* in = pixels.Row(from.top + row) + from.left;
        std::uint8_t* out = dib.data() + 40 + rowBytes * (height - 1 - row);
        for (int col = 0; col < width; ++col) {
            const std::uint32_t c = in[col];
            out[3 * col] = static_cast<std::uint8_t>(c);           // blue
            out[3 * col + 1] = static_cast<std::uint8_t>(c >> 8);  // green
            out[3 * col + 2] = static_cast<std::uint8_t>(c >> 16); // red
        }
    }
    record.Bytes(dib.data(), dib.size());
    Emit(META_STRETCHDIB, record);
}

BOOL MetafileOutput::BitBlt(DcData& dest, int x, int y, int width, int height, DcData* source,
                            int sourceX, int sourceY, DWORD rop) {
    RestoreBrush(dest); // a raster operation may take in the brush's pattern
    if (source == nullptr) {
        Extend(x, y, static_cast<long long>(x) + width, static_cast<long long>(y) + height);
        Record record;
        record.Long(rop);
        for (long long value : {height, width, y, x}) {
            record.Word(value);
        }
        Emit(META_PATBLT, record);
        return TRUE;
    }
    const RasterTarget pixels = source->output->Raster(*source);
    if (pixels.surface == nullptr) {
        return FALSE; // nothing to copy from
    }
    // Source coordinates are logical units of the source DC, so its own mapping turns them into
    // pixels; the origin then shifts them into the surface.
    const DevicePoint at = LogicalToDevice(source->attrs, sourceX, sourceY);
    const long long left = std::max<long long>(at.x + pixels.originPx.x, 0);
    const long long top = std::max<long long>(at.y + pixels.originPx.y, 0);
    const long long right = std::min<long long>(left + width, pixels.surface->width);
    const long long bottom = std::min<long long>(top + height, pixels.surface->height);
    if (right <= left || bottom <= top) {
        return TRUE;
    }
    Blit(x, y, SIZE{LONG(right - left), LONG(bottom - top)}, *pixels.surface,
         RECT{LONG(left), LONG(top), LONG(right), LONG(bottom)}, rop);
    return TRUE;
}

BOOL MetafileOutput::TransparentBlt(DcData& /*dest*/, int x, int y, SIZE size,
                                    const PixelSurface& picture, RECT from, COLORREF key) {
    if (key == CLR_INVALID) {
        Blit(x, y, size, picture, from, SRCCOPY);
        return TRUE;
    }
    // Readers know no transparent copy; the classic three: the target becomes
    // target ^ picture, then is cut to the key pixels by the mask, then ^ picture again.
    PixelSurface mask(picture.width, picture.height, 32, 0);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // White where the picture shows the key, black elsewhere. The picture's top byte is masked
        // off so that it cannot spoil the comparison.
        mask.pixels[i] = (picture.pixels[i] & 0xFFFFFF) == PixelOf(key) ? 0xFFFFFF : 0;
    }
    // With target 0x0F and picture 0x33 the first step gives 0x3C. Under the key the mask keeps
    // that, and the last step brings back 0x0F; elsewhere the mask makes it 0 and the last step
    // leaves 0x33.
    Blit(x, y, size, picture, from, SRCINVERT);
    Blit(x, y, size, mask, from, SRCAND);
    Blit(x, y, size, picture, from, SRCINVERT);
    return TRUE;
}

// ---- The calls ----------------------------------------------------------------------------

HDC CreateMetaFileA(const char* path) {
    DcData* dc = nullptr;
    HDC handle = NewDc(DcKind::Other, &dc);
    if (handle != nullptr) {
        dc->output = std::make_unique<MetafileOutput>(path);
    }
    return handle;
}

// Ends the recording and gives a metafile handle in place of the DC. A handle that is no recording
// DC gives null and is not deleted.
HMETAFILE CloseMetaFile(HDC handle) {
    DcData* dc = FindDc(handle);
    auto* output = dc != nullptr ? dynamic_cast<MetafileOutput*>(dc->output.get()) : nullptr;
    if (output == nullptr) {
        return nullptr;
    }
    // The order matters: the brush is restored before the bytes are taken, and bytes and path are
    // copied before DeleteDC, because the output belongs to the DC and must not be used after it.
    output->EndRecording(*dc);
    std::vector<std::uint8_t> bytes = output->Bytes();
    const std::string path = output->Path();
    DeleteDC(handle);
    if (!path.empty()) {
        std::string error;
        // The DC has been given up by now, so a failed write ends the recording for good: the
        // answer is null and no metafile is kept.
        if (!WriteFileBytes(path, bytes.data(), bytes.size(), error)) {
            return nullptr;
        }
    }
    MetafileStore& store = Store();
    const std::uintptr_t id = store.next++;
    store.bytes.emplace(id, std::move(bytes));
    return reinterpret_cast<HMETAFILE>(id);
}

// Drops the bytes kept in memory; a file written by CloseMetaFile stays. FALSE for null, since no
// metafile has the number 0, and for a second deletion.
BOOL DeleteMetaFile(HMETAFILE metafile) {
    return Store().bytes.erase(reinterpret_cast<std::uintptr_t>(metafile)) != 0 ? TRUE : FALSE;
}

// Call with a null buffer to learn the size, then again with room for it. A buffer that is too
// small gets nothing, not even a part, and the answer is 0.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer) {
    const std::vector<std::uint8_t>* bytes = BytesOf(metafile);
    if (bytes == nullptr) {
        return 0;
    }
    const UINT needed = static_cast<UINT>(bytes->size());
    if (buffer == nullptr) {
        return needed;
    }
    if (size < needed) {
        return 0;
    }
    std::memcpy(buffer, bytes->data(), needed);
    return needed;
}

// Needs the open recording, so ask before CloseMetaFile.
BOOL GetMetaFileDrawnBounds(HDC handle, RECT* bounds) {
    DcData* dc = FindDc(handle);
    auto* output = dc != nullptr ? dynamic_cast<MetafileOutput*>(dc->output.get()) : nullptr;
    return output != nullptr && bounds != nullptr && output->DrawnBounds(bounds) ? TRUE : FALSE;
}

std::vector<std::uint8_t> PlaceableMetaFileBytes(HMETAFILE metafile, RECT bounds,
                                                 int unitsPerInch) {
    const std::vector<std::uint8_t>* bytes = BytesOf(metafile);
    const auto fits = [](LONG v) { return v >= kMin16 && v <= kMax16; };
    // The header has 16 bits for each of these numbers, and a clamped box would misplace the
    // picture, so what does not fit is refused with an empty result.
    if (bytes == nullptr || unitsPerInch < 1 || unitsPerInch > 0xFFFF || !fits(bounds.left) ||
        !fits(bounds.top) || !fits(bounds.right) || !fits(bounds.bottom)) {
        return {};
    }
    // Key, handle, box, units per inch, reserved: ten words, then their exclusive or.
    const std::uint16_t words[10] = {0xCDD7,
                                     0x9AC6,
                                     0,
                                     std::uint16_t(bounds.left),
                                     std::uint16_t(bounds.top),
                                     std::uint16_t(bounds.right),
                                     std::uint16_t(bounds.bottom),
                                     std::uint16_t(unitsPerInch),
                                     0,
                                     0};
    // With the box 0, 0, 100, 50 and 1440 units per inch the ten words combine to 0x52E7. The
    // checksum makes the header 11 words, 22 bytes, ahead of the unchanged metafile.
    std::uint16_t checksum = 0;
    std::vector<std::uint8_t> out;
    for (std::uint16_t word : words) {
        checksum ^= word;
        out.push_back(static_cast<std::uint8_t>(word & 0xFF));
        out.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    out.push_back(static_cast<std::uint8_t>(checksum & 0xFF));
    out.push_back(static_cast<std::uint8_t>(checksum >> 8));
    out.insert(out.end(), bytes->begin(), bytes->end());
    return out;
}

// ---- CMetaFileDC --------------------------------------------------------------------------

BOOL CMetaFileDC::Create(const char* path) {
    if (m_hDC != nullptr) {
        return FALSE;
    }
    HDC dc = CreateMetaFileA(path);
    if (dc == nullptr) {
        return FALSE;
    }
    m_hDC = dc;
    m_hAttribDC = nullptr;
    return TRUE;
}

HMETAFILE CMetaFileDC::Close() {
    // The member is cleared first because CloseMetaFile deletes the DC, and this object must not
    // keep a dead handle. A second Close therefore gives null.
    HDC dc = m_hDC;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return dc != nullptr ? CloseMetaFile(dc) : nullptr;
}
