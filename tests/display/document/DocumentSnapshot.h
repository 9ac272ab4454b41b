// Every field of every record of a document, and its view block, as text: two snapshots
// compare equal exactly when nothing of it changed (doubles written exactly).
#pragma once

#include "display/document/CDisplayDoc.h"
#include "display/document/CDisplayGroup.h"
#include "display/document/DisplayItem.h"
#include "display/document/DisplaySegment.h"
#include "display/document/DisplayText.h"

#include <cstdio>
#include <string>

namespace snapshot {

// Flattens a document into one string, so a test can take it before and after an operation and
// compare the two. DocumentSnapshot writes the view, then RecordsSnapshot walks layers, groups and
// segments, and hands a segment's items and then its texts to the helpers here. The Put overloads
// append to the same string and end each number with a space, so neighbouring values cannot run
// together.
inline void Put(std::string& out, double value) {
    char text[40];
    // Hexadecimal floating point loses no bits: 0.1 + 0.2 and 0.3 both print as 0.3 at six digits,
    // but differ here.
    std::snprintf(text, sizeof text, "%a ", value);
    out += text;
}
inline void Put(std::string& out, long long value) {
    out += std::to_string(value) + " ";
}
inline void Put(std::string& out, const RectD& r) {
    for (const double v : {r.x0, r.y0, r.x1, r.y1})
        Put(out, v);
}

// Null arrays are skipped whatever the counts say. The ring sizes are cast because a plain int
// would be ambiguous between the double and long long overloads of Put.
inline void Points(std::string& out, const DisplayItem& item) {
    for (int i = 0; item.xs && item.ys && i < item.pointCount; ++i) {
        Put(out, item.xs[i]);
        Put(out, item.ys[i]);
    }
    for (int r = 0; item.ringSizes && r < item.ringCount; ++r)
        Put(out, static_cast<long long>(item.ringSizes[r]));
}

// The counts go out before the arrays, so a changed count shows even where Points writes no
// coordinates.
inline void Item(std::string& out, const DisplayItem& item) {
    out += "\n  item ";
    for (const long long v :
         {(long long)item.color, (long long)item.lineStyle, (long long)item.widthIndex,
          (long long)item.markerStyle, (long long)item.pointCount, (long long)item.ringCount,
          (long long)item.fillColor, (long long)item.flags})
        Put(out, v);
    for (const double v :
         {item.x, item.y, item.x2, item.y2, item.radius, item.startAngle, item.endAngle})
        Put(out, v);
    Points(out, item);
}

inline void Text(std::string& out, const DisplayText& text) {
    // The bar keeps the two strings apart: "ab" with "c" gives ab|c, "a" with "bc" gives a|bc.
    out += "\n  text " + text.text + "|" + text.faceName + " ";
    for (const long long v : {(long long)text.color, (long long)text.angle, (long long)text.hAlign,
                              (long long)text.vAlign, (long long)text.bold, (long long)text.italic,
                              (long long)text.flags})
        Put(out, v);
    for (const double v : {text.x, text.y, text.height, text.width})
        Put(out, v);
    for (int i = 0; i < 4; ++i) {
        Put(out, text.cornerX[i]);
        Put(out, text.cornerY[i]);
    }
}

} // namespace snapshot

// The records alone: layers, groups, segments, items and texts.
inline std::string RecordsSnapshot(const CDisplayDoc& doc) {
    using namespace snapshot;
    std::string out;
    for (int layer = 0; layer < CDisplayDoc::kLayerCount; ++layer) {
        for (const GroupEntry& entry : doc.layers[layer]) {
            if (!entry.group)
                continue;
            const CDisplayGroup& g = *entry.group;
            // Layer index and id head the group, so moving it unchanged to another layer still
            // alters the text.
            out += "\ngroup " + std::to_string(layer) + " " + std::to_string(entry.id) + " ";
            for (const double v :
                 {g.transform.m11, g.transform.m12, g.transform.m21, g.transform.m22,
                  g.transform.dx, g.transform.dy, g.xMin, g.xMax, g.yMin, g.yMax})
                Put(out, v);
            for (const DisplaySegment* s = g.firstSegment.get(); s; s = s->next.get()) {
                // Written before the chains are walked, so an empty segment leaves a line too.
                out += "\n segment " + std::to_string(s->flags);
                for (const DisplayItem* i = s->firstItem.get(); i; i = i->next.get())
                    Item(out, *i);
                for (const DisplayText* t = s->firstText.get(); t; t = t->next.get())
                    Text(out, *t);
            }
        }
    }
    return out;
}

// The records and the view block.
inline std::string DocumentSnapshot(const CDisplayDoc& doc) {
    using namespace snapshot;
    std::string out = "view ";
    // Current drawing settings such as colour and layer are not written, so changing only those
    // leaves the snapshot equal.
    for (const RectD& r : {doc.limits, doc.fittedLimits, doc.requestedWindow, doc.visibleWindow,
                           doc.deviceRect, doc.savedDeviceRect})
        Put(out, r);
    for (const double v : {doc.scaleX, doc.scaleY, doc.viewMargin})
        Put(out, v);
    return out + RecordsSnapshot(doc);
}
