// Writing a whole file of bytes so that it is complete or absent: the bytes go to a new file
// beside the target, which is renamed over the target once everything is on disk. The
// metafile and PDF outputs write through this one function.
#pragma once

#include <cstddef>
#include <string>

// False with a message naming the file when it cannot be written; the target then stays as it
// was and no temporary file is left.
bool WriteFileBytes(const std::string& path, const void* data, std::size_t size,
                    std::string& error);
