// Every call that reports through an `error` string leaves it empty when it succeeds, so a
// caller that reuses one string never reads an earlier call's message after a success; and
// it still says why when it fails.
#include "display/document/CDisplayDoc.h"
#include "display/document/PrintOutput.h"
#include "platform/gdi/CMaskedBitmap.h"
#include "platform/gdi/FileBytes.h"
#include "platform/gdi/OutputFile.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/PrintPage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A call writing or reading `path`; true on success.
using Call = std::function<bool(const std::string& path, std::string& error)>;

struct Case {
    const char* name;
    Call call;
    // Something for the call to read: a PNG written there first.
    bool needsPng = false;
};

// Built inside the test: a document kept to the end of the program would hold the shared
// pen table, which the pen table's own tests expect empty when they start.
void Record(CDisplayDoc& doc) {
    doc.BeginGroup(1);
    doc.AddLine(0, 0, 10, 10, 1);
    doc.EndGroup();
    doc.FitViewToDrawing(0.1);
}

} // namespace

TEST(ErrorReports, ASuccessClearsAnEarlierMessage) {
    const PixelSurface surface(8, 6);
    const PageSetup page;
    CDisplayDoc drawing;
    Record(drawing);
    const Case cases[] = {
        {"WritePng", [&](const std::string& p, std::string& e) { return WritePng(surface, p, e); }},
        {"WritePngMasked",
         [&](const std::string& p, std::string& e) {
             return WritePngMasked(surface, PixelSurface(8, 6, 1), p, e);
         }},
        {"ReadPng",
         [](const std::string& p, std::string& e) {
             PixelSurface read;
             return ReadPng(p, read, e);
         },
         true},
        {"CMaskedBitmap::LoadPicture",
         [](const std::string& p, std::string& e) {
             CMaskedBitmap bitmap(0, 0);
             return bitmap.LoadPicture(p, e);
         },
         true},
        {"WriteFileBytes",
         [](const std::string& p, std::string& e) { return WriteFileBytes(p, "abc", 3, e); }},
        {"OutputFile::Check",
         [](const std::string& p, std::string& e) { return OutputFile::Check(p, e); }},
        {"OutputFile::Open and Commit",
         [](const std::string& p, std::string& e) {
             OutputFile file;
             if (!file.Open(p, e)) {
                 return false;
             }
             e = "stale";
             return file.Commit(e);
         }},
        {"ClosePdfPageDC",
         [&](const std::string&, std::string& e) {
             std::vector<std::uint8_t> pdf;
             return ClosePdfPageDC(CreatePdfPageDC(page), pdf, e);
         }},
        {"MakeDrawingPdf",
         [&](const std::string&, std::string& e) {
             std::vector<std::uint8_t> pdf;
             return MakeDrawingPdf(drawing, page, pdf, e);
         }},
        {"WriteDrawingPdf", [&](const std::string& p,
                                std::string& e) { return WriteDrawingPdf(drawing, page, p, e); }},
        {"MakeDrawingMetafile",
         [&](const std::string&, std::string& e) {
             std::vector<std::uint8_t> bytes;
             return MakeDrawingMetafile(drawing, page, bytes, e);
         }},
        {"WriteDrawingMetafile",
         [&](const std::string& p, std::string& e) {
             return WriteDrawingMetafile(drawing, page, p, e);
         }},
        {"WriteDrawingPng", [&](const std::string& p,
                                std::string& e) { return WriteDrawingPng(drawing, 40, 30, p, e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const std::string path = temp.File("out");
        std::string error;
        if (c.needsPng) {
            ASSERT_TRUE(WritePng(surface, path, error)) << error;
        }
        error = "stale message of an earlier call";
        EXPECT_TRUE(c.call(path, error));
        EXPECT_EQ(error, "");

        // Where a path counts, one in a folder that does not exist still fails with a reason.
        error.clear();
        const std::string missing = temp.File("no-such-folder/out");
        if (!c.call(missing, error)) {
            EXPECT_NE(error, "");
        }
    }
}
