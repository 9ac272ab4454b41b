// stepper-icon: writes the program's icon for the desktop's icon theme at build time.
//   stepper-icon SIZE FILE.png   the icon at SIZE x SIZE pixels (1..1024), transparent around
//   stepper-icon svg FILE.svg    the same picture as SVG
// Exit status 0 when written, 1 when the file cannot be written, 2 for a bad command line.
#include "app/StepperResources.h"

#include "platform/gdi/Png.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int kMaxIconPx = 1024;

int WriteSvg(const char* path) {
    std::FILE* file = std::fopen(path, "w");
    const std::string svg = MotorIconSvg();
    bool written = file != nullptr && std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    if (!written) {
        std::fprintf(stderr, "stepper-icon: cannot write \"%s\"\n", path);
        std::remove(path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stepper-icon SIZE|svg FILE\n");
        return 2;
    }
    const std::string_view what(argv[1]);
    if (what == "svg")
        return WriteSvg(argv[2]);
    int sizePx = 0;
    auto [end, error] = std::from_chars(what.data(), what.data() + what.size(), sizePx);
    if (error != std::errc() || end != what.data() + what.size() || sizePx < 1 ||
        sizePx > kMaxIconPx) {
        std::fprintf(stderr,
                     "stepper-icon: the size must be a whole number from 1 to %d, not \"%s\"\n",
                     kMaxIconPx, argv[1]);
        return 2;
    }
    const IconImage icon = DrawMotorIcon(sizePx);
    std::string message;
    if (!WritePngMasked(*icon.colour, *icon.mask, argv[2], message)) {
        std::fprintf(stderr, "stepper-icon: %s\n", message.c_str());
        return 1;
    }
    return 0;
}
