/*
 * Forwards drawing, state changes and queries to the HDC functions and decides which of the two
 * handles each call reaches. State setters run through ToBoth, queries mostly through QueryDc,
 * while drawing, clipping, pixel access and LPtoDP use the output DC alone. Selecting unwraps the
 * wrapper to its handle, and the handle that comes back is turned into a wrapper again through the
 * handle table. An attribute DC of its own must be set after Attach, which points both fields at
 * one DC.
 */
#include "platform/gdi/CDC.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The dynamic_cast yields null when the handle's wrapper is of another kind or there is none, so a
// caller never gets a wrapper cast to the wrong class.
template <class T> T* WrapperAs(HGDIOBJ handle) {
    return dynamic_cast<T*>(GdiWrapperFor(handle));
}

// State changes go to the attribute DC too when it is another one; the output DC answers.
template <class Call> auto ToBoth(HDC output, HDC attrib, Call call) {
    // With equal handles the call must run once only: a second SaveDC would push two states, and a
    // second SelectObject would return the object just selected instead of the previous one.
    if (attrib != nullptr && attrib != output) {
        call(attrib);
    }
    return call(output);
}

} // namespace

CDC::~CDC() {
    // Only the output handle is owned. After ReleaseOutputDC or Detach there is nothing to delete,
    // and a separate attribute DC is left to whoever set it.
    if (m_hDC != nullptr) {
        ::DeleteDC(Detach());
    }
}

BOOL CDC::Attach(HDC dc) {
    // A CDC that already has an output DC refuses a second one, so the DC it must delete is not
    // overwritten.
    if (m_hDC != nullptr || dc == nullptr || !IsGdiObject(dc)) {
        return FALSE;
    }
    m_hDC = dc;
    // This replaces an attribute DC set earlier, hence SetAttribDC belongs after Attach.
    m_hAttribDC = dc;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return dc;
}

void CDC::SetAttribDC(HDC dc) {
    m_hAttribDC = dc;
}
// Swaps the field without deleting the DC held before; the new one is what the destructor will
// delete.
void CDC::SetOutputDC(HDC dc) {
    m_hDC = dc;
}

BOOL CDC::CreateCompatibleDC(CDC* reference) {
    return Attach(::CreateCompatibleDC(reference != nullptr ? reference->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr) {
        return FALSE;
    }
    // Detach clears both fields before the handle dies, so the destructor finds null and does not
    // delete it again.
    return ::DeleteDC(Detach());
}

void CDC::SetCallLog(std::vector<DcCall>* log) {
    SetDcCallLog(m_hDC, log);
}

// The previous object is the output DC's; what the attribute DC had selected is not reported.
HGDIOBJ CDC::SelectBoth(HGDIOBJ object) {
    return ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SelectObject(dc, object); });
}

CPen* CDC::SelectObject(CPen* pen) {
    return WrapperAs<CPen>(SelectBoth(pen != nullptr ? pen->m_hObject : nullptr));
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return WrapperAs<CBrush>(SelectBoth(brush != nullptr ? brush->m_hObject : nullptr));
}
CFont* CDC::SelectObject(CFont* font) {
    return WrapperAs<CFont>(SelectBoth(font != nullptr ? font->m_hObject : nullptr));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    // Bitmaps go to the output DC only: the attribute DC keeps its own surface.
    return WrapperAs<CBitmap>(
        ::SelectObject(m_hDC, bitmap != nullptr ? bitmap->m_hObject : nullptr));
}
int CDC::SelectObject(CRgn* region) {
    return SelectClipRgn(region);
}
HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    return SelectBoth(object);
}

CGdiObject* CDC::SelectStockObject(int index) {
    HGDIOBJ stock = GetStockObject(index);
    // An index without a stock object gives null here and leaves both DCs as they were.
    return stock != nullptr ? GdiWrapperFor(SelectBoth(stock)) : nullptr;
}

int CDC::SaveDC() {
    return ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SaveDC(dc); });
}

BOOL CDC::RestoreDC(int saved) {
    // The number came from the output DC's SaveDC but is applied to both, so saves and restores
    // should be paired while the same two handles are set.
    return ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::RestoreDC(dc, saved); });
}

POINT CDC::MoveTo(int x, int y) {
    POINT previous;
    // Both calls write into previous. The output DC runs last, so its old position is the one
    // returned.
    ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::MoveToEx(dc, x, y, &previous); });
    return previous;
}

POINT CDC::GetCurrentPosition() const {
    POINT position;
    ::GetCurrentPositionEx(QueryDc(), &position);
    return position;
}

BOOL CDC::LineTo(int x, int y) {
    // The attribute DC draws nothing but must follow the pen, because GetCurrentPosition asks it
    // first: after MoveTo(0, 0) and LineTo(10, 5) it answers (10, 5).
    if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC) {
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    }
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Polyline(const POINT* points, int count) {
    return ::Polyline(m_hDC, points, count);
}
BOOL CDC::Polygon(const POINT* points, int count) {
    return ::Polygon(m_hDC, points, count);
}
BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polygons) {
    return ::PolyPolygon(m_hDC, points, counts, polygons);
}

