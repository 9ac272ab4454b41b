// The process-wide pen table: 3 width levels x 4 line styles x 16 palette colours, all
// created in advance so that drawing never creates a line pen.
//
// Entry [w][s][c] is the pen of width level w (0..2), line style s (0 PS_SOLID, 1 PS_DASH,
// 2 PS_DOT, 3 PS_DASHDOT) and colour index c (0..15). For a base width B, level w has the
// pixel width W = B + 2w; the thick colours 12, 13 and 14 get W + 3. The screen uses B = 0.
// The first live CDisplayDoc builds the table with B = 0 and the last one frees it;
// printing rebuilds it with its own base width in between.
//
// Read pens through TablePen: an index outside its dimension (a colour above 15, a style
// above 3, a level above 2) reads entry 0 of that dimension instead -- black, solid, level 0
// -- so no caller can read outside the table. The table itself is plain data for code
// that walks all entries.
//
// Single user-interface thread only; nothing here is synchronised.
#pragma once

#include "platform/gdi/GdiTypes.h"

class CPen;

inline constexpr int kPenWidthLevels = 3;
inline constexpr int kPenLineStyles = 4;
inline constexpr int kPaletteSize = 16;

extern CPen* PenTable[kPenWidthLevels][kPenLineStyles][kPaletteSize];
// The number of live CDisplayDoc objects.
extern int documentCount;

// The palette colour of colour index c (the same rule for indices outside 0..15).
COLORREF PaletteColor(int colorIndex);
// The pen width of colour index c at width level w for base width B.
int TablePenWidth(int baseWidth, int widthLevel, int colorIndex);

// Creates the 192 pens for base width baseWidth, level by level, style by style, colour by
// colour. A pen that cannot be created throws CResourceException out of here; the pens
// made before it stay in the table. An entry that is already set is deleted before it is
// replaced, so a rebuild without FreePenTable leaks nothing.
void BuildPenTable(int baseWidth);
// The same with every width multiplied by scale and rounded, at least 1 pixel (a print on a
// page finer than the one the base widths are meant for).
void BuildPenTable(int baseWidth, double scale);
// Deletes every pen present, in table order, and clears every entry.
void FreePenTable();

// How BuildPenTable makes each pen; the default is the throwing CPen constructor. Tests
// install their own to make a given pen fail. Returns the previous one; null restores the
// default.
using PenFactory = CPen* (*)(int style, int width, COLORREF color);
PenFactory SetPenFactory(PenFactory factory);

// The pen for a record's attributes; null while the table is not built.
CPen* TablePen(int widthLevel, int lineStyle, int colorIndex);
