// The file around one PDF page that the page writer (PdfPageWriter.cpp) draws: its content
// stream, the TrueType fonts its texts use (each file embedded whole, its glyphs addressed by
// index through Identity-H, with the widths and a ToUnicode map of the glyphs used, so that
// readers place the glyphs by the font's own advances and can copy the text) and its images
// (RGB, with a colour key where one colour is left out). Streams are compressed with zlib.
// Internal to platform/gdi.
#pragma once

#include "platform/gdi/FontEngine.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A number as PDF writes it: at most `decimals` places, no trailing zeros, no "-0".
std::string PdfNumber(double value, int decimals);

class PdfFile {
public:
    // The sheet in points.
    PdfFile(double widthPt, double heightPt) : widthPt(widthPt), heightPt(heightPt) {}

    // The content stream's resource name of the font's file ("F1", ...), the glyphs of the
    // string noted as used; empty when the font has no file that can be read.
    std::string UseFont(const LoadedFont& font, const std::vector<FontGlyph>& glyphs);
    // The resource name of a new image of width x height pixels, rows from the top, three
    // bytes (red, green, blue) a pixel; with a key, pixels of that colour are left out.
    std::string AddImage(int width, int height, std::vector<std::uint8_t> rgb, bool keyed,
                         std::uint32_t keyRgb);

    // The whole file with `content` as the page's drawing; false with a message when a font
    // file could not be read or zlib failed.
    bool Finish(const std::string& content, std::vector<std::uint8_t>& pdf, std::string& error);

private:
    struct Font {
        std::string name;
        std::string path;
        FontFileFacts facts;
        std::map<unsigned, std::pair<int, char32_t>> glyphs; // index: advance, character
    };
    struct Image {
        std::string name;
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgb;
        bool keyed = false;
        std::uint32_t keyRgb = 0;
    };

    double widthPt;
    double heightPt;
    std::vector<Font> fonts;
    std::vector<Image> images;
};
