// Sending a PDF page to CUPS: the only source that sees the CUPS library.
#include "platform/gdi/PrintPage.h"

#include <cups/cups.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The PDF in a temporary file of its own, removed again when the job has been handed over.
class TemporaryPdf {
public:
    explicit TemporaryPdf(const std::vector<std::uint8_t>& pdf) {
        const char* folder = std::getenv("TMPDIR");
        path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
               "/stepper-print-XXXXXX";
        const int fd = mkstemp(path.data());
        if (fd < 0) {
            path.clear();
            return;
        }
        std::size_t done = 0;
        while (done < pdf.size()) {
            const ssize_t n = write(fd, pdf.data() + done, pdf.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        written = done == pdf.size();
        if (close(fd) != 0) {
            written = false;
        }
    }
    ~TemporaryPdf() {
        if (!path.empty()) {
            unlink(path.c_str());
        }
    }
    TemporaryPdf(const TemporaryPdf&) = delete;
    TemporaryPdf& operator=(const TemporaryPdf&) = delete;

    bool Ok() const { return !path.empty() && written; }
    const std::string& Path() const { return path; }

private:
    std::string path;
    bool written = false;
};

} // namespace

bool PrintPdf(const std::vector<std::uint8_t>& pdf, const std::string& queue,
              const std::string& title, std::string& error) {
    error.clear();
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr);
    if (dest == nullptr) {
        const std::string why = cupsLastErrorString() != nullptr ? cupsLastErrorString() : "";
        error = queue.empty() ? "no default print queue" : "no print queue \"" + queue + "\"";
        if (!why.empty() && why != "successful-ok") {
            error += " (CUPS: " + why + ")";
        }
        return false;
    }
    const std::string name = dest->name;
    cupsFreeDests(1, dest);
    TemporaryPdf file(pdf);
    if (!file.Ok()) {
        error = "the page could not be stored for printing";
        return false;
    }
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.c_str(), file.Path().c_str(),
                                   title.c_str(), 0, nullptr);
    if (job == 0) {
        error = "print queue \"" + name + "\" refused the job: " + cupsLastErrorString();
        return false;
    }
    return true;
}
