// The DC's state: defaults, selections and their previous objects, saved states, clip,
// mapping, device queries, surface DCs, stale handles and the call log.
#include "platform/gdi/GdiObjects.h"
#include "tests/support/TestCanvas.h"

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/DcApi.h"
#include "platform/gdi/Screen.h"

#include <gtest/gtest.h>

// The tests set DC state through the CDC wrapper or the plain HDC functions and read it back
// through getters or through the pixels that drawing leaves. TestCanvas pairs a DC with a surface
// that At and Count inspect directly, so a line or a fill serves as the probe for the current pen,
// clip or mapping. Both faces work on the one handle in m_hDC, so a change made through either
// shows in the other. Screen measurements are shared between DCs, so the test that alters them has
// to put the saved ones back.
TEST(GdiDcState, NewMemoryDcDefaults) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(GetCurrentObject(dc.m_hDC, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc.m_hDC, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    BITMAP info;
    ASSERT_TRUE(GetObject(GetCurrentObject(dc.m_hDC, OBJ_BITMAP), sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    LOGFONTA font;
    ASSERT_TRUE(GetObject(GetCurrentObject(dc.m_hDC, OBJ_FONT), sizeof font, &font));
    EXPECT_STREQ(font.lfFaceName, "MS Shell Dlg");
    // A negative height measures the characters without the internal leading, so this is 11 pixels
    // of character height, not of cell height.
    EXPECT_EQ(font.lfHeight, -11);
    // Compatible with a fresh memory DC means monochrome, as on Win32.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 3, 3));
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmBitsPixel, 1);
}

TEST(GdiDcState, SelectObjectReturnsAWrapperOfThePreviousObject) {
    TestCanvas canvas(4, 4);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* original = canvas.dc.SelectObject(&red);
    ASSERT_NE(original, nullptr); // the stock black pen, wrapped permanently
    EXPECT_EQ(original->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(canvas.dc.SelectObject(&blue), &red); // the caller's own wrapper
    EXPECT_EQ(canvas.dc.SelectObject(original), &blue);
    EXPECT_EQ(canvas.dc.SelectObject(&red), original); // the same permanent wrapper again
    // Puts the stock pen back before the local pens are destroyed; they are declared after the
    // canvas and so go first. The line then has to be black, which shows that the pen really
    // changed and not just the returned pointer.
    canvas.dc.SelectObject(original);
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(4, 0);
    EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 0));
    // The cast picks the CPen overload, as a bare nullptr would fit the other pointer overloads
    // too.
    EXPECT_EQ(canvas.dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
}

TEST(GdiDcState, DeletedSelectedObjectKeepsDrawingUntilReplaced) {
    TestCanvas canvas(6, 2);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ original = SelectObject(canvas.dc.m_hDC, red);
    // Deleting succeeds and the handle dies at once, but the DC still holds the pen behind it, so
    // the line in row 0 comes out red.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(IsGdiObject(red));
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(6, 0);
    EXPECT_EQ(canvas.At(3, 0), RGB(255, 0, 0));
    // Selecting another pen hands back the dead handle, which nothing can use.
    EXPECT_EQ(SelectObject(canvas.dc.m_hDC, original), static_cast<HGDIOBJ>(red));
    // A failed selection must leave the current pen alone: the black one selected just before
    // draws row 1.
    EXPECT_EQ(SelectObject(canvas.dc.m_hDC, red), nullptr);
    canvas.dc.MoveTo(0, 1);
    canvas.dc.LineTo(6, 1);
    EXPECT_EQ(canvas.At(3, 1), RGB(0, 0, 0));

    // The same for a bitmap: the DC's surface stays alive.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc.m_hDC, bitmap);
    DeleteObject(bitmap);
    dc.FillSolidRect(0, 0, 4, 4, RGB(1, 2, 3));
    // The default bitmap is a single pixel, so (3, 3) can read back the fill colour only if the
    // deleted 4 by 4 bitmap is still the DC's surface.
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(1, 2, 3));
    SelectObject(dc.m_hDC, oldBitmap);
}

TEST(GdiDcState, SaveAndRestoreGiveBackObjectsModesAndClip) {
    TestCanvas canvas(10, 10);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush green(RGB(0, 255, 0));
    HGDIOBJ pen0 = GetCurrentObject(canvas.dc.m_hDC, OBJ_PEN);
    // Saves are numbered from 1 and stack up. Save 1 holds the untouched DC; save 2 adds the red
    // pen, the text colour, the transparent mode and the 5 by 5 clip; save 3 adds the green brush
    // and the 2 by 2 clip.
    EXPECT_EQ(canvas.dc.SaveDC(), 1);
    canvas.dc.SelectObject(&red);
    canvas.dc.SetTextColor(RGB(1, 1, 1));
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.IntersectClipRect(0, 0, 5, 5);
    EXPECT_EQ(canvas.dc.SaveDC(), 2);
    canvas.dc.SelectObject(&green);
    canvas.dc.IntersectClipRect(0, 0, 2, 2);
    EXPECT_EQ(canvas.dc.SaveDC(), 3);

    EXPECT_TRUE(canvas.dc.RestoreDC(2)); // numbered: back to the second save, dropping the third
    EXPECT_EQ(GetCurrentObject(canvas.dc.m_hDC, OBJ_PEN), red.m_hObject);
    // The green brush was selected after save 2, so going back to that save must take it out
    // again.
    EXPECT_NE(GetCurrentObject(canvas.dc.m_hDC, OBJ_BRUSH), green.m_hObject);
    RECT box;
    canvas.dc.GetClipBox(&box);
    EXPECT_EQ(box.right, 5);
    canvas.dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 0));
    // 5 * 5 = 25 pixels. Had the clip from before save 3 stayed in force, only 2 * 2 = 4 would be
    // black.
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 25);

    // -1 means the newest save still held. Restoring 2 used up saves 2 and 3, so this one lands on
    // save 1 with the original pen, colours and unclipped surface.
    EXPECT_TRUE(canvas.dc.RestoreDC(-1));
    EXPECT_EQ(GetCurrentObject(canvas.dc.m_hDC, OBJ_PEN), pen0);
    EXPECT_EQ(canvas.dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
    canvas.dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 0));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 100);
    EXPECT_FALSE(canvas.dc.RestoreDC(-1)); // nothing saved any more
    EXPECT_FALSE(canvas.dc.RestoreDC(0));
    EXPECT_FALSE(canvas.dc.RestoreDC(7));
}

