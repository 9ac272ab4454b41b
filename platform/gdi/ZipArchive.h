// A zip archive of whole files, stored without compression (PNG and PDF are packed already):
// what the browser build hands out as one download where a browser would ask before each of
// several. Names are UTF-8 (flag bit 11), the files' time is the one given, in local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Empty when an entry is larger than 4 GiB or its name longer than 65535 bytes (no zip64).
std::vector<std::uint8_t> MakeZipArchive(const std::vector<ZipEntry>& entries, std::time_t when);
