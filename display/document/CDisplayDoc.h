// CDisplayDoc: the data side of the 2D display component.
//
// A document holds the drawing attributes that new records take, 16 layers of numbered
// groups (layer 0 drawn first, 15 last), the state of the outline being recorded, and the
// view mapping between world coordinates (doubles, y up) and the device pixels of the
// control (y down). The control owns one document; the renderer walks it; clients record
// into it with BeginGroup, the builders and EndGroup.
//
// All members are public: the dialog, the control, the navigation and the renderer read
// and write several of them directly. The operations live in sources by concern: this
// folder holds construction and attributes (Document.cpp), groups (Groups.cpp), records
// (Records.cpp), builders (Builders.cpp), the view mapping (View.cpp), zooming (Zoom.cpp),
// text measuring (TextMeasure.cpp) and drawing (Traversal.cpp, Clipping.cpp, Primitives.cpp,
// Markers.cpp, Texts.cpp). The control's navigation (display/control) calls the zooms.
//
// Pens come from the process-wide pen table (PenTable.h): the first live document builds
// it, the last one frees it.
//
// Single user-interface thread only; nothing is locked.
#pragma once

#include "display/document/ColorIndex.h"
#include "display/document/DisplayConstants.h"
#include "display/document/GroupList.h"
#include "display/document/RectD.h"
#include "display/document/ViewMapping.h"
#include "geometry/CTransform2D.h"
#include "geometry/CVector2D.h"
#include "platform/gdi/CMaskedBitmap.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CDC;
struct DisplayText;

// What one draw of a document takes besides its records: the view it maps through, and
// texts it leaves out (drawn from elsewhere, such as a picture kept of them).
struct DrawPass {
    ViewMapping view;
    std::span<const DisplayText* const> leaveOut;
};

// What the display control's left button does in the drawing.
enum class MouseMode {
    Off = 0,        // nothing but focus and capture (the start)
    ZoomIn = 1,     // zoom in about the point pressed
    RubberBand = 2, // zoom to a rectangle dragged out
    ZoomOut = 3,    // zoom out about the point released
};

// A row of the table of standard print scales: 1 : denominator.
struct StandardScale {
    int denominator;
    const char* label;
};
inline constexpr int kStandardScaleCount = 14;
// 1 : 1, 1 : 2, 1 : 5, 1 : 10, 1 : 20, 1 : 25, 1 : 50, ... 1 : 10000, smallest first.
extern const StandardScale StandardScales[kStandardScaleCount];

// What changed in a document since its changes were last taken: the records of its groups
// where they were drawn before and are drawn after, in world coordinates, or everything.
// Lines, polylines and ring outlines are their points (a pen draws along them), filled rings
// and polygon sets are areas (the points of each ring), markers are points (a symbol of
// pixels about each), circles, arcs and texts are boxes.
struct ChangedPath {
    std::vector<CVector2D> points;
    bool area = false; // the inside of the closed ring counts too
};
struct DocumentChanges {
    bool all = true;
    std::vector<ChangedPath> paths;
    std::vector<CVector2D> markers;
    std::vector<RectD> boxes;
};

class CDisplayDoc {
public:
    static constexpr int kLayerCount = 16;
    // 255 in a selected-pen member: no pen known to be selected.
    static constexpr std::uint8_t kNoPen = 255;

