// Ctrl+S in the browser build: the page cannot write into a folder. The three files go to the
// user as one download, a zip archive (a browser asks before a page's second download from
// one key press). Ctrl+P's job goes to the browser's print dialog (BackgroundPrint.cpp).
#include "app/DrawingOutputs.h"

#include "display/control/CDisplayCtrl.h"
#include "i18n/Language.h"
#include "platform/gdi/FileBytes.h"
#include "platform/gdi/ZipArchive.h"
#include "platform/screen/PageOutputs.h"

#include <cstdio>

namespace {

enum class Output { Picture, Metafile, Pdf };

// One of the control's files, written as on the desktop into the module's own file system and
// read back from there.
bool MakeFile(CDisplayCtrl& control, Output output, const std::string& name,
              std::vector<std::uint8_t>& bytes, std::string& error) {
    const std::string path = "/tmp/" + name;
    const PageSetup page;
    const bool written = output == Output::Picture    ? control.WritePicture(path, error)
                         : output == Output::Metafile ? control.WriteMetafile(path, page, error)
                                                      : control.WritePdf(path, page, error);
    const bool read = written && ReadFileBytes(path, bytes, error);
    std::remove(path.c_str());
    return read;
}

} // namespace

DrawingOutcome SaveDrawing(CDisplayCtrl& control, const std::string& stem) {
    // The box shows the outputs' reasons too: all in the dialog's language.
    const i18n::DisplayTexts boxLanguage;
    const i18n::Language& text = i18n::Display();
    std::vector<ZipEntry> entries(3);
    entries[0].name = stem + ".png";
    entries[1].name = stem + ".wmf";
    entries[2].name = stem + ".pdf";
    std::string errors[3];
    const bool made[3] = {
        MakeFile(control, Output::Picture, entries[0].name, entries[0].bytes, errors[0]),
        MakeFile(control, Output::Metafile, entries[1].name, entries[1].bytes, errors[1]),
        MakeFile(control, Output::Pdf, entries[2].name, entries[2].bytes, errors[2]),
    };
    std::vector<ZipEntry> packed;
    std::string contents;
    std::string failures;
    for (int i = 0; i < 3; ++i) {
        if (made[i]) {
            contents += "\n  " + entries[i].name;
            packed.push_back(std::move(entries[i]));
        } else {
            failures += "\n" + entries[i].name + ": " + errors[i];
        }
    }
    DrawingOutcome outcome;
    const std::string zip = stem + ".zip";
    if (!packed.empty()) {
        const std::vector<std::uint8_t> archive = MakeZipArchive(packed, std::time(nullptr));
        if (!archive.empty() && OfferPageDownload(zip, "application/zip", archive)) {
            outcome.message = text.Tr("Downloaded:") + " " + zip + contents;
        } else {
            failures =
                "\n" + zip + ": " + text.Tr("the page could not start the download") + failures;
        }
    }
    outcome.ok = failures.empty();
    if (!failures.empty())
        outcome.message += std::string(outcome.message.empty() ? "" : "\n") +
                           text.Tr("Not downloaded:") + failures;
    return outcome;
}
