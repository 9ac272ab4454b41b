// CDC: the one drawing interface of the program, a thin face over the HDC calls (DcApi.h).
//
// A CDC holds two handles: m_hDC, where drawing goes, and m_hAttribDC, which answers queries
// (GetDeviceCaps, text measuring, colours). Attach sets both; SetAttribDC changes the second,
// as a metafile DC does with the screen DC. Calls that change state (selections, colours,
// modes, mapping, position, saved states) go to both handles when they differ. The destructor
// deletes an attached DC (DeleteDC); Detach hands it over instead.
// SelectObject returns the previous object as a wrapper that stays valid while that object
// exists -- the caller's own CPen etc., or a permanent wrapper kept by the handle table for
// objects without one (stock and default objects) -- so old = SelectObject(&pen); ...;
// SelectObject(old) always works. Pixel rules: see DcApi.h.
#pragma once

#include "platform/gdi/DcApi.h"
#include "platform/gdi/DcCallLog.h"
#include "platform/gdi/GdiTypes.h"

#include <string_view>
#include <vector>

class CGdiObject;
class CPen;
class CBrush;
class CFont;
class CBitmap;
class CRgn;

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC dc);
    HDC Detach();
    void SetAttribDC(HDC dc);
    void SetOutputDC(HDC dc);
    void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    void ReleaseOutputDC() { m_hDC = nullptr; }
    BOOL CreateCompatibleDC(CDC* reference);
    BOOL DeleteDC();
    // Logs the calls on m_hDC (see DcCallLog.h); null turns the log off.
    void SetCallLog(std::vector<DcCall>* log);

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region); // as SelectClipRgn
    HGDIOBJ SelectObject(HGDIOBJ object);
    // The previous object of the stock object's kind.
    CGdiObject* SelectStockObject(int index);

    int SaveDC();
    BOOL RestoreDC(int saved);

    POINT MoveTo(int x, int y); // the previous position
    POINT MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    POINT GetCurrentPosition() const;
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polyline(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL PolyPolygon(const POINT* points, const int* counts, int polygons);
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT rect);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    void FillRect(LPCRECT rect, CBrush* brush);
    void DrawFocusRect(LPCRECT rect);
    BOOL DrawIcon(int x, int y, HICON icon);

    int SelectClipRgn(CRgn* region); // null removes the clip
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect);
    int GetClipBox(LPRECT rect) const;

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int rop2);
    int GetROP2() const;

    BOOL TextOut(int x, int y, const char* text, int length);
    BOOL TextOut(int x, int y, std::string_view text);
    BOOL TextOutA(int x, int y, const char* text, int length) {
        return TextOut(x, y, text, length);
    }
    BOOL GetTextExtentPoint32(const char* text, int length, SIZE* size) const;
    BOOL GetTextExtentPoint32A(const char* text, int length, SIZE* size) const {
        return GetTextExtentPoint32(text, length, size);
    }
    SIZE GetTextExtent(const char* text, int length) const;
    SIZE GetTextExtent(std::string_view text) const;

    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF color);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                DWORD rop);

    int GetDeviceCaps(int index) const;

    int SetMapMode(int mode);
    int GetMapMode() const;
    POINT SetWindowOrg(int x, int y);
    SIZE SetWindowExt(int x, int y);
    POINT SetViewportOrg(int x, int y);
    SIZE SetViewportExt(int x, int y);
    BOOL LPtoDP(POINT* points, int count = 1) const;

private:
    // The attribute DC if there is one, else the output DC: where queries go.
    HDC QueryDc() const { return m_hAttribDC != nullptr ? m_hAttribDC : m_hDC; }
    HGDIOBJ SelectBoth(HGDIOBJ object);
};
