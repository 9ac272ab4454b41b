/*
 * Builds a zip archive in memory in one pass over the entries. Each entry's header, name and bytes
 * go straight to the output, while its directory record collects in a second buffer. That buffer
 * is appended after the last entry, followed by the end record that says where it starts.
 */
#include "platform/gdi/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    // Zip fields are little-endian, so the low byte goes first.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

std::vector<std::uint8_t> MakeZipArchive(const std::vector<ZipEntry>& entries, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    // Seconds are kept in steps of two: 13:45:31 packs as 13, 45 and 15, which is 0x6DAF.
    const unsigned dosTime = (local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2);
    // tm_year counts from 1900 and the DOS date from 1980, so 2024 is stored as 44; earlier years
    // become 1980.
    const unsigned dosDate =
        (std::max(local.tm_year - 80, 0) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday;
    constexpr unsigned kUtf8Names = 1u << 11;
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> directory;
    for (const ZipEntry& entry : entries) {
        // Sizes and offsets must fit 32-bit fields and name lengths 16-bit ones; one entry that
        // does not fit gives up the whole archive.
        if (entry.bytes.size() > std::numeric_limits<std::uint32_t>::max() - 1024 ||
            entry.name.size() > 0xFFFF || out.size() > std::numeric_limits<std::uint32_t>::max())
            return {};
        const auto size = static_cast<std::uint32_t>(entry.bytes.size());
        const auto crc = static_cast<std::uint32_t>(
            crc32(crc32(0, nullptr, 0), entry.bytes.data(), static_cast<uInt>(size)));
        // Taken before anything of this entry is appended, so it points at the entry's local
        // header.
        const auto offset = static_cast<std::uint32_t>(out.size());
        // The local header, then the same fields in the central directory's record.
        const auto common = [&](std::vector<std::uint8_t>& to) {
            Put16(to, 20); // version needed: 2.0
            Put16(to, kUtf8Names);
            Put16(to, 0); // stored
            Put16(to, dosTime);
            Put16(to, dosDate);
            Put32(to, crc);
            // Packed and unpacked size, equal because the bytes are stored as they are.
            Put32(to, size);
            Put32(to, size);
            Put16(to, static_cast<unsigned>(entry.name.size()));
            Put16(to, 0); // no extra field
        };
        Put32(out, 0x04034B50);
        common(out);
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
        Put32(directory, 0x02014B50);
        Put16(directory, 0x0314); // made by: Unix, 2.0
        common(directory);
        Put16(directory, 0);              // no comment
        Put16(directory, 0);              // disk 0
        Put16(directory, 0);              // internal attributes
        // The Unix mode belongs in the upper half of this field.
        Put32(directory, 0100644u << 16); // a regular file, rw-r--r--
        Put32(directory, offset);
        directory.insert(directory.end(), entry.name.begin(), entry.name.end());
    }
    if (out.size() + directory.size() > std::numeric_limits<std::uint32_t>::max())
        return {};
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    // The end record is written even without entries, so that archive is 22 bytes long and an
    // empty result still means failure.
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    // Entries on this disk, then in total: the same number, as there is one disk.
    Put16(out, static_cast<unsigned>(entries.size()));
    Put16(out, static_cast<unsigned>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}
