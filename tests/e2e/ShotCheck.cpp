// shotcheck: looks at screenshots of the stepper dialog for the end-to-end test.
//
//   shotcheck motor FILE           the motor is drawn in the "Graphik" box: black stator,
//                                  red coil markers, green force lines
//   shotcheck noforces FILE        the motor is drawn without any green line
//   shotcheck changed A B REGION   the two pictures differ inside REGION
//   shotcheck same A B REGION      ... do not differ inside REGION (and are of one size)
//   shotcheck where FILE REGION    prints the centre of REGION as "x y" (window pixels)
//   shotcheck stator FILE          prints the display's box and the box of the black pixels
//                                  inside it (stator, coils, rotor) as "w h left top" each
//   shotcheck diff A B OUT         writes OUT: A faded, its pixels that B differs in magenta
// REGION: dialog (the whole picture), graphic (the drawing), forces (the "Kräfte" check box),
// strength (the strength slider), strength-thumb / strength-end (its thumb at position 2 of 1..5,
// its right end), strength-end-thumb (where the thumb is at position 5, inside the focus
// rectangle). Places are found from the window size: the dialog is 354 x 354 dialog units, so a
// dialog unit is width / 354 pixels across and height / 354 down. Exit status 0 when the check
// holds, 1 when not, 2 for a bad call; counts go to standard output.
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Png.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Box {
    int x0, y0, x1, y1;
};

// In dialog units, from the dialog's template.
bool RegionDlu(const std::string& name, double& x0, double& y0, double& x1, double& y1) {
    struct Named {
        const char* name;
        double x0, y0, x1, y1;
    };
    static const Named kRegions[] = {
        {"dialog", 0, 0, 354, 354},           {"graphic", 10, 12, 344, 235},
        {"forces", 16, 321, 26, 331},         {"speed-end", 336, 250, 338, 265},
        {"strength", 151, 267, 340, 282},     {"strength-thumb", 0, 0, 0, 0},
        {"strength-end", 336, 267, 338, 282}, {"strength-end-thumb", 331, 270, 339, 279},
    };
    for (const Named& r : kRegions) {
        if (name != r.name)
            continue;
        x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
        if (name == "strength-thumb") {
            // Position 2 of 1..5: a quarter along the channel, which leaves room for half a
            // thumb (about 5 dialog units) at either end.
            double left = 151 + 5, right = 340 - 5;
            x0 = x1 = left + (right - left) * 0.25;
            y0 = y1 = 274.5;
        }
        return true;
    }
    return false;
}

bool ToPixels(const PixelSurface& s, const std::string& name, Box& box) {
    double x0, y0, x1, y1;
    if (!RegionDlu(name, x0, y0, x1, y1))
        return false;
    double ux = s.width / 354.0, uy = s.height / 354.0;
    box = {static_cast<int>(x0 * ux), static_cast<int>(y0 * uy), static_cast<int>(x1 * ux),
           static_cast<int>(y1 * uy)};
    return true;
}

bool Load(const char* path, PixelSurface& s) {
    std::string error;
    if (!ReadPng(path, s, error)) {
        std::fprintf(stderr, "shotcheck: %s\n", error.c_str());
        return false;
    }
    return true;
}

struct Counts {
    long black = 0, red = 0, green = 0;
};

Counts Count(const PixelSurface& s, const Box& b) {
    Counts c;
    for (int y = b.y0; y < b.y1 && y < s.height; ++y)
        for (int x = b.x0; x < b.x1 && x < s.width; ++x) {
            COLORREF p = ColorOf(s.Row(y)[x]) & 0xFFFFFF;
            c.black += p == RGB(0, 0, 0);
            c.red += p == RGB(255, 0, 0);
            c.green += p == RGB(0, 255, 0);
        }
    return c;
}

long Differences(const PixelSurface& a, const PixelSurface& b, const Box& box) {
    long n = 0;
    for (int y = box.y0; y < box.y1 && y < a.height && y < b.height; ++y)
        for (int x = box.x0; x < box.x1 && x < a.width && x < b.width; ++x)
            n += (ColorOf(a.Row(y)[x]) & 0xFFFFFF) != (ColorOf(b.Row(y)[x]) & 0xFFFFFF);
    return n;
}

