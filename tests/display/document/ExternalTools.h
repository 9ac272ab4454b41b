// Running the programs that read what we write (libwmf's wmf2svg, poppler's pdfinfo,
// pdftoppm, pdftotext, pdfimages), and reading the grey pictures pdftoppm makes.
#pragma once

#include "tests/support/Process.h"

#include <cstdio>
#include <string>
#include <vector>

struct CommandResult {
    int exitCode = -1;  // -1 when the command did not exit normally
    std::string output; // standard output, then standard error
};

// `command`: the program (looked up in PATH) and its arguments.
inline CommandResult RunCommand(const std::vector<std::string>& command) {
    const ProcessResult run =
        RunProcess(command.front(), std::vector<std::string>(command.begin() + 1, command.end()));
    return CommandResult{run.exitCode, run.out + run.err};
}

// A binary PGM (P5, 8 bits) as rows of grey values; empty when the file is not one.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    unsigned char At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline GreyPicture ReadPgm(const std::string& path) {
    GreyPicture picture;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return picture;
    }
    int width = 0, height = 0, maxValue = 0;
    if (std::fscanf(file, "P5 %d %d %d", &width, &height, &maxValue) == 3 && maxValue == 255 &&
        std::fgetc(file) != EOF && width > 0 && height > 0) {
        picture.pixels.resize(static_cast<std::size_t>(width) * height);
        if (std::fread(picture.pixels.data(), 1, picture.pixels.size(), file) ==
            picture.pixels.size()) {
            picture.width = width;
            picture.height = height;
        } else {
            picture.pixels.clear();
        }
    }
    std::fclose(file);
    return picture;
}

// What libwmf's diagnostics say about a metafile: the function of every record it parsed, and
// whether each select named an object that was created and not yet deleted.
struct LibwmfReading {
    int exitCode = -1;
    bool errorLine = false; // a line that reports an error
    std::vector<int> functions;
    int selects = 0;
    int deadSelects = 0;
    std::string svg;
};

inline LibwmfReading ReadWithLibwmf(const std::string& wmfPath, const std::string& svgPath) {
    LibwmfReading reading;
    const CommandResult run = RunCommand({"wmf2svg", "--wmf-diagnostics", "-o", svgPath, wmfPath});
    reading.exitCode = run.exitCode;
    std::vector<bool> live;
    std::size_t start = 0;
    while (start < run.output.size()) {
        std::size_t end = run.output.find('\n', start);
        if (end == std::string::npos) {
            end = run.output.size();
        }
        const std::string line = run.output.substr(start, end - start);
        start = end + 1;
        if (line.find("rror") != std::string::npos) {
            reading.errorLine = true;
        }
        const std::size_t code = line.find("[0x");
        if (line.rfind("New Record: ", 0) != 0 || code == std::string::npos) {
            continue;
        }
        const int function = std::stoi(line.substr(code + 3, 4), nullptr, 16);
        reading.functions.push_back(function);
        const std::size_t oid = line.find("oid=");
        if (oid == std::string::npos) {
            continue;
        }
        const std::size_t slot = static_cast<std::size_t>(std::stoi(line.substr(oid + 4)));
        if (live.size() <= slot) {
            live.resize(slot + 1, false);
        }
        const bool creates = line.find("CREATE") != std::string::npos;
        if (creates) {
            live[slot] = true;
        } else if (line.find("DELETEOBJECT") != std::string::npos) {
            live[slot] = false;
        } else if (line.find("SELECTOBJECT") != std::string::npos) {
            ++reading.selects;
            reading.deadSelects += live[slot] ? 0 : 1;
        }
    }
    if (std::FILE* file = std::fopen(svgPath.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            reading.svg.append(buffer, n);
        }
        std::fclose(file);
    }
    return reading;
}

inline int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}
