// Windows metafiles: a DC that records what is drawn on it as standard metafile records, in
// memory or into a .wmf file that other programs open.
//
// CreateMetaFileA(path or null) makes the recording DC; CloseMetaFile ends it (the DC is gone
// afterwards) and returns the metafile, which the caller frees with DeleteMetaFile. With a path
// the file is written when the metafile is closed, through a temporary file that is renamed
// over the target: a write that fails makes CloseMetaFile return null and leaves no file.
// GetMetaFileBitsEx hands out the bytes: the 18-byte header, the records, the end record.
//
// What is recorded: selections of pens, brushes and fonts (each object created in the
// metafile's object table at its first selection, in the lowest free slot, and deleted from it
// -- the slot freed -- when the object itself is deleted), SaveDC and RestoreDC, colours and
// modes, the mapping, MoveTo, LineTo, Polyline, Polygon, PolyPolygon, Rectangle, Ellipse,
// TextOut (in the 8-bit code page 1252; other characters become '?'), solid fills, pixels,
// clip rectangles, and block transfers from DCs with pixels (the pixels go into the record).
// A Polyline is recorded as what every reader draws as that line (libwmf's SVG fills a
// Polyline record): a closed one as a Polygon under the stock null brush, selected for it and
// replaced by the DC's own brush before the next record that fills, SaveDC, RestoreDC and the
// end; an open one as a Polyline when its points lie on one line, else as MoveTo and LineTo
// records, which leave the reader's position at its end (a later line moves back first).
// Coordinates are logical units, as the DC was given them. The records hold 16-bit values:
// lines that reach beyond -32768 ... 32767 are cut at that box (the part inside is recorded,
// as the same line), and every other coordinate is clamped into it; no value is ever wrapped.
//
// The header says type 1 (a memory metafile) for files too: some readers refuse the disk type.
//
// GetDeviceCaps on the metafile DC itself says TECHNOLOGY DT_METAFILE and otherwise answers
// like the screen; CMetaFileDC's queries go to its attribute DC (SetAttribDC), as drawing code
// expects of a metafile.
#pragma once

#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

HDC CreateMetaFileA(const char* path);
HMETAFILE CloseMetaFile(HDC dc);
BOOL DeleteMetaFile(HMETAFILE metafile);
// With a null buffer: the size in bytes. Otherwise copies the bytes when size is large enough
// and returns their number; 0 for a stale handle or a buffer too small.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer);
// The box of all that was drawn so far on a recording metafile DC, in its logical units cut to
// 16 bits: lines widened by half their pen's width, texts by their cell. FALSE when nothing
// was drawn or the DC records no metafile.
BOOL GetMetaFileDrawnBounds(HDC dc, RECT* bounds);

// The bytes with a placeable header in front (bounds in logical units, unitsPerInch logical
// units to the inch), so that a reader shows the picture at its physical size. Empty for a
// stale handle, bounds outside 16 bits or unitsPerInch outside 1 ... 65535.
std::vector<std::uint8_t> PlaceableMetaFileBytes(HMETAFILE metafile, RECT bounds, int unitsPerInch);

class CMetaFileDC : public CDC {
public:
    CMetaFileDC() = default;
    // Starts recording, into a file at path or in memory for null; FALSE when a DC cannot be
    // made or this object holds one already.
    BOOL Create(const char* path = nullptr);
    // Ends the recording (the attribute DC is left to its owner); null on failure.
    HMETAFILE Close();
};
