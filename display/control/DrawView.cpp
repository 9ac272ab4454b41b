// CDisplayCtrl: the paint path and the double-buffered drawing of the document.
#include "display/control/CDisplayCtrl.h"

#include "display/document/PrintOutput.h"
#include "platform/framework/CPaintDC.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/window/SystemInfo.h"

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
    // back in, and the next mouse move can take it off again (navigation.cpp).
    if (rubberBanding)
        target->DrawFocusRect(&rubberRect);

    if (target == &memDC && bitmap.GetSafeHandle() != nullptr) {
        pDC->BitBlt(pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top,
                    &memDC, pRect->left, pRect->top, SRCCOPY);
        memDC.SelectObject(previousBitmap);
    }

    bitmap.DeleteObject();
    clip.DeleteObject();
    memDC.DeleteDC();
}
