/*
 * Builds a one-page PDF in memory. UseFont and AddImage record what the page draws with and return
 * the resource names its content stream must use. Finish then numbers the objects, writes fonts
 * and images as compressed streams, and closes with the page tree, the content and the xref table.
 * Both recording calls must therefore come before Finish. Font files are read only in Finish, so
 * they must still be readable then.
 */
#include "platform/gdi/PdfFile.h"

#include "platform/gdi/FileBytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

std::string Number(double value) {
    return PdfNumber(value, 4);
}

bool Deflate(const std::string& in, std::string& out) {
    // compressBound gives the worst-case size, so the output always has room. compress2 then sets
    // size to the bytes really used, and the second resize cuts the rest.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    out.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    out.resize(size);
    return true;
}

// UTF-16BE hex of a character, for the ToUnicode map.
std::string Utf16Hex(char32_t c) {
    char text[16];
    // Characters past U+FFFF need a surrogate pair: for U+1F600, v is 0xF600, which gives D83D and
    // DE00. Values past 0x10FFFF take the other branch and become FFFD.
    if (c >= 0x10000 && c <= 0x10FFFF) {
        const char32_t v = c - 0x10000;
        std::snprintf(text, sizeof text, "%04X%04X", unsigned(0xD800 + (v >> 10)),
                      unsigned(0xDC00 + (v & 0x3FF)));
    } else {
        std::snprintf(text, sizeof text, "%04X", unsigned(c > 0xFFFF ? 0xFFFD : c));
    }
    return text;
}

// Objects numbered from 1, written in order, with their offsets kept for the xref table.
class ObjectWriter {
public:
    // Gives out a number before its object is written, so objects can refer to one another in any
    // order.
    int Reserve() { return next++; }
    void Begin(int number) {
        // The number must come from Reserve, or the index falls outside the table. The offset is
        // taken before the header is appended, because xref must point at the object's first byte.
        offsets.resize(static_cast<std::size_t>(next - 1), 0);
        offsets[static_cast<std::size_t>(number - 1)] = out.size();
        out += std::to_string(number) + " 0 obj\n";
    }
    void Object(int number, const std::string& body) {
        Begin(number);
        out += body + "\nendobj\n";
    }
    // A stream, compressed when that makes it smaller.
    bool Stream(int number, const std::string& dictionary, const std::string& data) {
        // Packed before Begin, so a zlib failure leaves no half-written object in the output.
        std::string packed;
        if (!Deflate(data, packed)) {
            return false;
        }
        Begin(number);
        out += "<< " + dictionary + " /Filter /FlateDecode /Length " +
               std::to_string(packed.size()) + " >>\nstream\n" + packed + "\nendstream\nendobj\n";
        return true;
    }
    std::string Finish(int root) {
        const std::size_t xref = out.size();
        offsets.resize(static_cast<std::size_t>(next - 1), 0);
        // One more than the objects reserved, because entry 0 heads the free list: nine objects
        // give a count of 10.
        const std::size_t count = offsets.size() + 1;
        out += "xref\n0 " + std::to_string(count) + "\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) {
            char line[24];
            // Each xref entry must be exactly 20 bytes, which is why a space stands before the
            // newline.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            out += line;
        }
        out += "trailer\n<< /Size " + std::to_string(count) + " /Root " + std::to_string(root) +
               " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        // A member is not moved out by a plain return, so the move saves copying the whole file.
        // The writer is spent afterwards.
        return std::move(out);
    }
    // Offsets count from this header, so it has to be in place before the first Begin. The bytes
    // above 127 mark the file as binary.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";

private:
    std::vector<std::size_t> offsets;
    int next = 1;
};

} // namespace

// Fixed notation, since PDF numbers allow no exponent. With four decimals 12.5 gives "12.5", 3
// gives "3", and -0.00001 gives "-0", which becomes "0". Zeros are stripped only after a point, so
// 100 with no decimals stays "100".
std::string PdfNumber(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') {
            s.pop_back();
        }
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    return s == "-0" ? "0" : s;
}

