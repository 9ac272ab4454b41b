// Reading a whole file, and writing a whole file of bytes through OutputFile: complete or absent,
// never a partial file, links followed and devices written directly as OutputFile does. The
// metafile and PDF outputs write through this one function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// False with a one-line message naming the file when it cannot be written; the target then
// stays as it was and no temporary file is left.
bool WriteFileBytes(const std::string& path, const void* data, std::size_t size,
                    std::string& error);

// The whole file; false with a one-line message naming it when it cannot be read.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