TEST(GdiDcState, ClipRegionIsCopiedAndNullRemovesIt) {
    TestCanvas canvas(8, 8);
    {
        CRgn region;
        region.CreateRectRgn(2, 2, 4, 4);
        EXPECT_EQ(canvas.dc.SelectClipRgn(&region), SIMPLEREGION);
    } // deleting the region leaves the clip in place
    canvas.dc.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 0));
    // Right and bottom edges are left out, so the region from 2 to 4 covers 2 * 2 pixels.
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 4);
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), CLR_INVALID); // outside the clip
    canvas.dc.SelectClipRgn(nullptr);
    canvas.dc.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 0));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 64);
    // The rectangle lies wholly beyond the 8 by 8 surface, so the clip becomes empty. Empty is not
    // the same as having no clip: the white fill that follows must change nothing, and all 64
    // pixels stay black.
    EXPECT_EQ(canvas.dc.IntersectClipRect(10, 10, 20, 20), NULLREGION);
    canvas.dc.FillSolidRect(0, 0, 8, 8, RGB(255, 255, 255));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 64);
}

TEST(GdiDcState, ViewportAndWindowOriginsAndExtentsMapDrawing) {
    TestCanvas canvas(10, 10);
    canvas.dc.SetViewportOrg(5, 5);
    canvas.dc.SetWindowOrg(1, 0);
    canvas.dc.SetPixel(1, 0, RGB(0, 0, 0)); // logical (1, 0) -> device (5, 5)
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 0));
    // GetPixel maps its arguments as SetPixel does, while At reads the surface at device
    // coordinates, so (1, 0) here and (5, 5) there are the same pixel.
    EXPECT_EQ(canvas.dc.GetPixel(1, 0), RGB(0, 0, 0));
    // The mode is set before the extents because on Win32 the extents are fixed under MM_TEXT and
    // setting them there has no effect.
    canvas.dc.SetMapMode(MM_ANISOTROPIC);
    canvas.dc.SetViewportOrg(0, 0);
    canvas.dc.SetWindowOrg(0, 0);
    canvas.dc.SetWindowExt(100, 100);
    canvas.dc.SetViewportExt(10, -10); // ten logical units a pixel, y up
    POINT p{50, -30};
    // Each axis is scaled by viewport extent over window extent: 50 * 10 / 100 = 5 and -30 * -10 /
    // 100 = 3. The negative viewport extent turns the y axis over.
    canvas.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 3);
    canvas.dc.FillSolidRect(0, 0, 20, -20, RGB(9, 9, 9)); // device (0,0)-(2,2)
    EXPECT_EQ(canvas.Count(RGB(9, 9, 9)), 4);
}

