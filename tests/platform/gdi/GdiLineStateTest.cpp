// LineTo keeps what it derives from the DC (clip, origin, pen width and inks) between calls.
// These tests hold it to the plain path: after any sequence of state changes, a chain of
// LineTo gives exactly the pixels of Polyline through the same points on a twin DC, for
// random pens, raster operations, backgrounds, clips, mappings, saved states, bitmaps and
// surfaces resized in place.
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/DcApi.h"
#include "platform/gdi/PixelSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 41;
constexpr int kHeight = 29;

enum class DcSort { Memory, Surface };

// One of the twin DCs with the surfaces it can draw on.
struct Twin {
    CDC dc;
    // Memory DCs: a colour bitmap, a colour one of another size and a monochrome one.
    CBitmap bitmaps[3];
    CBitmap* original = nullptr;
    int selected = 0;
    std::shared_ptr<PixelSurface> fixed; // surface DCs

    explicit Twin(DcSort sort) {
        if (sort == DcSort::Memory) {
            dc.CreateCompatibleDC(nullptr);
            bitmaps[0].CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
            bitmaps[1].CreateBitmap(kHeight, kWidth + 7, 1, 32, nullptr);
            bitmaps[2].CreateBitmap(kWidth, kHeight, 1, 1, nullptr);
            original = dc.SelectObject(&bitmaps[0]);
        } else {
            fixed = std::make_shared<PixelSurface>(kWidth + 6, kHeight + 4, 32, 0);
            // Logical (0, 0) at surface pixel (3, 2); the DC may draw on all but the border.
            dc.Attach(CreateSurfaceDC(fixed, POINT{3, 2}, RECT{1, 1, kWidth + 5, kHeight + 3}));
        }
    }
    ~Twin() {
        if (original != nullptr) {
            dc.SelectObject(original);
        }
    }
    PixelSurface& Surface() { return fixed ? *fixed : *bitmaps[selected].GetSurface(); }
};

// What both twins share: pens and regions, and the random source of every choice.
class LineStateFuzz {
public:
    explicit LineStateFuzz(unsigned stream) : random(stream) {
        const int styles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                              PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        const int widths[] = {0, 1, 1, 2, 3};
        for (int style : styles) {
            for (int width : widths) {
                pens.push_back(std::make_unique<CPen>(style, width, Colour()));
            }
        }
        for (int i = 0; i < 6; ++i) {
            auto region = std::make_unique<CRgn>();
            region->CreateRectRgn(Int(-5, kWidth), Int(-5, kHeight), Int(0, kWidth + 5),
                                  Int(0, kHeight + 5));
            regions.push_back(std::move(region));
        }
    }

    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    COLORREF Colour() {
        // Mostly a few colours, so that raster operations meet pixels they change and keep.
        const COLORREF few[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(12, 200, 77)};
        return Int(0, 3) > 0 ? few[Int(0, 3)] : static_cast<COLORREF>(Int(0, 0xFFFFFF));
    }
    int Coordinate(int extent) {
        const int kind = Int(0, 19);
        if (kind < 15) {
            return Int(-12, extent + 12);
        }
        if (kind < 19) {
            return Int(-3000, 3000);
        }
        return Int(0, 1) ? INT_MAX - Int(0, 2) : INT_MIN + Int(0, 2);
    }

    // Applies one random state change to both twins; returns what it did.
    std::string ChangeState(Twin& a, Twin& b, DcSort sort) {
        std::ostringstream said;
        const auto both = [&](auto call) {
            call(a);
            call(b);
        };
        switch (Int(0, 11)) {
        case 0: {
            CPen* pen =
                pens[static_cast<std::size_t>(Int(0, static_cast<int>(pens.size()) - 1))].get();
            LOGPEN log{};
            pen->GetLogPen(&log);
            said << "pen style " << log.lopnStyle << " width " << log.lopnWidth.x;
            both([&](Twin& t) { t.dc.SelectObject(pen); });
            break;
        }
        case 1: {
            const int rop2 = Int(R2_BLACK, R2_WHITE);
            said << "rop2 " << rop2;
            both([&](Twin& t) { t.dc.SetROP2(rop2); });
            break;
        }
        case 2: {
            const int mode = Int(0, 1) ? OPAQUE : TRANSPARENT;
            const COLORREF colour = Colour();
            said << "bk mode " << mode << " colour " << colour;
            both([&](Twin& t) {
                t.dc.SetBkMode(mode);
                t.dc.SetBkColor(colour);
            });
            break;
        }
        case 3: {
            const int l = Int(-5, kWidth), t = Int(-5, kHeight);
            const int r = Int(l - 2, kWidth + 5), bottom = Int(t - 2, kHeight + 5);
            said << "intersect clip " << l << " " << t << " " << r << " " << bottom;
            both([&](Twin& twin) { twin.dc.IntersectClipRect(l, t, r, bottom); });
            break;
        }
        case 4: {
            const int index = Int(-1, static_cast<int>(regions.size()) - 1);
            CRgn* region = index < 0 ? nullptr : regions[static_cast<std::size_t>(index)].get();
            said << "clip region " << index;
            both([&](Twin& t) { t.dc.SelectClipRgn(region); });
            break;
        }
        case 5: {
            const bool scaled = Int(0, 1) == 1;
            const auto extent = [&] { return Int(1, 3) * (Int(0, 1) ? 1 : -1); };
            const int wx = extent(), wy = extent(), vx = extent(), vy = extent();
            said << "map " << (scaled ? "anisotropic " : "text ") << wx << " " << wy << " " << vx
                 << " " << vy;
            both([&](Twin& t) {
                t.dc.SetMapMode(scaled ? MM_ANISOTROPIC : MM_TEXT);
                t.dc.SetWindowExt(wx, wy);
                t.dc.SetViewportExt(vx, vy);
            });
            break;
        }
        case 6: {
            const int wx = Int(-6, 6), wy = Int(-6, 6), vx = Int(-6, 6), vy = Int(-6, 6);
            said << "origins " << wx << " " << wy << " " << vx << " " << vy;
            both([&](Twin& t) {
                t.dc.SetWindowOrg(wx, wy);
                t.dc.SetViewportOrg(vx, vy);
            });
            break;
        }
        case 7:
            said << "save";
            both([&](Twin& t) { t.dc.SaveDC(); });
            break;
        case 8:
            said << "restore";
            both([&](Twin& t) { t.dc.RestoreDC(-1); });
            break;
        case 9:
            if (sort == DcSort::Memory) {
                const int index = Int(0, 2);
                said << "bitmap " << index;
                both([&](Twin& t) {
                    t.dc.SelectObject(&t.bitmaps[index]);
                    t.selected = index;
                });
            }
            break;
        case 10: {
            // The surface object stays, its size or depth changes: what a LineTo keeps must
            // follow. One thing at a time, so that each must be noticed on its own.
            const PixelSurface& now = a.Surface();
            int w = now.width, h = now.height, bits = now.bitsPerPixel;
            switch (Int(0, 2)) {
            case 0:
                w = Int(1, kWidth + 8);
                break;
            case 1:
                h = Int(1, kHeight + 8);
                break;
            default:
                bits = bits == 1 ? 32 : 1;
                break;
            }
            said << "resize " << w << " " << h << " " << bits;
            both([&](Twin& t) { t.Surface() = PixelSurface(w, h, bits, 0); });
            Scribble(a.Surface(), b.Surface());
            break;
        }
        default: {
            said << "scribble";
            Scribble(a.Surface(), b.Surface());
            break;
        }
        }
        return said.str();
    }

