// CDisplayCtrl: the paint path and the double-buffered drawing of the document.
#include "display/control/CDisplayCtrl.h"

#include "display/control/ChangedTiles.h"

#include "display/document/PrintOutput.h"
#include "platform/framework/CPaintDC.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels drawn about a changed record on the device: half the widest pen (7 pixels) and
// rounding; a marker's symbol reaches 13 pixels from its point, a marker picture its size.
constexpr int kPenMarginPx = 6;
constexpr int kMarkerMarginPx = 16;

} // namespace

void CDisplayCtrl::NamePaintChanges(CDC* pDC, const RECT& rect, const ViewMapping& view) {
    // Only a paint of the whole view on the screen knows what it changed since the last one.
    RECT clip{};
    const bool whole = pDC->GetClipBox(&clip) == SIMPLEREGION && clip.left <= rect.left &&
                       clip.top <= rect.top && clip.right >= rect.right &&
                       clip.bottom >= rect.bottom;
    if (!whole || !::WindowFromDC(pDC->m_hDC)) {
        painted.reset();
        return;
    }
    const int markerWidth = document.markerBitmap.GetWidth();
    const int markerHeight = document.markerBitmap.GetHeight();
    PaintedView now{view,
                    {rect.left, rect.top, rect.right, rect.bottom},
                    document.essentialOnly,
                    document.enabled,
                    keptTextGroups,
                    keptTextsWindow,
                    markerWidth,
                    markerHeight};
    const DocumentChanges changes = document.TakeChanges();
    const bool same = painted && *painted == now && !changes.all && !rubberBanding;
    painted = std::move(now);
    if (!same)
        return; // all of it changed: the whole clip is reported
    ChangedTiles tiles(rect);
    const auto device = [&view](const CVector2D& p) {
        TilePoint d{p.x, p.y};
        view.WorldToDevice(&d.x, &d.y);
        return d;
    };
    std::vector<TilePoint> points;
    for (const ChangedPath& path : changes.paths) {
        points.clear();
        for (const CVector2D& p : path.points)
            points.push_back(device(p));
        if (path.area)
            tiles.AddArea(points, kPenMarginPx);
        else
            tiles.AddPath(points, false, kPenMarginPx);
    }
    const int markerMargin = kMarkerMarginPx + std::max(markerWidth, markerHeight);
    for (const CVector2D& p : changes.markers) {
        const TilePoint d = device(p);
        tiles.AddBox(d.x, d.y, d.x, d.y, markerMargin);
    }
    for (const RectD& box : changes.boxes) {
        const TilePoint a = device({box.x0, box.y0});
        const TilePoint b = device({box.x1, box.y1});
        tiles.AddBox(a.x, a.y, b.x, b.y, kPenMarginPx);
    }
    const std::vector<RECT> boxes = tiles.Rectangles();
    ::SetPaintChanges(pDC->m_hDC, boxes.data(), static_cast<int>(boxes.size()));
}

void CDisplayCtrl::BeforeDraw() {}

void CDisplayCtrl::AfterDraw(CDC*) {}

void CDisplayCtrl::ViewChanged() {}

void CDisplayCtrl::PrintAtScale(CDC* pDC) {
    PrintDocumentAtScale(document, pDC);
}

void CDisplayCtrl::GetDrawRect(LPRECT pRect) {
    GetClientRect(pRect);
}

void CDisplayCtrl::PaintView() {
    RECT rect{};
    GetDrawRect(&rect);
    PaintView(this, &rect);
}

void CDisplayCtrl::PaintView(CWnd* pWnd, LPCRECT pRect) {
    if (pWnd == nullptr)
        return;
    CPaintDC dc(pWnd);
    DrawView(&dc, pRect);
}

void CDisplayCtrl::DrawView(CDC* pDC, LPCRECT pRect) {
    if (pDC == nullptr || pRect == nullptr)
        return;
    // The document's view follows the painted rectangle (so that navigation maps the mouse
    // through what is shown); the drawing below takes that view as its argument.
    document.SetDeviceRect(pRect->left, pRect->top, pRect->right, pRect->bottom);
    const ViewMapping view = document.View();

    // The bitmap reaches from the client origin to the rectangle's far corner, so the
    // memory DC draws in the window's own pixel coordinates and no offset is needed.
    CDC memDC;
    CBitmap bitmap;
    CBitmap* previousBitmap = nullptr;
    CDC* target = pDC;
    if (offScreen && memDC.CreateCompatibleDC(pDC)) {
        // Without a bitmap the memory DC would draw on its 1 x 1 stock bitmap and the copy
        // would show nothing: draw straight into pDC instead.
        if (bitmap.CreateCompatibleBitmap(pDC, pRect->right, pRect->bottom)) {
            previousBitmap = memDC.SelectObject(&bitmap);
            target = &memDC;
        }
    }

    CRgn clip;
    clip.CreateRectRgnIndirect(pRect);
    target->SelectClipRgn(&clip);

    BeforeDraw();
    target->SaveDC();
    target->FillSolidRect(pRect, ::GetSysColor(COLOR_WINDOW));
    RECT client{};
    GetClientRect(&client);
    TakeKeptTexts(target, client, view);
    document.SelectPen(target, 0, 0, 0);
    document.DrawDocument(target, DrawPass{view, leftOut});
    AfterDraw(target);
    target->RestoreDC(-1);
    // A rubber band is drawn on the screen by inversion; a paint covers it, so it is painted
    // back in, and the next mouse move can take it off again (Navigation.cpp).
    if (rubberBanding)
        target->DrawFocusRect(&rubberRect);

    if (target == &memDC && bitmap.GetSafeHandle() != nullptr) {
        pDC->BitBlt(pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top,
                    &memDC, pRect->left, pRect->top, SRCCOPY);
        memDC.SelectObject(previousBitmap);
    }
    NamePaintChanges(pDC, *pRect, view);

    bitmap.DeleteObject();
    clip.DeleteObject();
    memDC.DeleteDC();
}