TEST(GdiDcState, DeviceCapsOfScreenAndMemoryDcs) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1280);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 339); // 1280 px at 96 dpi
    // Millimetres are pixels * 25.4 / 96, rounded to nearest: 1280 gives 338.67, hence 339, and
    // 1024 gives 270.93, hence 271.
    EXPECT_EQ(GetDeviceCaps(screen, VERTSIZE), 271);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 1280); // the reference device's, not its bitmap's
    EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);  // the screen DC draws nowhere
    // Drawing on the screen DC reports success although no pixel changes, so the return value does
    // not tell a caller that anything was painted.
    EXPECT_TRUE(Rectangle(screen, 0, 0, 10, 10));

    const ScreenInfo saved = GetScreenInfo();
    ScreenInfo presenter = saved;
    presenter.widthPx = 1920;
    presenter.widthMm = 500;
    ASSERT_TRUE(SetScreenInfo(presenter));
    // Both DCs were created before the change and still report the new sizes, so device caps are
    // looked up at the time of the call and not stored in the DC.
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
    EXPECT_EQ(GetDeviceCaps(memory, HORZSIZE), 500);
    presenter.widthPx = 0;
    // A width of zero pixels is refused.
    EXPECT_FALSE(SetScreenInfo(presenter));
    ASSERT_TRUE(SetScreenInfo(saved));
    DeleteDC(memory);
    // A DC from GetDC goes back through ReleaseDC, one from CreateCompatibleDC through DeleteDC.
    EXPECT_EQ(ReleaseDC(nullptr, screen), TRUE);
}

TEST(GdiDcState, SurfaceDcDrawsAtItsOriginInsideItsClip) {
    auto surface = std::make_shared<PixelSurface>(10, 10, 32, RGB(255, 255, 255));
    // The origin and the clip are both given in surface pixels. Logical (0, 0) is surface pixel
    // (3, 2), and the clip spans columns 3 to 6 and rows 2 to 4.
    HDC dc = CreateSurfaceDC(surface, POINT{3, 2}, RECT{3, 2, 7, 5});
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 1, 1)), RGB(1, 1, 1));
    EXPECT_EQ(ColorOf(surface->Row(2)[3]), RGB(1, 1, 1));
    const RECT all{-10, -10, 20, 20};
    FillSolidRect(dc, &all, RGB(0, 0, 0));
    // The fill reaches past the surface on every side, yet only the clip's 4 * 3 = 12 pixels turn
    // black. Comparing stored pixels with a COLORREF works here because black is the same in
    // either byte order.
    EXPECT_EQ(std::count(surface->pixels.begin(), surface->pixels.end(), RGB(0, 0, 0)), 12);
    RECT box;
    GetClipBox(dc, &box);
    // The box comes back in logical coordinates: the surface clip minus the origin, so 3 - 3 = 0
    // on the left, 7 - 3 = 4 on the right and 5 - 2 = 3 at the bottom.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 4);
    EXPECT_EQ(box.bottom, 3);
    DeleteDC(dc);
}

