// Reading metafile bytes back for tests: the 18-byte header and the records as 16-bit words,
// so that a case names a record by its function number and its parameters as signed values.
#pragma once

#include <cstdint>
#include <vector>

struct MetaHeader {
    int type = 0;
    int headerWords = 0;
    int version = 0;
    std::uint32_t sizeWords = 0;
    int objects = 0;
    std::uint32_t maxRecordWords = 0;
};

struct MetaRecord {
    std::uint32_t sizeWords = 0;
    int function = 0;
    std::vector<int> params; // signed 16-bit values
    std::vector<std::uint16_t> Words() const {
        return std::vector<std::uint16_t>(params.begin(), params.end());
    }
};

struct ParsedMeta {
    bool ok = false; // the header and every record size fit the bytes
    MetaHeader header;
    std::vector<MetaRecord> records;
};

inline ParsedMeta ParseMeta(const std::vector<std::uint8_t>& bytes, std::size_t offset = 0) {
    ParsedMeta out;
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    };
    if (bytes.size() < offset + 18 || (bytes.size() - offset) % 2 != 0) {
        return out;
    }
    MetaHeader& h = out.header;
    h.type = word(offset);
    h.headerWords = word(offset + 2);
    h.version = word(offset + 4);
    h.sizeWords = word(offset + 6) | (std::uint32_t{word(offset + 8)} << 16);
    h.objects = word(offset + 10);
    h.maxRecordWords = word(offset + 12) | (std::uint32_t{word(offset + 14)} << 16);
    std::size_t at = offset + 18;
    while (at + 6 <= bytes.size()) {
        MetaRecord r;
        r.sizeWords = word(at) | (std::uint32_t{word(at + 2)} << 16);
        r.function = word(at + 4);
        if (r.sizeWords < 3 || at + 2 * std::size_t{r.sizeWords} > bytes.size()) {
            return out;
        }
        for (std::size_t i = at + 6; i < at + 2 * std::size_t{r.sizeWords}; i += 2) {
            r.params.push_back(static_cast<std::int16_t>(word(i)));
        }
        at += 2 * std::size_t{r.sizeWords};
        out.records.push_back(std::move(r));
    }
    out.ok = at == bytes.size();
    return out;
}

// The records of one function, in order.
inline std::vector<MetaRecord> RecordsOf(const ParsedMeta& meta, int function) {
    std::vector<MetaRecord> out;
    for (const MetaRecord& r : meta.records) {
        if (r.function == function) {
            out.push_back(r);
        }
    }
    return out;
}
