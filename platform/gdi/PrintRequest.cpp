// What goes with a print job besides the page, and the English line for what became of it
// (the programs' command lines say this). Without CUPS: the browser build has them too.
#include "platform/gdi/OutputFile.h"
#include "platform/gdi/PrintPage.h"
#include "platform/gdi/Texts.h"

#include <iterator>
#include <string_view>
#include <sys/socket.h>

namespace {

// `text` with every {key} replaced by its value, in one pass: a value is never read again.
std::string Fill(std::string_view text,
                 const std::vector<std::pair<std::string_view, std::string>>& values) {
    std::string filled;
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        const std::size_t close = text.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            break;
        }
        filled += text.substr(0, open);
        const std::string_view key = text.substr(open + 1, close - open - 1);
        for (const auto& [name, value] : values) {
            if (name == key) {
                filled += value;
            }
        }
        text.remove_prefix(close + 1);
    }
    return filled += text;
}

} // namespace

const PrintFaultWords kEnglishPrintFaults = {
    OutputTextId("CUPS server {name} (CUPS_SERVER)"),
    OutputTextId("CUPS server {name} (the default)"),
    {
        "",
        OutputTextId("no CUPS server reachable: {server} takes no connection{detail}"),
        OutputTextId("{server} does not answer (waited {seconds} s)"),
        OutputTextId("no default print queue on {server}"),
        OutputTextId("no print queue {queue} on {server}"),
        OutputTextId("print queue {queue} does not accept jobs{detail}"),
        OutputTextId("the page could not be stored for printing{detail}"),
        OutputTextId("print queue {queue} refused the job{detail}"),
        OutputTextId("printing needs a CUPS server, which a web page cannot reach"),
        OutputTextId("printing needs the CUPS library, which cannot be loaded{detail}"),
        OutputTextId("the print was cancelled"),
    },
};

std::vector<std::pair<std::string, std::string>> PrintJobOptions(const PageSetup& page) {
    return {
        {"media", page.paper == Paper::Letter ? "Letter" : "A4"},
        // 3 portrait, 4 landscape (RFC 8011).
        {"orientation-requested", page.landscape ? "4" : "3"},
        {"fit-to-page", "false"},
        {"print-scaling", "none"},
    };
}

void PrintCancel::Cancel() {
    const std::lock_guard<std::mutex> held(lock);
    cancelled = true;
    // libcups polls this plain int while it connects; our side of it is atomic at least.
    __atomic_store_n(&connectCancelled, 1, __ATOMIC_SEQ_CST);
    if (fd >= 0) {
        shutdown(fd, SHUT_RDWR); // the wait on it ends at once
    }
}

void PrintCancel::Attach(int descriptor) {
    const std::lock_guard<std::mutex> held(lock);
    fd = descriptor;
    if (cancelled && fd >= 0) {
        shutdown(fd, SHUT_RDWR);
    }
}

bool PrintCancel::Cancelled() const {
    const std::lock_guard<std::mutex> held(lock);
    return cancelled;
}

std::string DescribePrintFault(const PrintOutcome& outcome, const PrintFaultWords& words) {
    // The English words, and the system's reason, go through the program's translator.
    const bool english = &words == &kEnglishPrintFaults;
    const auto word = [english](const char* text) {
        return english && *text != '\0' ? TranslatedText(text) : std::string(text);
    };
    const std::string server =
        Fill(word(outcome.serverFromEnv ? words.serverFromEnv : words.serverDefault),
             {{"name", QuotedPath(outcome.server)}});
    const std::size_t fault = static_cast<std::size_t>(outcome.fault);
    if (fault >= std::size(words.faults)) {
        return "";
    }
    const std::string detail = english ? TranslatedText(outcome.detail) : outcome.detail;
    return Fill(word(words.faults[fault]),
                {{"server", server},
                 {"queue", QuotedPath(outcome.queue)},
                 {"seconds", std::to_string((outcome.timeoutMs + 999) / 1000)},
                 {"detail", detail.empty() ? "" : " (" + QuotedPath(detail) + ")"}});
}