int CDC::SetPolyFillMode(int mode) {
    return ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetPolyFillMode(dc, mode); });
}
int CDC::GetPolyFillMode() const {
    return ::GetPolyFillMode(QueryDc());
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    return ::Ellipse(m_hDC, left, top, right, bottom);
}
BOOL CDC::Ellipse(LPCRECT rect) {
    return rect != nullptr ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}
BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    return ::Rectangle(m_hDC, left, top, right, bottom);
}
BOOL CDC::Rectangle(LPCRECT rect) {
    return rect != nullptr ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    ::FillSolidRect(m_hDC, rect, color);
}
void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
    // The far edges in 64 bits, cut to the int range: x + width may not fit.
    const auto edge = [](int origin, int extent) {
        // For x = 10 and width = 5 the right edge is 15; for x = 2147483000 and width = 1000 the
        // sum 2147484000 is cut to 2147483647 instead of overflowing.
        return static_cast<LONG>(std::clamp(static_cast<long long>(origin) + extent,
                                            static_cast<long long>(INT_MIN),
                                            static_cast<long long>(INT_MAX)));
    };
    const RECT rect{x, y, edge(x, width), edge(y, height)};
    ::FillSolidRect(m_hDC, &rect, color);
}
void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    ::FillRect(m_hDC, rect, brush != nullptr ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}
void CDC::DrawFocusRect(LPCRECT rect) {
    ::DrawFocusRect(m_hDC, rect);
}
BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    return ::DrawIcon(m_hDC, x, y, icon);
}

int CDC::SelectClipRgn(CRgn* region) {
    return ::SelectClipRgn(m_hDC,
                           region != nullptr ? static_cast<HRGN>(region->m_hObject) : nullptr);
}
int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}
int CDC::IntersectClipRect(LPCRECT rect) {
    // Unlike SelectClipRgn, where null removes the clip, a null rectangle is an error and leaves
    // the clip alone.
    return rect != nullptr ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom)
                           : ERROR_REGION;
}
int CDC::GetClipBox(LPRECT rect) const {
    return ::GetClipBox(m_hDC, rect);
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetTextColor(dc, color); });
}
COLORREF CDC::GetTextColor() const {
    return ::GetTextColor(QueryDc());
}
COLORREF CDC::SetBkColor(COLORREF color) {
    return ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetBkColor(dc, color); });
}
COLORREF CDC::GetBkColor() const {
    return ::GetBkColor(QueryDc());
}
int CDC::SetBkMode(int mode) {
    return ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetBkMode(dc, mode); });
}
int CDC::GetBkMode() const {
    return ::GetBkMode(QueryDc());
}
int CDC::SetROP2(int rop2) {
    return ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetROP2(dc, rop2); });
}
int CDC::GetROP2() const {
    return ::GetROP2(QueryDc());
}

BOOL CDC::TextOut(int x, int y, const char* text, int length) {
    return ::TextOutA(m_hDC, x, y, text, length);
}
BOOL CDC::TextOut(int x, int y, std::string_view text) {
    // The length travels with the pointer, so the view needs no terminating zero.
    return TextOut(x, y, text.data(), static_cast<int>(text.size()));
}
BOOL CDC::GetTextExtentPoint32(const char* text, int length, SIZE* size) const {
    // Measuring uses the attribute DC's font, which is why SelectObject(CFont*) has to reach both
    // DCs.
    return ::GetTextExtentPoint32A(QueryDc(), text, length, size);
}
SIZE CDC::GetTextExtent(const char* text, int length) const {
    SIZE size;
    GetTextExtentPoint32(text, length, &size);
    return size;
}
SIZE CDC::GetTextExtent(std::string_view text) const {
    return GetTextExtent(text.data(), static_cast<int>(text.size()));
}

COLORREF CDC::GetPixel(int x, int y) const {
    return ::GetPixel(m_hDC, x, y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    return ::SetPixel(m_hDC, x, y, color);
}
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                 DWORD rop) {
    // A null source becomes a null handle, which suits operations that read no source, such as
    // BLACKNESS.
    return ::BitBlt(m_hDC, x, y, width, height, source != nullptr ? source->m_hDC : nullptr,
                    sourceX, sourceY, rop);
}

int CDC::GetDeviceCaps(int index) const {
    return ::GetDeviceCaps(QueryDc(), index);
}

int CDC::SetMapMode(int mode) {
    return ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetMapMode(dc, mode); });
}
int CDC::GetMapMode() const {
    return ::GetMapMode(QueryDc());
}

POINT CDC::SetWindowOrg(int x, int y) {
    POINT previous;
    // As in MoveTo, the output DC writes previous last; the three mapping setters below rely on
    // the same order.
    ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetWindowOrgEx(dc, x, y, &previous); });
    return previous;
}
SIZE CDC::SetWindowExt(int x, int y) {
    SIZE previous;
    ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetWindowExtEx(dc, x, y, &previous); });
    return previous;
}
POINT CDC::SetViewportOrg(int x, int y) {
    POINT previous;
    ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetViewportOrgEx(dc, x, y, &previous); });
    return previous;
}
SIZE CDC::SetViewportExt(int x, int y) {
    SIZE previous;
    ToBoth(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetViewportExtEx(dc, x, y, &previous); });
    return previous;
}
BOOL CDC::LPtoDP(POINT* points, int count) const {
    // Converts with the output DC's mapping, the one drawing uses, even when a separate attribute
    // DC is set.
    return ::LPtoDP(m_hDC, points, count);
}
