// example_limits: a client of the display component that sets world limits, so that the
// control's scroll bars appear and pan over a drawing larger than the window.
//
//   example_limits                 a window on the display (SDL); close it to end
//   example_limits --headless F    no display: scroll a little, paint, write F (PNG)
//   example_limits [--wmf F] [--pdf F]
//                                  no window: the whole map (its limits) as a Windows metafile
//                                  in world units, and printed on an A4 page at the smallest
//                                  standard scale at which the view fits (1 : 1 for it)
//
// The drawing is a map 80 x 40 world units wide: a grid every 5 units, blue rings on the
// crossings every 10, a red star in the middle and a black frame along the limits. The view
// starts on the middle 16 x 16 units. In the window: the scroll bars pan, the wheel zooms
// about the pointer (click the map first: the wheel goes to the window with the focus), and
// the keys 0 to 3 choose the left button's mouse mode (0 nothing, 1 zoom in, 2 drag a
// rectangle, 3 zoom out).
#include "display/control/CDisplayCtrl.h"
#include "display/document/PrintOutput.h"
#include "platform/gdi/MetaFile.h"
#include "platform/gdi/OutputFile.h"
#include "platform/screen/DisplayCheck.h"
#include "platform/screen/HeadlessPresenter.h"
#include "platform/screen/SdlPresenter.h"
#include "platform/screen/WindowSession.h"
#include "platform/window/Message.h"
#include "platform/window/Window.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kCanvasId = 100;
constexpr int kHostWidth = 480;
constexpr int kHostHeight = 320;
constexpr int kMargin = 10; // pixels between the host's edge and the map
constexpr double kHalfWidth = 40.0;
constexpr double kHalfHeight = 20.0;

constexpr int kBlack = 0, kBlue = 3, kRed = 8, kSilver = 11;

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RecordMap(CDisplayDoc& doc) {
    doc.BeginGroup(1);
    doc.SetColor(kSilver);
    for (double x = -kHalfWidth; x <= kHalfWidth; x += 5)
        doc.AddLine(x, -kHalfHeight, x, kHalfHeight, 1);
    for (double y = -kHalfHeight; y <= kHalfHeight; y += 5)
        doc.AddLine(-kHalfWidth, y, kHalfWidth, y, 1);
    doc.SetColor(kBlue);
    for (double x = -kHalfWidth; x <= kHalfWidth; x += 10)
        for (double y = -kHalfHeight; y <= kHalfHeight; y += 10)
            doc.AddCircle(x, y, 1.5, 1);
    doc.SetColor(kBlack);
    doc.BeginPolygon(1);
    doc.AddVertex(-kHalfWidth, -kHalfHeight);
    doc.AddVertex(kHalfWidth, -kHalfHeight);
    doc.AddVertex(kHalfWidth, kHalfHeight);
    doc.AddVertex(-kHalfWidth, kHalfHeight);
    doc.EndPolygon();
    doc.SetColor(kRed);
    doc.BeginPolygon(1);
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 6.0 : 2.5;
        const double angle = i * 3.14159265358979323846 / 5 + 3.14159265358979323846 / 2;
        doc.AddVertex(radius * std::cos(angle), radius * std::sin(angle));
    }
    doc.EndPolygon();
    doc.EndGroup();
}

// The view and drawing of the map on a device of width x height pixels.
void SetUpMap(CDisplayDoc& doc, int width, int height) {
    doc.SetDeviceSize(width, height);
    doc.viewMargin = 0.05;
    doc.SetLimits(-kHalfWidth, -kHalfHeight, kHalfWidth, kHalfHeight);
    doc.SetWorldWindow(-8, -8, 8, 8);
    RecordMap(doc);
}

// The host window with the map child taken over by the control. Null when a window fails.
HWND CreateMapWindow(CWnd& host, CDisplayCtrl& map) {
    WNDCLASS wc;
    wc.lpfnWndProc = &HostProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "ExampleLimitsHost";
    WNDCLASS canvas = wc;
    canvas.lpfnWndProc = &DefWindowProc;
    canvas.lpszClassName = "ExampleLimitsMap";
    RegisterClass(&wc);
    RegisterClass(&canvas);
    HWND hwnd = CreateWindowEx(0, wc.lpszClassName, "Limits example", WS_POPUP | WS_VISIBLE, 0, 0,
                               kHostWidth, kHostHeight, nullptr, 0);
    if (hwnd == nullptr ||
        CreateWindowEx(0, canvas.lpszClassName, "", WS_CHILD | WS_VISIBLE, kMargin, kMargin,
                       kHostWidth - 2 * kMargin, kHostHeight - 2 * kMargin, hwnd,
                       kCanvasId) == nullptr ||
        !host.Attach(hwnd) || !map.SubclassDlgItem(kCanvasId, &host))
        return nullptr;

    CDisplayDoc& doc = map.document;
    RECT client{};
    map.GetClientRect(&client);
    SetUpMap(doc, client.right, client.bottom);
    map.UpdateScrollBars();
    map.SetFocus();
    map.InvalidateView();
    return hwnd;
}