// The inclusive box of the pixels of `colour` inside `within`; false when there are none.
bool BoxOf(const PixelSurface& s, COLORREF colour, const Box& within, Box& found) {
    found = {s.width, s.height, -1, -1};
    for (int y = std::max(within.y0, 0); y < std::min(within.y1, s.height); ++y)
        for (int x = std::max(within.x0, 0); x < std::min(within.x1, s.width); ++x)
            if ((ColorOf(s.Row(y)[x]) & 0xFFFFFF) == colour) {
                found.x0 = std::min(found.x0, x);
                found.y0 = std::min(found.y0, y);
                found.x1 = std::max(found.x1, x);
                found.y1 = std::max(found.y1, y);
            }
    return found.x1 >= found.x0;
}

// The display's white client area lies in the upper 240 of the dialog's 354 dialog units,
// where nothing else is white; the black drawing inside it keeps two pixels off its edge.
int Stator(const PixelSurface& s) {
    Box display{}, ink{};
    if (!BoxOf(s, RGB(255, 255, 255), Box{0, 0, s.width, 240 * s.height / 354}, display)) {
        std::printf("no display\n");
        return 1;
    }
    const Box inside{display.x0 + 2, display.y0 + 2, display.x1 - 1, display.y1 - 1};
    if (!BoxOf(s, RGB(0, 0, 0), inside, ink)) {
        std::printf("no drawing\n");
        return 1;
    }
    std::printf("%d %d %d %d %d %d %d %d\n", display.x1 - display.x0 + 1,
                display.y1 - display.y0 + 1, display.x0, display.y0, ink.x1 - ink.x0 + 1,
                ink.y1 - ink.y0 + 1, ink.x0, ink.y0);
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: shotcheck motor|noforces|stator FILE | changed|same A B REGION "
                         "| where FILE REGION | diff A B OUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    std::string command = argv[1];
    PixelSurface first;
    if (!Load(argv[2], first))
        return 2;
    Box box{};
    if (command == "motor" || command == "noforces") {
        ToPixels(first, "graphic", box);
        Counts c = Count(first, box);
        std::printf("black=%ld red=%ld green=%ld\n", c.black, c.red, c.green);
        bool drawn = c.black >= 200 && c.red >= 20;
        return (command == "motor" ? drawn && c.green >= 10 : drawn && c.green == 0) ? 0 : 1;
    }
    if (command == "stator" && argc == 3)
        return Stator(first);
    if (command == "where" && argc == 4) {
        if (!ToPixels(first, argv[3], box))
            return Usage();
        std::printf("%d %d\n", (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
        return 0;
    }
    if (command == "diff" && argc == 5) {
        PixelSurface second;
        if (!Load(argv[3], second))
            return 2;
        PixelSurface out(first.width, first.height);
        for (int y = 0; y < first.height; ++y)
            for (int x = 0; x < first.width; ++x) {
                const COLORREF a = ColorOf(first.Row(y)[x]) & 0xFFFFFF;
                const bool differs =
                    !second.Contains(x, y) || (ColorOf(second.Row(y)[x]) & 0xFFFFFF) != a;
                // Three quarters of the way from the pixel to white, so the differences stand out.
                const auto fade = [](int c) { return c + (255 - c) * 3 / 4; };
                out.Row(y)[x] = PixelOf(
                    differs ? RGB(255, 0, 255)
                            : RGB(fade(GetRValue(a)), fade(GetGValue(a)), fade(GetBValue(a))));
            }
        std::string error;
        if (!WritePng(out, argv[4], error)) {
            std::fprintf(stderr, "shotcheck: %s\n", error.c_str());
            return 2;
        }
        return 0;
    }
    if ((command == "changed" || command == "same") && argc == 5) {
        PixelSurface second;
        if (!Load(argv[3], second) || !ToPixels(first, argv[4], box))
            return Usage();
        long n = Differences(first, second, box);
        std::printf("differing=%ld\n", n);
        if (command == "same" && (first.width != second.width || first.height != second.height)) {
            std::printf("sizes differ: %dx%d and %dx%d\n", first.width, first.height, second.width,
                        second.height);
            return 1;
        }
        return (command == "changed" ? n >= 10 : n == 0) ? 0 : 1;
    }
    return Usage();
}
