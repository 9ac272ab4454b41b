// CDisplayCtrl: the window that shows a CDisplayDoc, double-buffered.
//
// The control makes no window of its own: a dialog hands it an existing child window with
// SubclassDlgItem, and from then on the control
//   - paints the whole document over its client area on every WM_PAINT, through an
//     off-screen bitmap copied with one BitBlt (DrawView), or straight into the paint DC
//     (offScreen false);
//   - keeps the document's device rectangle equal to its client size (WM_SIZE and every
//     paint) and the document's `enabled` flag equal to its own state (WM_ENABLE: a disabled
//     control draws every line grey);
//   - shows the arrow cursor, and takes the focus and the mouse capture on every button press
//     (released on the matching release);
//   - turns mouse, wheel and scroll-bar input into navigation (Navigation.cpp).
// Keys, characters, double clicks and focus changes are consumed: the window's previous
// procedure never sees them. WM_SIZE, WM_ACTIVATE, WM_NCPAINT, WM_NCCALCSIZE and WM_ENABLE go
// on to it as well.
//
// Device coordinates are the client area's pixels, y down; the bitmap of a paint is as large
// as the painted rectangle's right and bottom edges, so it shares the client's coordinates.
#pragma once

#include "display/document/CDisplayDoc.h"
#include "platform/framework/CWnd.h"
#include "platform/gdi/PrintPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBitmap;
class CDC;
struct DisplayText;

class CDisplayCtrl : public CWnd {
    DECLARE_DYNAMIC(CDisplayCtrl)
public:
    CDisplayCtrl() = default;
    ~CDisplayCtrl() override;

    // ---- State, in declaration order ----------------------------------------------------
    CDisplayDoc document;
    WNDPROC superWndProc = nullptr; // the subclassed window's previous procedure
    bool rubberBanding = false;     // a rubber band is being dragged
    POINT rubberAnchor{};           // client point where the rubber band started
    RECT rubberRect{};              // the rubber band as last drawn, normalised
    bool vScrollShown = false;
    bool hScrollShown = false;
    // Paints through an off-screen bitmap. The window layer paints into the top-level
    // window's back buffer, which is shown only once the paint is done, so a control that
    // paints its whole client may draw there straight (false) and save the copy.
    bool offScreen = true;
    // Texts that a paint takes from a picture kept of them instead of drawing them: those of
    // the groups with these ids, while the requested window is keptTextsWindow (KeptTexts.cpp).
    // The picture shows them on the window colour; a paint copies each text's box (and 4
    // pixels round it) from it after the fill and leaves the texts out of the drawing, so at
    // that window nothing else the document draws may reach those boxes. It is painted again
    // when a text, the view or the client size changes. Empty: every text is drawn.
    std::vector<int> keptTextGroups;
    RectD keptTextsWindow{};

    WNDPROC* GetSuperWndProcAddr() override;

    // ---- Drawing, in this virtual order ---------------------------------------------------
    // Hook before the DC state is saved, after the clip is set. Does nothing here.
    virtual void BeforeDraw();
    // Hook with the target DC after the document is drawn, before the state is restored.
    // Does nothing here.
    virtual void AfterDraw(CDC* pDC);
    // Draws the document onto pDC at a true scale between SaveDC and RestoreDC
    // (PrintDocumentAtScale); the page is pDC's attribute DC's.
    virtual void PrintAtScale(CDC* pDC);
    // The rectangle a paint covers: the client rectangle.
    virtual void GetDrawRect(LPRECT pRect);
    // Draws the document into pDC over pRect through an off-screen bitmap.
    virtual void DrawView(CDC* pDC, LPCRECT pRect);
    // Opens a paint DC on pWnd and draws into it over pRect.
    virtual void PaintView(CWnd* pWnd, LPCRECT pRect);
    // PaintView(this, GetDrawRect()).
    virtual void PaintView();

    // ---- The drawing in files and on paper (Outputs.cpp) ------------------------------------
    // Each returns false with a one-line message naming the file or queue, and leaves no file
    // behind. The metafile and the PDF are the page of PrintAtScale (PrintOutput.h), the PNG is
    // the picture of the client area as the control paints it. The view stays as it is.
    bool WriteMetafile(const std::string& path, const PageSetup& page, std::string& error);
    bool WritePdf(const std::string& path, const PageSetup& page, std::string& error);
    bool WritePicture(const std::string& path, std::string& error);
    // To the named CUPS queue, or the default one for an empty name, on this thread
    // (PrintDrawing: it waits for the server at most kPrintTimeoutMs); the message says why not.
    bool Print(const std::string& queue, const PageSetup& page, std::string& error);
    // The PDF page that printing sends (MakeDrawingPdf), for a print job sent elsewhere.
    bool MakePdf(const PageSetup& page, std::vector<std::uint8_t>& pdf, std::string& error);

    // Invalidates the whole client area (with erase) when the window exists.
    void InvalidateView();
    // Shows, hides and positions the scroll bars after the view changed (Navigation.cpp).
    void UpdateScrollBars();
    // Hook after the mouse, the wheel or a scroll bar changed the view, before the repaint is
    // asked for: an owner whose records depend on the view records them again here, never in
    // a paint. Does nothing here.
    virtual void ViewChanged();

protected:
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnNcPaint();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* params);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnEnable(BOOL bEnable);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    // What a kept text's pixels depend on.
    struct KeptText {
        std::string text;
        std::string faceName;
        double x = 0.0;
        double y = 0.0;
        double height = 0.0;
        ColorIndex color = 0;
        std::int16_t angle = 0;
        std::int16_t hAlign = 0;
        std::int16_t vAlign = 0;
        int bold = 0;
        int italic = 0;
        bool operator==(const KeptText&) const = default;
    };
    // After the fill: copies the kept texts' boxes from their picture at `view` (painting it
    // first when it is out of date) and lists them in leftOut, for the drawing to leave out;
    // leftOut is empty when they are not kept now.
    void TakeKeptTexts(CDC* target, const RECT& client, const ViewMapping& view);

    std::unique_ptr<CBitmap> keptPicture;
    std::vector<KeptText> pictured;          // the texts the picture shows; empty: none
    ViewMapping picturedView{};              // the view it was painted at
    std::vector<const DisplayText*> leftOut; // this paint's texts taken from the picture

    // What the last whole paint on the screen showed besides the groups: a paint with the
    // same tells the window system that only the boxes of the groups changed since then
    // (the document's TakeChanges) differ, so only they are sent to the screen.
    struct PaintedView {
        ViewMapping view;
        std::array<LONG, 4> rect{}; // left, top, right, bottom
        int essentialOnly = 0;
        bool enabled = true;
        std::vector<int> keptTextGroups;
        RectD keptTextsWindow{};
        int markerWidth = 0;
        int markerHeight = 0;
        bool operator==(const PaintedView&) const = default;
    };
    std::optional<PaintedView> painted;
    // After a paint into pDC over pRect: names its changes to the window system.
    void NamePaintChanges(CDC* pDC, const RECT& rect, const ViewMapping& view);

    // Navigation by mouse mode, wheel and scroll bars (Navigation.cpp). The handlers above
    // have already taken or released focus and capture when these run.
    void NavigatePress(UINT nFlags, CPoint point);
    void NavigateMove(UINT nFlags, CPoint point);
    void NavigateRelease(UINT nFlags, CPoint point);
    void NavigateWheel(UINT nFlags, short zDelta, CPoint screenPoint);
    void NavigateScroll(int bar, UINT nSBCode, UINT nPos);
};