    // ---- State, in declaration order -------------------------------------------------
    int essentialOnly = 0; // non-zero: draw only items flagged essential
    ColorIndex currentColor = 0;
    std::uint8_t currentLineStyle = 0;  // 0..3
    std::uint8_t currentWidthIndex = 0; // 0..2
    std::uint8_t selectedPenColor = kNoPen;
    std::uint8_t selectedPenStyle = kNoPen;
    std::uint8_t selectedPenWidth = kNoPen;
    CDisplayGroup* currentGroup = nullptr; // the open group, not owned
    GroupList layers[kLayerCount];
    bool enabled = true; // the control's enabled state; pen selection greys lines when false
    int mouseMode = 0;
    int currentLayer = 8; // where BeginGroup appends; outside 0..15 it is clamped
    int printScaleMode = 0;
    int printScale = 1;
    int printScaleIndex = 0;
    int printScaleUsed = 0;
    int printPenWidth = 1;
    // Print pens are this many times as wide as the table's print widths: the metafile's
    // finer virtual page sets it so that its lines weigh what the PDF's do on paper.
    double printPenScale = 1.0;
    // Device pixels of a marker per screen pixel: 1 on screen; a print sets the page's
    // resolution over the screen's, so markers keep their size in millimetres.
    double markerScale = 1.0;
    // What changed since TakeChanges (Groups.cpp, Placement.cpp); it starts as everything.
    DocumentChanges changes;
    std::vector<int> changedGroups; // the ids noted since TakeChanges
    std::size_t changedPoints = 0;  // in changes: points, markers and boxes
    static constexpr std::size_t kMaxChangedRecords = 512;
    static constexpr std::size_t kMaxChangedPoints = 512;

    // View block (View.cpp). World rectangles are left, bottom, right, top; the device
    // rectangle is left, top, right, bottom in pixels.
    RectD limits{0.0, 0.0, 0.0, 0.0};
    RectD fittedLimits{0.0, 0.0, 0.0, 0.0};
    RectD requestedWindow{0.0, 0.0, 100.0, 100.0};
    RectD visibleWindow{0.0, 0.0, 100.0, 100.0};
    RectD deviceRect{0.0, 0.0, 100.0, 100.0};
    RectD savedDeviceRect{0.0, 0.0, 0.0, 0.0};
    double viewMargin = 0.0; // relative; 0.05 moves each side out by 2.5 %

    // The picture of a marker of style 0; starts without an image, sample point (0, 0).
    CMaskedBitmap markerBitmap{0, 0};

    // Device pixels per world unit. They start as the scales of the initial view (1, 1)
    // so that nothing reads an unset value before the first recomputation.
    double scaleX = 1.0;
    double scaleY = 1.0;

    DisplayItem* polygonItem = nullptr; // the outline that EndPolygon completes, not owned
    std::vector<double> polygonX;
    std::vector<double> polygonY;

    // The font that texts recorded from now on take (SetTextFont).
    std::string textFaceName = "Arial";
    bool textBold = false;
    bool textItalic = false;

    // ---- Construction and attributes (Document.cpp) ----------------------------------
    CDisplayDoc();
    CDisplayDoc(const CDisplayDoc&) = delete;
    CDisplayDoc& operator=(const CDisplayDoc&) = delete;
    virtual ~CDisplayDoc();
    // Writes the whole drawing (the area of `limits`; with empty limits the visible window, so
    // the file shows what the screen shows) to a metafile: a file at `path`, or in memory when
    // path is null (display/document/PrintAtScale.cpp). One logical unit is *unitsPerLogical world
    // units (1 or a power of two, so the frame fits 16 bits); *frame gets (0, 0, W, H) in
    // logical units. The view is left as it was. The caller owns the handle (DeleteMetaFile);
    // null when the metafile could not be made or written, or when neither the limits nor
    // the visible window have a finite size that is not zero (*frame then empty).
    virtual HMETAFILE ExportMetafile(const char* path, double* unitsPerLogical, RectD* frame);

    // Colour for records made from now on: the low 8 bits of colorIndex.
    void SetColor(int colorIndex);
    // Line style (0 solid, 1 dash, 2 dot, 3 dash-dot) and pen width level (0..2) for items
    // recorded from now on; a value outside its range is ignored.
    void SetLineStyle(int lineStyle);
    void SetWidthLevel(int widthLevel);
    // Face, weight and slant for texts recorded from now on; an empty face name is ignored.
    // Text extents are always measured in Arial of normal weight.
    void SetTextFont(std::string_view faceName, bool bold, bool italic);

