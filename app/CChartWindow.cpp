#include "app/CChartWindow.h"

#include "i18n/Language.h"
#include "platform/window/Accessible.h"
#include "platform/window/Message.h"
#include "platform/window/Presenter.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"

namespace {

constexpr const char* kHostClass = "StepperChartWindow";
constexpr const char* kChartClass = "StepperChart";
constexpr int kChartId = 100;

void RegisterChartClasses() {
    WNDCLASS probe;
    if (GetClassInfo(nullptr, kHostClass, &probe))
        return;
    WNDCLASS host;
    host.lpfnWndProc = &DefWindowProc;
    host.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    host.hCursor = LoadCursor(nullptr, IDC_ARROW);
    host.lpszClassName = kHostClass;
    WNDCLASS chart = host;
    chart.lpszClassName = kChartClass;
    // The display control fills and covers its whole client on every paint: an erase first
    // would only fill it twice.
    chart.hbrBackground = nullptr;
    RegisterClass(&host);
    RegisterClass(&chart);
}

} // namespace

void CChartCtrl::Record() {
    if (record)
        record(document, frame);
    InvalidateView();
}

void CChartCtrl::ViewChanged() {
    Record();
}

bool CChartWindow::Open(CWnd* owner, CChartCtrl::Recorder recorder, const char* title,
                        bool keepTexts) {
    if (IsOpen())
        return false;
    // A window closed by its close box leaves both objects unbound; start clean.
    Detach();
    chart.Detach();
    RegisterChartClasses();
    HWND host = CreateWindowEx(0, kHostClass, i18n::Display().Tr(title).c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, kWidth, kHeight,
                               owner ? owner->GetSafeHwnd() : nullptr, 0);
    if (host == nullptr)
        return false;
    if (CreateWindowEx(0, kChartClass, "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, host,
                       kChartId) == nullptr ||
        !SubclassWindow(host) || !chart.SubclassDlgItem(kChartId, this)) {
        ::DestroyWindow(host);
        Detach();
        return false;
    }
    chart.offScreen = false;
    SetAccessibleRole(chart.GetSafeHwnd(), AccessibleRole::Drawing);
    SetAccessibleName(chart.GetSafeHwnd(), i18n::Display().Tr("History"));
    chart.frame = ChartFrame{static_cast<double>(kWidth), static_cast<double>(kHeight)};
    chart.record = std::move(recorder);
    chart.document.SetDeviceSize(kWidth, kHeight);
    SetMotorChartView(chart.document, chart.frame);
    // At the starting view the labels of the frames and of the value grid lie clear of
    // everything else the charts draw: their pixels may come from a picture kept of them.
    chart.keptTextGroups.clear();
    if (keepTexts) {
        chart.keptTextGroups = {kChartGroupValueGrid, kChartGroupFrames};
        chart.keptTextsWindow = chart.document.requestedWindow;
    }
    // The keys stay with the window the user was in, until the user clicks this one.
    ShowWindow(SW_SHOWNA);
    Refresh();
    return true;
}

void CChartWindow::Close() {
    if (IsOpen())
        DestroyWindow();
}

void CChartWindow::Refresh() {
    if (!IsOpen())
        return;
    refreshedAt = GetWindowClock().Now();
    chart.Record();
}

void CChartWindow::AfterTick() {
    if (IsOpen() && GetWindowClock().Now() - refreshedAt >= kChartFrameNs)
        Refresh();
}