// The message loop; the keys 0 to 3 choose the mouse mode before the map (which consumes
// keys) sees them.
int RunLoop(CDisplayCtrl& map) {
    MSG msg{};
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_KEYDOWN && msg.wParam >= '0' && msg.wParam <= '3') {
            map.document.SetMouseMode(static_cast<int>(msg.wParam - '0'));
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int RunHeadless(const std::string& png) {
    HeadlessSession session;
    int status = 1;
    {
        CWnd host;
        CDisplayCtrl map;
        HWND hwnd = CreateMapWindow(host, map);
        if (hwnd != nullptr) {
            // Two lines right and one down: the bars move the view over the limits.
            map.SendMessage(WM_HSCROLL, SB_LINERIGHT);
            map.SendMessage(WM_HSCROLL, SB_LINERIGHT);
            map.SendMessage(WM_VSCROLL, SB_LINEDOWN);
        }
        // Idle means every paint is done: the picture is complete.
        session.GetPresenter().SetIdleHook([&](HeadlessPresenter& p, std::int64_t) {
            if (hwnd == nullptr)
                return;
            std::string error;
            status = p.WriteScreenshot(hwnd, png, error) ? 0 : 1;
            if (status != 0)
                std::fprintf(stderr, "example_limits: %s\n", error.c_str());
            InputEvent close;
            close.kind = InputKind::Close;
            close.window = hwnd;
            p.Inject(close);
            hwnd = nullptr;
        });
        if (hwnd == nullptr)
            std::fprintf(stderr, "example_limits: the window could not be made\n");
        else
            RunLoop(map);
    }
    return status;
}

int RunOnScreen() {
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "example_limits: no display (DISPLAY is not set); try "
                             "example_limits --headless out.png\n");
        return 1;
    }
    SdlPresenter presenter;
    std::string error;
    if (!presenter.Open(error)) {
        std::fprintf(stderr, "example_limits: %s\n", error.c_str());
        return 1;
    }
    WindowSession session(presenter, nullptr);
    int status = 1;
    {
        CWnd host;
        CDisplayCtrl map;
        if (CreateMapWindow(host, map) != nullptr)
            status = RunLoop(map);
        else
            std::fprintf(stderr, "example_limits: the window could not be made\n");
    }
    return status;
}

// --wmf and --pdf: the map as the window would show it, without a window.
int WriteFiles(const std::string& wmf, const std::string& pdf) {
    CDisplayDoc doc;
    SetUpMap(doc, kHostWidth - 2 * kMargin, kHostHeight - 2 * kMargin);
    if (!wmf.empty()) {
        double unitsPerLogical = 0;
        RectD frame;
        HMETAFILE metafile = doc.ExportMetafile(wmf.c_str(), &unitsPerLogical, &frame);
        if (metafile == nullptr) {
            std::fprintf(stderr, "example_limits: cannot write %s\n", QuotedPath(wmf).c_str());
            return 2;
        }
        DeleteMetaFile(metafile);
    }
    if (!pdf.empty()) {
        doc.printScaleMode = 1;
        std::string error;
        if (!WriteDrawingPdf(doc, PageSetup{}, pdf, error)) {
            std::fprintf(stderr, "example_limits: %s\n", error.c_str());
            return 2;
        }
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: example_limits [--headless OUT.png | [--wmf FILE] [--pdf FILE]]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 3 && first == "--headless")
        return RunHeadless(argv[2]);
    if (argc == 1)
        return RunOnScreen();
    std::string wmf, pdf;
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        std::string& target = option == "--wmf" ? wmf : pdf;
        if ((option != "--wmf" && option != "--pdf") || i + 1 >= argc || argv[i + 1][0] == '\0' ||
            !target.empty())
            return Usage();
        target = argv[i + 1];
    }
    return WriteFiles(wmf, pdf);
}