    // ---- Layers and groups (Groups.cpp) ----------------------------------------------
    // Replaces any group with this id by a new empty group at the tail of currentLayer and
    // opens it. A group that was still open stays as it is, unended.
    void BeginGroup(int id);
    // Computes the open group's box and closes it; does nothing without an open group.
    void EndGroup();
    // Deletes the first group with this id over layers 0..15; false when there is none.
    // Deleting the open group closes it, and an outline being built inside the deleted
    // group is abandoned.
    bool DeleteGroup(int id);
    // Turns the group about `centre` (world) by angleDeg counter-clockwise, on top of its
    // present transform. No effect for an unknown id.
    void RotateGroup(int id, CVector2D centre, double angleDeg);
    // Deletes every group of every layer; the open group and outline are closed with them.
    void ClearLayers();
    // The first group with this id over layers 0..15, or null.
    CDisplayGroup* FindGroup(int id) const;

    // ---- Placing groups, and the view on the drawing (Placement.cpp) -------------------
    // The layer that BeginGroup appends to from now on (the same as setting currentLayer);
    // false, and nothing changed, for a layer outside 0..15.
    bool SetCurrentLayer(int layer);
    // Moves the group by (dx, dy) world units, on top of its present transform. False, and
    // nothing changed, for an unknown id or a distance that is not finite.
    bool TranslateGroup(int id, double dx, double dy);
    // Composes `t` on top of the group's present transform: a point maps as before, then
    // through t. False, and nothing changed, for an unknown id or a t that is not finite.
    bool TransformGroup(int id, const CTransform2D& t);
    // The world box (left, bottom, right, top) of every record that a draw would draw, its
    // points through its group's transform: hidden segments and texts, and items that
    // essentialOnly leaves out, do not count. Circles and arcs count as their whole circle,
    // a text by its measured box about its moved anchor, a marker by its point alone (its
    // symbol has a pixel size, not a world size). Empty when nothing is to be drawn.
    std::optional<RectD> DrawingExtent() const;
    // Shows the whole drawing: the world window and the limits become DrawingExtent grown
    // on every side by `margin` times its width and height (a drawing of a single point by
    // half a world unit). False, and nothing changed, for an empty drawing or a margin that
    // is negative or not finite.
    bool FitViewToDrawing(double margin);

    // ---- What changed, for painting only that (Placement.cpp) ----------------------------
    // BeginGroup, DeleteGroup, RotateGroup, TranslateGroup and TransformGroup note the
    // records of the groups of that id where they were when the changes were last taken, and
    // TakeChanges adds where they are then (every record, hidden or not, through its group's
    // transform; past kMaxChangedRecords records or kMaxChangedPoints points, everything);
    // ClearLayers, and MarkAllChanged, everything. Whatever changes a document through its members
    // instead (records, flags, the view) must call MarkAllChanged. TakeChanges hands the changes
    // over and starts afresh.
    DocumentChanges TakeChanges();
    void MarkAllChanged();

