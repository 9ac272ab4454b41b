/*
 * Turns curve points into a file and shows on a terminal how far a job has come. WriteCurves takes
 * one of two paths: the points become text in CurvesCsv and go out through WriteText, or they are
 * recorded into a display document that WriteChartDocument turns into a picture or a page.
 * ProgressBar shares no state with either; it measures time from its own construction, and Finish
 * belongs after the last Show so that the line is cleared.
 */
#include "tools/CurvesOutput.h"

#include "display/document/CDisplayDoc.h"
#include "motor/view/CurveChart.h"
#include "platform/gdi/OutputFile.h"
#include "platform/gdi/Texts.h"
#include "tools/TraceCsvWriter.h"
#include "tools/TracePicture.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

constexpr int kBarWidth = 30;

// FormatDouble returns the end of the text and writes no terminating null, so the text is appended
// as a range.
void AppendDouble(std::string& out, double value) {
    char text[32];
    out.append(text, TraceCsvWriter::FormatDouble(text, value));
}

bool WriteText(const std::string& text, const std::string& path, std::string& error) {
    OutputFile file;
    if (!file.Open(path, error)) {
        return false;
    }
    // Cleared first, so that a short write that sets no errno is reported as EIO and not with the
    // number of some earlier failure.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file.Stream()) != text.size()) {
        const int why = errno != 0 ? errno : EIO;
        // The reason is already saved in `why`, because the calls made while discarding may change
        // errno.
        file.Discard();
        error = OutputText("cannot write %s: %s", {QuotedPath(path), SystemReasonText(why)});
        return false;
    }
    return file.Commit(error);
}

} // namespace

std::string CurvesCsv(const std::vector<CurvePoint>& points) {
    std::string csv = "mode,strength,period,rate,started,startLostSteps,pullInLoad,pullOutLoad\n";
    for (const CurvePoint& p : points) {
        csv += p.micro ? "micro," : "full,";
        csv += std::to_string(p.strength) + "," + std::to_string(p.period) + ",";
        AppendDouble(csv, p.stepRate);
        csv += p.started ? ",1," : ",0,";
        csv += std::to_string(p.startLostSteps) + ",";
        AppendDouble(csv, p.pullInLoad);
        csv += ",";
        AppendDouble(csv, p.pullOutLoad);
        csv += "\n";
    }
    return csv;
}

bool WriteCurves(const std::vector<CurvePoint>& points, CurvesFormat format, int width, int height,
                 const PageSetup& page, int scaleMode, int scale, const std::string& path,
                 std::string& error) {
    // The table has no use for the size, page and scale arguments, so it leaves before a document
    // is made.
    if (format == CurvesFormat::Csv) {
        return WriteText(CurvesCsv(points), path, error);
    }
    CDisplayDoc doc;
    const ChartFrame frame{static_cast<double>(width), static_cast<double>(height)};
    SetMotorChartView(doc, frame);
    doc.SetDeviceRect(0, 0, width, height);
    CurveChartContent content;
    content.modes = {false, true};
    content.points = points;
    RecordCurveChart(doc, frame, content);
    doc.printScaleMode = scaleMode;
    doc.printScale = scale;
    // The picture's format comes from the path's extension, not from `format`; a path without a
    // chart extension ends in WriteChartDocument's error message.
    return WriteChartDocument(doc, ChartFormatOf(path), width, height, page, path, error);
}

ProgressBar::ProgressBar(std::FILE* out)
    : stream(out), terminal(isatty(fileno(out)) != 0), start(std::chrono::steady_clock::now()) {}

std::string ProgressBar::Line(std::size_t done, std::size_t total, double elapsedSeconds,
                              const i18n::Language& language) {
    // A total of zero counts as finished, which avoids dividing by zero.
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    // Clamped, so that a count past the total can never ask for a negative run of dots.
    const int filled = std::clamp(static_cast<int>(share * kBarWidth), 0, kBarWidth);
    // For 15 of 60 done after 10 seconds the share is 0.25: 7 marks (7.5 cut down), 23 dots, 25 %
    // and 10 * 0.75 / 0.25 = 30 s left.
    std::string line = "[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    line += "] ";
    line += language.TrF("%s %%", {std::to_string(static_cast<int>(share * 100.0))});
    // Nothing done would divide by a share of zero, and a finished job has no time left to show.
    if (done > 0 && done < total) {
        const double left = elapsedSeconds * (1.0 - share) / share;
        // Appended piecewise: GCC 12 warns falsely (-Wrestrict) on `", " + std::string&&`.
        line += ", ";
        line += language.TrF("%s s left", {std::to_string(static_cast<long>(std::ceil(left)))});
    }
    return line;
}

void ProgressBar::Show(std::size_t done, std::size_t total) {
    if (!terminal) {
        return;
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // \r and erasing to the end of the line redraw it in place.
    std::fprintf(stream, "\r%s\033[K", Line(done, total, elapsed, i18n::Console()).c_str());
    std::fflush(stream);
}

void ProgressBar::Finish() {
    if (terminal) {
        // Leaves the cursor at the start of an empty line, ready for whatever is printed next.
        std::fprintf(stream, "\r\033[K");
        std::fflush(stream);
    }
}