TEST(GdiDcState, StaleDcHandlesAreSafeNoOps) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(LineTo(dc, 5, 5));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
    // Zero can stand for failure because the first save is numbered 1.
    EXPECT_EQ(SaveDC(dc), 0);
    // A null handle means the screen, but a dead one is not treated as null: the call fails.
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    EXPECT_FALSE(DeleteObject(dc)); // a DC is not an object to DeleteObject
    TestCanvas canvas(4, 4);
    EXPECT_FALSE(canvas.dc.BitBlt(0, 0, 4, 4, nullptr, 0, 0, SRCCOPY)); // needs a source
    // BLACKNESS does not use source pixels, so a null source is accepted here.
    EXPECT_TRUE(canvas.dc.BitBlt(0, 0, 4, 4, nullptr, 0, 0, BLACKNESS));
    EXPECT_FALSE(BitBlt(canvas.dc.m_hDC, 0, 0, 4, 4, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(canvas.dc.SelectObject(reinterpret_cast<HGDIOBJ>(0x777)), nullptr);
    EXPECT_FALSE(canvas.dc.Polyline(nullptr, 3));
    const POINT one[] = {{0, 0}};
    EXPECT_FALSE(canvas.dc.Polygon(one, -4));
    const int badCounts[] = {3, -1};
    // The counts add up to a positive 2, so a check of the total alone would let the -1 through.
    // The array holds just one point, so the refusal has to come before the points are read.
    EXPECT_FALSE(canvas.dc.PolyPolygon(one, badCounts, 2));
}

TEST(GdiDcState, CallLogRecordsCallsInOrderThroughEitherFace) {
    TestCanvas canvas(20, 20);
    std::vector<DcCall> log;
    // The DC writes into the caller's vector, which has to outlive the logging. The vector is
    // destroyed before the canvas, and passing nullptr further down detaches it in time.
    canvas.dc.SetCallLog(&log);
    CPen pen(PS_DOT, 1, RGB(0, 0, 255));
    canvas.dc.SaveDC();
    CPen* old = canvas.dc.SelectObject(&pen);
    canvas.dc.MoveTo(1, 2);
    LineTo(canvas.dc.m_hDC, 3, 4); // the HDC call lands in the same log
    const POINT triangle[] = {{0, 0}, {5, 0}, {0, 5}};
    canvas.dc.Polygon(triangle, 3);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SelectObject(old);
    canvas.dc.RestoreDC(-1);
    canvas.dc.SetCallLog(nullptr);
    canvas.dc.LineTo(9, 9); // no longer logged
    // A pen is logged as style, width and colour. The colour is the COLORREF in hex, which keeps
    // blue in the high byte, so RGB(0, 0, 255) reads ff0000. Polygon logs its point count and then
    // the coordinates.
    EXPECT_EQ(FormatDcCalls(log), (std::vector<std::string>{
                                      "SaveDC",
                                      "SelectObject pen 2 1 ff0000",
                                      "MoveTo 1 2",
                                      "LineTo 3 4",
                                      "Polygon 3 0 0 5 0 0 5",
                                      "SetBkMode 1",
                                      "SelectObject pen 0 0 000000",
                                      "RestoreDC -1",
                                  }));
    // The text leaves the handle out; the entry itself keeps it, so a test can tell two pens with
    // equal properties apart.
    EXPECT_EQ(log[1].object, pen.m_hObject);
}