    // ---- Builders (Builders.cpp) -------------------------------------------------------
    // Each records into the open group's current segment with the current colour, style
    // and width level; without an open group they record nothing. `essential` counts by
    // its lowest bit.
    void AddLine(double x1, double y1, double x2, double y2, int essential);
    void AddCircle(double x, double y, double radius, int essential);
    void BeginPolygon(int essential);
    void AddVertex(double x, double y);
    void EndPolygon();
    // A symbol of a fixed pixel size at (x, y): `style` by its low 8 bits (0 the marker
    // bitmap, 1 a dot, 3 a square, 4 a cross, 5 and 6 a ring with an arrow along +x or +y,
    // any other a plus), filled with fillColor where the symbol has an inside.
    void AddMarker(double x, double y, int style, COLORREF fillColor, int essential);
    // Part of the circle about (x, y), counter-clockwise from startAngle to endAngle (radians).
    // Radius and angles are stored as given.
    void AddArc(double x, double y, double radius, double startAngle, double endAngle,
                int essential);
    // An open polyline through the n points in order, copied. Nothing is recorded when n is
    // below 1 or above 32767 or an array is null.
    void AddPolyline(int n, const double* xs, const double* ys, int essential);
    // Rings filled together (non-zero winding) with fillColor, or with `outlineOnly` set
    // (its lowest bit) drawn as the outline of each ring instead. The rings lie one after
    // another in xs/ys, ringSizes[i] points each; a ring whose last point is not within
    // 0.0001 of its first is closed by repeating the first. Under the current colour 14 a
    // filled set gets no outline. Nothing is recorded when ringCount is below 1, a size is
    // below 1, an array is null, or the closed rings hold more than 32767 points together.
    void AddPolygonSet(int ringCount, const int* ringSizes, const double* xs, const double* ys,
                       COLORREF fillColor, int outlineOnly, int essential);
    // `text` with its anchor at (x, y), in the current colour and text font: height in world
    // units, angle in tenths of a degree counter-clockwise (taken modulo 3600), hAlign 0 left,
    // 2 right, 6 centre, vAlign 0 top, 6 centre, 8 bottom. Only the anchor follows the
    // group's transform. Nothing is recorded for other alignment codes or a height that is
    // not a positive finite number.
    void AddText(double x, double y, double height, std::string_view text, int angle, int hAlign,
                 int vAlign);

    // ---- View mapping (View.cpp) ---------------------------------------------------------
    // A window of zero width and zero height, or with a coordinate that is not finite, is
    // ignored; so is any recomputation whose scales would be zero or not finite.
    void SetWorldWindow(double x0, double y0, double x1, double y1);
    void SetWorldWindow(const RectD& window);
    void GetWorldWindow(RectD* out) const;
    void GetVisibleWindow(RectD* out) const;
    void GetLimits(RectD* out) const;
    void GetFittedLimits(RectD* out) const;
    // Ignored when left == right or top == bottom.
    void SetDeviceRect(int left, int top, int right, int bottom);
    // Ignored when either component is 0.
    void SetDeviceSize(int cx, int cy);
    // In place and without rounding; drawing rounds its results itself.
    void WorldToDevice(double* x, double* y) const;
    void DeviceToWorld(double* x, double* y) const;
    // The bottom edge of the device rectangle gives the lower world y.
    void DeviceRectToWorld(const RECT* r, double* x0, double* y0, double* x1, double* y1) const;
    // The input widened about its centre to the aspect of deviceRect (never cut).
    RectD FitToDevice(const RectD& in) const;
    void ComputeScales();
    // Before the groups with this id change: notes where they are, once until TakeChanges,
    // which adds where they are then.
    void NoteChange(int id);
    void AddGroupShapes(int id);
    void RecomputeView();
    // The view block's mapping as one value: what a draw takes.
    ViewMapping View() const { return {visibleWindow, deviceRect, scaleX, scaleY}; }
    // The view SetDeviceRect(left, top, right, bottom) would make, without making it: the
    // current one where SetDeviceRect would change nothing.
    ViewMapping ViewForDevice(int left, int top, int right, int bottom) const;

    // ---- Navigation (Zoom.cpp) -------------------------------------------------------------
    // Every step changes the requested window and recomputes the view, so the margin, the
    // aspect fit and the limits apply to the result.
    // What the control's left button does (MouseMode), kept as its number in mouseMode.
    // SetMouseMode(int) stores any number outside 0..3 as 0, the mode it behaves like.
    int GetMouseMode() const;
    MouseMode GetMouseModeKind() const { return static_cast<MouseMode>(GetMouseMode()); }
    void SetMouseMode(MouseMode mode);
    void SetMouseMode(int mode);
    // World limits (left, bottom, right, top; the corners in either order) that the visible
    // window stays inside; the zero rectangle, the default, keeps it centred on the origin.
    // Ignored when a coordinate is not finite.
    void SetLimits(double x0, double y0, double x1, double y1);
    // The requested window 0.6 (ZoomIn) or 1.6666666666666667 (ZoomOut) times as wide and as
    // high, centred on a world point, or on a device point (the AtPoint forms).
    void ZoomIn(double x, double y);
    void ZoomOut(double x, double y);
    void ZoomInAtPoint(int x, int y);
    void ZoomOutAtPoint(int x, int y);
    // Zooms to the world rectangle under a device rectangle more than 5 pixels wide and high.
    void ZoomToRect(const RECT* r);
    // One wheel step about device point *pt (in, zoom in for zDelta > 0, out otherwise)
    // whatever the size of zDelta; *pt then holds the new device position of the world point
    // that was under it, rounded to the nearest pixel and kept within +-2^24.
    void WheelZoom(short zDelta, POINT* pt);