// Fonts are matched by file path, so one file is embedded once however often it is used. An empty
// name means the font has no file or its facts could not be read; nothing is recorded then.
std::string PdfFile::UseFont(const LoadedFont& font, const std::vector<FontGlyph>& glyphs) {
    if (font.IsEmpty() || font.FilePath().empty()) {
        return {};
    }
    Font* found = nullptr;
    for (Font& f : fonts) {
        if (f.path == font.FilePath()) {
            found = &f;
        }
    }
    if (found == nullptr) {
        Font f;
        if (!GetFontFileFacts(font, f.facts)) {
            return {};
        }
        f.name = "F" + std::to_string(fonts.size() + 1);
        f.path = font.FilePath();
        fonts.push_back(std::move(f));
        // Taken from the list, not from f, which has just been moved away.
        found = &fonts.back();
    }
    for (const FontGlyph& g : glyphs) {
        // Finish reads the advance for the widths and the code point for the ToUnicode map.
        found->glyphs.emplace(g.index, std::make_pair(g.advanceUnits, g.codePoint));
    }
    return found->name;
}

// Every call adds a new image, even for equal pixels. The rgb data must hold width * height * 3
// bytes, because Finish declares three 8-bit components per pixel.
std::string PdfFile::AddImage(int width, int height, std::vector<std::uint8_t> rgb, bool keyed,
                              std::uint32_t keyRgb) {
    Image image;
    image.name = "Im" + std::to_string(images.size() + 1);
    image.width = width;
    image.height = height;
    image.rgb = std::move(rgb);
    image.keyed = keyed;
    image.keyRgb = keyRgb;
    images.push_back(std::move(image));
    return images.back().name;
}

