// The scene of a display document drawn by cairo, as the yardstick of the render benchmark.
//
// Draws what the motor scene records -- lines, polylines and circles -- with the document's
// view mapping and palette, onto an image surface with antialiasing off and 1-pixel lines.
// Circles become polylines of the same chord counts as ours (10 to 70, one per 5 pixels), so
// both sides draw the same segments. Consecutive items of one colour share one path and one
// stroke, the way cairo is meant to be used. Other kinds are not drawn (the motor has none).
#pragma once

struct _cairo;
class CDisplayDoc;

void DrawSceneWithCairo(CDisplayDoc& doc, _cairo* cr);
