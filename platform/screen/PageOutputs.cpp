#include "platform/screen/PageOutputs.h"

#include <emscripten.h>

namespace {

// These bodies pass through the preprocessor: double quotes only, no dollar signs.
// clang-format off
EM_JS(int, page_download, (const char* name, const char* type, const unsigned char* data, int size), {
    try {
        const blob = new Blob([HEAPU8.slice(data, data + size)], {type: UTF8ToString(type)});
        const url = URL.createObjectURL(blob);
        const link = document.createElement("a");
        link.href = url;
        link.download = UTF8ToString(name);
        link.hidden = true;
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The download has its own copy once it started; the URL can go a while later.
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        return 1;
    } catch (e) {
        console.log("stepper: download failed: " + e);
        return 0;
    }
});

EM_JS(int, page_print_pdf, (const unsigned char* data, int size), {
    try {
        const old = document.getElementById("stepper-print");
        if (old) {
            URL.revokeObjectURL(old.src);
            old.remove();
        }
        const frame = document.createElement("iframe");
        frame.id = "stepper-print";
        frame.title = "Druckseite";
        // Out of sight, but laid out: a frame with display:none is never loaded.
        frame.style.cssText = "position:fixed;right:0;bottom:0;width:1px;height:1px;border:0;opacity:0";
        frame.src = URL.createObjectURL(new Blob([HEAPU8.slice(data, data + size)],
                                                 {type: "application/pdf"}));
        frame.addEventListener("load", () => frame.contentWindow.print());
        document.body.appendChild(frame);
        return 1;
    } catch (e) {
        console.log("stepper: print failed: " + e);
        return 0;
    }
});
// clang-format on

} // namespace

bool OfferPageDownload(const std::string& fileName, const std::string& mimeType,
                       const std::vector<std::uint8_t>& bytes) {
    return page_download(fileName.c_str(), mimeType.c_str(), bytes.data(),
                         static_cast<int>(bytes.size())) != 0;
}

bool PrintPdfInPage(const std::vector<std::uint8_t>& pdf) {
    return page_print_pdf(pdf.data(), static_cast<int>(pdf.size())) != 0;
}