    // ---- Drawing (Traversal.cpp, Clipping.cpp, Primitives.cpp, Markers.cpp)
    // World coordinates in, device pixels out through WorldToDevice; lines come from the
    // pen table, selected through the pen cache (selectedPen*).
    // Resets the pen cache, selects pen 0/0/0 and draws layers 0..15, groups in list order,
    // through the document's own view: DrawDocument(dc, DrawPass{View()}).
    void DrawDocument(CDC* dc);
    // The same through the pass's view, leaving out the pass's texts. It reads the records
    // and the view block and writes nothing of them: only the pen cache, which describes dc.
    void DrawDocument(CDC* dc, const DrawPass& pass);
    // Selects PenTable[widthLevel][lineStyle][colorIndex] unless the cache says it is
    // selected; while disabled, the grey pen (colour 6) of that style and level.
    void SelectPen(CDC* dc, std::uint8_t colorIndex, std::uint8_t lineStyle,
                   std::uint8_t widthLevel);
    // Each drawing operation below maps through the document's view (View()); its twin with
    // a ViewMapping first maps through that one instead, and is what the traversal calls.
    // Region code against visibleWindow with a 0.001 tolerance: 1 left, 2 right, 4 below,
    // 8 above (ViewMapping::OutCode).
    int OutCode(double x, double y) const;
    // Cohen-Sutherland in place: 1 with the visible part's ends, 0 when nothing is visible.
    int ClipLine(double* x1, double* y1, double* x2, double* y2) const;
    // 0 when nothing was drawn, else the result of the final LineTo.
    int DrawLine(CDC* dc, double x1, double y1, double x2, double y2) const;
    int DrawLine(const ViewMapping& view, CDC* dc, double x1, double y1, double x2,
                 double y2) const;
    // Segment by segment as DrawLine draws them; one Polyline when no point lies outside the
    // window or the safe device range and the DC's pen is solid, which gives the same pixels.
    void DrawPolyline(CDC* dc, int n, const double* xs, const double* ys) const;
    void DrawPolyline(const ViewMapping& view, CDC* dc, int n, const double* xs,
                      const double* ys) const;
    // Not clipped; WINDING; the caller's brush and pen.
    void FillPolygonSet(CDC* dc, int n, int ringCount, const std::int16_t* ringSizes,
                        const double* xs, const double* ys) const;
    void FillPolygonSet(const ViewMapping& view, CDC* dc, int n, int ringCount,
                        const std::int16_t* ringSizes, const double* xs, const double* ys) const;
    void DrawCircle(CDC* dc, double cx, double cy, double r) const;
    void DrawCircle(const ViewMapping& view, CDC* dc, double cx, double cy, double r) const;
    // Angles in radians, counter-clockwise from startAngle to endAngle.
    void DrawArc(CDC* dc, double cx, double cy, double r, double startAngle, double endAngle) const;
    void DrawArc(const ViewMapping& view, CDC* dc, double cx, double cy, double r,
                 double startAngle, double endAngle) const;
    // A symbol of fixed pixel size at a point inside visibleWindow; style's low 8 bits.
    void DrawMarker(CDC* dc, double x, double y, int style, COLORREF fillColor);
    void DrawMarker(const ViewMapping& view, CDC* dc, double x, double y, int style,
                    COLORREF fillColor);
    // Thousandths of the device's width and height to pixels; 0 (unchanged) for
    // denominator 0.
    int FractionToPixels(CDC* dc, int* cx, int* cy, int denominator) const;

