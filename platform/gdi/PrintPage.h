// The printer: a DC whose drawing becomes one vector PDF page of a real paper size, and the
// sending of such a page to a CUPS queue.
//
// The page is A4 (210 x 297 mm) or Letter (215.9 x 279.4 mm), portrait or landscape. Its
// printable area is the largest whole number of millimetres that leaves kPrintMarginMm or more
// at every edge, centred on the sheet (A4: 200 x 287 mm, Letter: 205 x 269 mm); device pixels
// start at the area's top-left corner at `dpi` pixels per inch (600 by default), and
// GetDeviceCaps answers HORZRES/VERTRES with the area in pixels and HORZSIZE/VERTSIZE with it
// in millimetres, TECHNOLOGY with DT_RASPRINTER. Lines stay lines and texts stay text on the page
// (fonts are embedded); a picture with a transparent colour (TransparentBlt) and copies from DCs
// with pixels become images; raster operations other than plain copying are not drawn. Nothing is
// drawn outside the printable area.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct DeviceCaps;

inline constexpr double kPrintMarginMm = 5.0;

enum class Paper { A4, Letter };

struct PageSetup {
    Paper paper = Paper::A4;
    bool landscape = false;
    int dpi = 600; // 72 ... 4800
};

struct PageGeometry {
    double paperWidthMm = 0; // the sheet, as turned
    double paperHeightMm = 0;
    int horzRes = 0; // the printable area in device pixels
    int vertRes = 0;
    int horzSizeMm = 0; // and in whole millimetres
    int vertSizeMm = 0;
    double areaLeftMm = 0; // where the area starts on the sheet
    double areaTopMm = 0;
};

// False (and no geometry) for a resolution outside 72 ... 4800.
bool GetPageGeometry(const PageSetup& page, PageGeometry* geometry);

// Who writes a PDF page: cairo (desktop builds only), or the program's own writer, which
// draws the same lines, fills, ellipses, texts (the font files embedded whole) and images
// without cairo, for the browser build.
enum class PdfEngine { Cairo, Builtin };
#ifdef __EMSCRIPTEN__
inline constexpr PdfEngine kDefaultPdfEngine = PdfEngine::Builtin;
#else
inline constexpr PdfEngine kDefaultPdfEngine = PdfEngine::Cairo;
#endif

// A DC for one PDF page; null for a bad setup, or when the engine cannot start (cairo, which
// the browser build has not).
HDC CreatePdfPageDC(const PageSetup& page, PdfEngine engine = kDefaultPdfEngine);
HDC CreateBuiltinPdfPageDC(const PageSetup& page);
// Why CreatePdfPageDC cannot start `engine`, in one line ("" when it can): cairo is a library
// opened for the first page, and it may be missing.
std::string PdfEngineFault(PdfEngine engine = kDefaultPdfEngine);
// Ends the page and hands out the PDF; the DC is gone afterwards. False with a message when
// the PDF could not be made (or dc is no page DC).
bool ClosePdfPageDC(HDC dc, std::vector<std::uint8_t>& pdf, std::string& error);
// A DC that draws nothing but answers GetDeviceCaps and measures texts like a page DC: the
// attribute DC for drawing a page into another output (a metafile). Null for a bad setup.
HDC CreatePageInfoDC(const PageSetup& page);
// The same for any device: GetDeviceCaps answers caps.
HDC CreateInfoDC(const DeviceCaps& caps);

// ---- Print jobs through CUPS (PrintQueue.cpp) -------------------------------------------
// Every connection to the server waits at most this long for it to connect or to answer.
inline constexpr int kPrintTimeoutMs = 10000;

// What became of a print job, or of looking up a queue.
enum class PrintFault {
    None,           // the job was handed over (or the queue exists and takes jobs)
    NoServer,       // nothing answers the connection where the server should be
    ServerSilent,   // connected, but no answer within the timeout
    NoDefaultQueue, // no queue asked for, and the server names no default
    NoSuchQueue,    // the server has no queue of that name
    QueueRefuses,   // the queue exists but takes no jobs
    NotStored,      // the page could not be stored for sending
    Failed,         // anything else: the server's own reason in `detail`
    Unavailable,    // this build has no CUPS (the browser's)
    NoLibrary,      // the CUPS library cannot be loaded: the loader's words in `detail`
    Cancelled,      // PrintCancel::Cancel ended it
};
inline constexpr std::size_t kPrintFaultCount = static_cast<std::size_t>(PrintFault::Cancelled) + 1;

struct PrintOutcome {
    PrintFault fault = PrintFault::None;
    std::string server;         // where the server was looked for: a socket or host:port
    bool serverFromEnv = false; // named by CUPS_SERVER (else the default or client.conf)
    std::string queue;          // the queue asked for, or the default found ("" when none)
    std::string detail;         // the system's or the server's own words, may be empty
    int systemError = 0;        // the errno that `detail` is the text of, if it is one
    int timeoutMs = kPrintTimeoutMs;
    bool Ok() const { return fault == PrintFault::None; }
};

// Ends a PrintPdf or FindPrintQueue in flight on another thread at once, from any thread:
// its connection to the server is shut (or not made), and it returns a Cancelled fault.
class PrintCancel {
public:
    void Cancel();

    // For the call in flight: its connection's descriptor (-1: none), and whether to stop.
    void Attach(int fd);
    bool Cancelled() const;
    int* ConnectFlag() { return &connectCancelled; } // for httpConnect2

private:
    mutable std::mutex lock;
    int fd = -1;
    bool cancelled = false;
    int connectCancelled = 0;
};

// A PDF with what goes with it: the paper (CUPS's `media`), its orientation, and the request
// that no filter rescales the page, so that a drawing at scale comes out at its true size on
// a queue whose default paper is another.
struct PrintJob {
    std::vector<std::uint8_t> pdf;
    std::string queue; // "": the default destination
    std::string title;
    PageSetup page;
    int timeoutMs = kPrintTimeoutMs; // 1 ... kPrintTimeoutMs
    PrintCancel* cancel = nullptr;   // not owned; outlives the call
};

// The job options PrintPdf sends for a page, as name=value pairs.
std::vector<std::pair<std::string, std::string>> PrintJobOptions(const PageSetup& page);

// Sends the job: the named queue, or the default destination for an empty name. Nothing is
// sent when it fails. Safe to call from any thread (CUPS keeps its state per thread); it
// touches nothing but the server and a temporary file.
PrintOutcome PrintPdf(const PrintJob& job);
// Only asks the server for the queue (or the default one): whether it exists and takes jobs.
PrintOutcome FindPrintQueue(const std::string& queue, int timeoutMs = kPrintTimeoutMs,
                            PrintCancel* cancel = nullptr);
// The words for what became of a job, in one language: one line per fault, in the order of
// PrintFault, in which {server} stands for the server (one of the two `server` forms, where
// {name} stands for its socket or host:port), {queue} for the queue, {seconds} for the
// timeout and {detail} for ` ("the system's or the server's words")`, or nothing. Every
// value is quoted for a one-line message (QuotedPath).
struct PrintFaultWords {
    const char* serverFromEnv;
    const char* serverDefault;
    const char* faults[kPrintFaultCount];
};
extern const PrintFaultWords kEnglishPrintFaults;
// One line saying what went wrong ("" for a job that was handed over).
std::string DescribePrintFault(const PrintOutcome& outcome,
                               const PrintFaultWords& words = kEnglishPrintFaults);