// The caller's pdf is assigned only at the very end, so a failure leaves it as it was.
bool PdfFile::Finish(const std::string& content, std::vector<std::uint8_t>& pdf,
                     std::string& error) {
    ObjectWriter w;
    const int catalog = 1, pages = 2, page = 3, contents = 4;
    // These must be the first reservations: they yield 1 to 4, which the constants above and the
    // literal references "2 0 R", "3 0 R" and "4 0 R" below rely on.
    for (int i = 0; i < 4; ++i) {
        w.Reserve();
    }
    std::string fontResources;
    std::string imageResources;
    std::vector<int> fontObjects;
    for (const Font& f : fonts) {
        // Reserved together because the font dictionaries name each other before all are written.
        // The first font gets 5 to 9.
        const int type0 = w.Reserve(), cid = w.Reserve(), descriptor = w.Reserve(),
                  file = w.Reserve(), toUnicode = w.Reserve();
        fontResources += " /" + f.name + " " + std::to_string(type0) + " 0 R";
        std::vector<std::uint8_t> fileBytes;
        if (!ReadFileBytes(f.path, fileBytes, error)) {
            return false;
        }
        const std::string bytes(fileBytes.begin(), fileBytes.end());
        if (bytes.empty()) {
            error = "the font file " + f.path + " is empty";
            return false;
        }
        // PDF measures glyphs in thousandths of an em: at 2048 units per em, an advance of 1024
        // becomes 500.
        const double perUnit = 1000.0 / f.facts.unitsPerEm;
        const auto thousandths = [&](int units) { return Number(units * perUnit); };
        const std::string base = f.facts.postScriptName;
        w.Object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + base +
                            " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cid) +
                            " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>");
        std::string widths;
        for (const auto& [index, use] : f.glyphs) {
            // One single-glyph run per used glyph, such as "36 [500]". A glyph left out would get
            // the format's default width.
            widths += std::to_string(index) + " [" + thousandths(use.first) + "] ";
        }
        w.Object(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + base +
                          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                          "/Supplement 0 >> /FontDescriptor " +
                          std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /W [" + widths +
                          "] >>");
        // An upright proportional font gives 32, an italic fixed-pitch one 1 + 32 + 64 = 97.
        const int flags =
            (f.facts.fixedPitch ? 1 : 0) | 32 | (f.facts.italicAngleDeg != 0 ? 64 : 0);
        w.Object(descriptor,
                 "<< /Type /FontDescriptor /FontName /" + base + " /Flags " +
                     std::to_string(flags) + " /FontBBox [" + thousandths(f.facts.bboxLeft) + " " +
                     thousandths(f.facts.bboxBottom) + " " + thousandths(f.facts.bboxRight) + " " +
                     thousandths(f.facts.bboxTop) + "] /ItalicAngle " +
                     Number(f.facts.italicAngleDeg) + " /Ascent " + thousandths(f.facts.ascender) +
                     " /Descent " + thousandths(f.facts.descender) + " /CapHeight " +
                     thousandths(f.facts.capHeight) + " /StemV 80 /FontFile2 " +
                     std::to_string(file) + " 0 R >>");
        // /Length1 is the unpacked size; Stream adds /Length for the packed one.
        if (!w.Stream(file, "/Length1 " + std::to_string(bytes.size()), bytes)) {
            error = "zlib could not pack the font file " + f.path;
            return false;
        }
        std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 "
                           ">> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<std::string> entries;
        for (const auto& [index, use] : f.glyphs) {
            char code[8];
            // Under Identity-H the character code is the glyph index, in two bytes. The mask keeps
            // it to four digits, as the codespace range and the buffer need. Glyph 36 drawn for
            // "A" gives "<0024> <0041>".
            std::snprintf(code, sizeof code, "%04X", index & 0xFFFF);
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "<" + string.
            std::string entry = "<";
            entry.append(code).append("> <").append(Utf16Hex(use.second)).append(">\n");
            entries.push_back(std::move(entry));
        }
        // At most 100 entries to a block.
        for (std::size_t at = 0; at < entries.size(); at += 100) {
            // Each block opens with its own count: 250 entries make blocks of 100, 100 and 50.
            const std::size_t n = std::min<std::size_t>(100, entries.size() - at);
            cmap += std::to_string(n) + " beginbfchar\n";
            for (std::size_t i = at; i < at + n; ++i) {
                cmap += entries[i];
            }
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        if (!w.Stream(toUnicode, "", cmap)) {
            error = "zlib failed";
            return false;
        }
    }
    for (const Image& image : images) {
        const int object = w.Reserve();
        imageResources += " /" + image.name + " " + std::to_string(object) + " 0 R";
        std::string dictionary =
            "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
            std::to_string(image.height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8";
        if (image.keyed) {
            // Red is in the low byte: 0xFF8000 gives r 0, g 128, b 255. The mask takes a minimum
            // and maximum per component; equal pairs hide only pixels of exactly that colour.
            const unsigned r = image.keyRgb & 0xFF, g = (image.keyRgb >> 8) & 0xFF,
                           b = (image.keyRgb >> 16) & 0xFF;
            dictionary += " /Mask [" + std::to_string(r) + " " + std::to_string(r) + " " +
                          std::to_string(g) + " " + std::to_string(g) + " " + std::to_string(b) +
                          " " + std::to_string(b) + "]";
        }
        if (!w.Stream(object, dictionary, std::string(image.rgb.begin(), image.rgb.end()))) {
            error = "zlib failed";
            return false;
        }
    }
    // Written after the fonts and images because the page needs their finished resource lists.
    // Order in the file is free, since xref finds objects by offset.
    w.Object(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(pages, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(widthPt) + " " +
                       Number(heightPt) + "] /Resources << /Font <<" + fontResources +
                       " >> /XObject <<" + imageResources + " >> >> /Contents 4 0 R >>");
    if (!w.Stream(contents, "", content)) {
        error = "zlib failed";
        return false;
    }
    const std::string bytes = w.Finish(catalog);
    pdf.assign(bytes.begin(), bytes.end());
    return true;
}
