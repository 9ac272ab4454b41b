// A client of the installed control part (stepper-display-control): a display control in a
// window of the headless window system, fitted to its drawing, painted, and its picture read
// back; built against the installed package only.
//
//   control_client BASE [QUEUE]
//
// Writes BASE-window.png (the window as the presenter shows it) and BASE-control.png (the
// control's own picture) and checks that both show the red square in the middle of the
// control. With QUEUE it also prints the drawing there. Exit status 0 when the checks pass.
#include <stepper/display/CDisplayCtrl.h>
#include <stepper/gdi/Png.h>
#include <stepper/screen/WindowSession.h>
#include <stepper/window/Message.h>
#include <stepper/window/Window.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kCanvasId = 100;
constexpr int kSide = 200;

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The share of red pixels in the middle tenth of the picture, which the square covers.
bool RedInTheMiddle(const std::string& path, int width, int height) {
    PixelSurface picture;
    std::string error;
    if (!ReadPng(path, picture, error) || picture.width != width || picture.height != height) {
        std::fprintf(stderr, "control_client: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    int red = 0;
    for (int y = height * 9 / 20; y < height * 11 / 20; ++y) {
        for (int x = width * 9 / 20; x < width * 11 / 20; ++x) {
            red += ColorOf(picture.Row(y)[x]) == RGB(255, 0, 0) ? 1 : 0;
        }
    }
    return red > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: control_client BASE [QUEUE]\n");
        return 2;
    }
    const std::string base = argv[1];
    HeadlessSession session;
    bool ok = false;
    {
        WNDCLASS host{};
        host.lpfnWndProc = &HostProc;
        host.lpszClassName = "ControlClientHost";
        WNDCLASS canvas = host;
        canvas.lpfnWndProc = &DefWindowProc;
        canvas.lpszClassName = "ControlClientCanvas";
        RegisterClass(&host);
        RegisterClass(&canvas);
        HWND hwnd = CreateWindowEx(0, host.lpszClassName, "control client", WS_POPUP | WS_VISIBLE,
                                   0, 0, kSide, kSide, nullptr, 0);
        CWnd hostWnd;
        CDisplayCtrl control;
        if (hwnd == nullptr ||
            CreateWindowEx(0, canvas.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, kSide, kSide,
                           hwnd, kCanvasId) == nullptr ||
            !hostWnd.Attach(hwnd) || !control.SubclassDlgItem(kCanvasId, &hostWnd)) {
            std::fprintf(stderr, "control_client: the window could not be made\n");
            return 1;
        }
        CDisplayDoc& doc = control.document;
        doc.SetDeviceSize(kSide, kSide);
        doc.BeginGroup(1);
        const double xs[] = {0, 10, 10, 0};
        const double ys[] = {0, 0, 10, 10};
        const int sizes[] = {4};
        doc.SetColor(ColorRed);
        doc.AddPolygonSet(1, sizes, xs, ys, RGB(255, 0, 0), 0, 1);
        doc.EndGroup();
        doc.TranslateGroup(1, 500, 500); // far from the origin: only the fit shows it
        doc.FitViewToDrawing(0.5);
        control.InvalidateView();

        session.GetPresenter().SetIdleHook([&](HeadlessPresenter& presenter, std::int64_t) {
            if (hwnd == nullptr) {
                return;
            }
            std::string error;
            const bool window = presenter.WriteScreenshot(hwnd, base + "-window.png", error);
            const bool picture = window && control.WritePicture(base + "-control.png", error);
            bool printed = true;
            if (picture && argc == 3) {
                printed = control.Print(argv[2], PageSetup{}, error);
            }
            if (!window || !picture || !printed) {
                std::fprintf(stderr, "control_client: %s\n", error.c_str());
            }
            ok = window && picture && printed;
            InputEvent close;
            close.kind = InputKind::Close;
            close.window = hwnd;
            presenter.Inject(close);
            hwnd = nullptr;
        });
        MSG msg{};
        while (GetMessage(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (!ok) {
        return 1;
    }
    const bool shown = RedInTheMiddle(base + "-window.png", kSide, kSide) &&
                       RedInTheMiddle(base + "-control.png", kSide, kSide);
    if (!shown) {
        std::fprintf(stderr, "control_client: the square is not in the middle\n");
        return 1;
    }
    std::printf("control_client: the control shows its drawing\n");
    return 0;
}