    // ---- Printing at scale (display/document/PrintAtScale.cpp)
    // --------------------------------------- Sets the document up for the page of pDC's attribute
    // DC: the device rectangle becomes the printable area, the visible window follows
    // printScaleMode (0 fit the requested window, 1 the smallest standard scale at which it fits,
    // else 1 : printScale, where a scale below 1 prints at 1 : 1), and the pen table gets print
    // widths (base width 3).
    void BeginPrintAtScale(CDC* pDC);
    // Back to the screen: pen table of base width 0, the saved device rectangle, the view
    // recomputed, the pen cache emptied.
    void EndPrintAtScale();

    // ---- Texts ---------------------------------------------------------------------------
    // Draws `text` with its anchor at world (x, y) (Texts.cpp): height in
    // world units, angle in tenths of a degree counter-clockwise, hAlign 0 start, 2 end,
    // 6 middle, vAlign 0 top, 6 middle, 8 bottom; the colour of PenTable[0][0][color] on a
    // transparent background. Skipped when the anchor lies more than 1000 world units
    // outside visibleWindow. Leaves the DC's text colour, background mode and font as it
    // found them.
    void DrawTextAt(CDC* dc, double x, double y, double height, ColorIndex color,
                    std::int16_t angle, std::int16_t hAlign, std::int16_t vAlign,
                    std::string_view text, const std::string& faceName, bool bold,
                    bool italic) const;
    void DrawTextAt(const ViewMapping& view, CDC* dc, double x, double y, double height,
                    ColorIndex color, std::int16_t angle, std::int16_t hAlign, std::int16_t vAlign,
                    std::string_view text, const std::string& faceName, bool bold,
                    bool italic) const;
    // Width of `text` in world units at world height `height`: Arial, normal weight, on
    // the screen's DC, through the current vertical scale (TextMeasure.cpp).
    double MeasureTextWidth(double height, std::string_view text) const;
    // The pixel height of a world height under the current view: the device-y distance
    // of (0, 0) and (height, height), truncated, made positive, and at least 1; at most
    // 16384 (the largest bitmap side), and 1 for a height that is not a number.
    int TextPixelHeight(double height) const;
};

// Inline: every point of every paint is mapped.
inline void CDisplayDoc::WorldToDevice(double* x, double* y) const {
    *x = (*x - visibleWindow.x0) * scaleX + deviceRect.x0;
    *y = deviceRect.y1 - (*y - visibleWindow.y0) * scaleY;
}

// The draw traversal below DrawDocument (Traversal.cpp): each record's points
// pass through the group's transform t (outer first, then the group's own), then the
// document's drawing operations above, through the document's view; the forms with a pass
// through the pass's view, leaving out its texts.
void Draw(const CDisplayGroup& group, CDC* dc, CDisplayDoc& doc, const CTransform2D& outer);
void Draw(const DisplaySegment& segment, CDC* dc, CDisplayDoc& doc, const CTransform2D& t);
void Draw(const DisplayItem& item, CDC* dc, CDisplayDoc& doc, const CTransform2D& t);
void Draw(const DisplayText& text, CDC* dc, CDisplayDoc& doc, const CTransform2D& t);
void Draw(const CDisplayGroup& group, CDC* dc, CDisplayDoc& doc, const DrawPass& pass,
          const CTransform2D& outer);
void Draw(const DisplaySegment& segment, CDC* dc, CDisplayDoc& doc, const DrawPass& pass,
          const CTransform2D& t);
void Draw(const DisplayItem& item, CDC* dc, CDisplayDoc& doc, const DrawPass& pass,
          const CTransform2D& t);
void Draw(const DisplayText& text, CDC* dc, CDisplayDoc& doc, const DrawPass& pass,
          const CTransform2D& t);