    // The same random pixels on both surfaces (only black and white on monochrome ones).
    void Scribble(PixelSurface& a, PixelSurface& b) {
        for (std::size_t i = 0; i < a.pixels.size(); ++i) {
            const COLORREF c = Colour();
            a.pixels[i] = b.pixels[i] = a.bitsPerPixel == 1 ? (c & 1 ? 0xFFFFFF : 0) : c;
        }
    }

    std::mt19937 random;
    std::vector<std::unique_ptr<CPen>> pens;
    std::vector<std::unique_ptr<CRgn>> regions;
};

void ExpectLineToMatchesPolyline(DcSort sort, unsigned stream) {
    LineStateFuzz fuzz(stream);
    Twin fast(sort), plain(sort);
    fuzz.Scribble(fast.Surface(), plain.Surface());
    std::string history;
    for (int round = 0; round < 1500; ++round) {
        const int changes = fuzz.Int(0, 2);
        for (int i = 0; i < changes; ++i) {
            history += fuzz.ChangeState(fast, plain, sort) + "; ";
        }
        std::vector<POINT> chain(static_cast<std::size_t>(fuzz.Int(2, 7)));
        std::ostringstream points;
        for (POINT& p : chain) {
            p = POINT{fuzz.Coordinate(kWidth), fuzz.Coordinate(kHeight)};
            points << " (" << p.x << "," << p.y << ")";
        }
        fast.dc.MoveTo(chain[0]);
        for (std::size_t i = 1; i < chain.size(); ++i) {
            fast.dc.LineTo(chain[i]);
        }
        plain.dc.Polyline(chain.data(), static_cast<int>(chain.size()));
        const PixelSurface& got = fast.Surface();
        const PixelSurface& want = plain.Surface();
        ASSERT_EQ(got.pixels, want.pixels) << "stream " << stream << " round " << round << " chain"
                                           << points.str() << "\nafter: " << history;
        EXPECT_EQ(fast.dc.GetCurrentPosition().x, chain.back().x);
        if (history.size() > 2000) {
            history.erase(0, history.size() - 2000); // the recent changes tell the story
        }
    }
}

} // namespace

TEST(GdiLineState, LineToChainsDrawWhatPolylineDrawsOnMemoryDcs) {
    for (unsigned stream : {1u, 2u, 3u}) {
        ExpectLineToMatchesPolyline(DcSort::Memory, stream);
    }
}

TEST(GdiLineState, LineToChainsDrawWhatPolylineDrawsOnSurfaceDcs) {
    for (unsigned stream : {4u, 5u}) {
        ExpectLineToMatchesPolyline(DcSort::Surface, stream);
    }
}

// A state change between two LineTo calls of one chain reaches the second one.
TEST(GdiLineState, AChangeInTheMiddleOfAChainTakesEffect) {
    Twin twin(DcSort::Memory);
    PixelSurface& s = twin.Surface();
    std::fill(s.pixels.begin(), s.pixels.end(), RGB(255, 255, 255));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* old = twin.dc.SelectObject(&red);
    twin.dc.MoveTo(0, 1);
    twin.dc.LineTo(4, 1);
    twin.dc.SelectObject(&blue);
    twin.dc.LineTo(8, 1);
    twin.dc.SetROP2(R2_NOP);
    twin.dc.LineTo(12, 1);
    twin.dc.SetROP2(R2_COPYPEN);
    twin.dc.IntersectClipRect(0, 0, 14, 1);
    twin.dc.LineTo(16, 1);
    twin.dc.SelectObject(old);
    EXPECT_EQ(ColorOf(s.Row(1)[3]), RGB(255, 0, 0));
    EXPECT_EQ(ColorOf(s.Row(1)[4]), RGB(0, 0, 255));
    EXPECT_EQ(ColorOf(s.Row(1)[8]), RGB(255, 255, 255));
    EXPECT_EQ(ColorOf(s.Row(1)[12]), RGB(255, 255, 255)); // clipped away
}
