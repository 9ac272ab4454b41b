/*
 * Formats motor states as CSV text directly in a memory buffer and passes it to the stream in
 * large pieces. WriteHeader and WriteRow first call Reserve, which drains the buffer when too
 * little room is left, and then advance `used`. The first failed write is remembered and stops
 * further output. Finish must follow the last row, since no destructor writes out what is still
 * buffered.
 */
#include "tools/TraceCsvWriter.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;
// Fifteen fields of at most 32 characters each, with separators, fit with room to spare.
constexpr std::size_t kMaxRowBytes = 512;

constexpr char kHeader[] = "tick,phaseIndex,tickCounter,coils,forceX,forceY,tangentialX,"
                           "tangentialY,momentum,angularSpeed,rotorAngle,angleStep,"
                           "fieldAngle,lag,lostSteps\n";

// The longest 64-bit value, with its sign, takes 20 characters, so the limit of 24 is never
// reached.
char* FormatInt(char* out, std::int64_t value) {
    return std::to_chars(out, out + 24, value).ptr;
}

char* FormatMask(char* out, std::uint32_t mask) {
    constexpr char kDigits[] = "0123456789abcdef";
    *out++ = '0';
    *out++ = 'x';
    // Goes from the highest four bits to the lowest, so leading zeros stay and the width is fixed:
    // mask 5 gives 0x00000005.
    for (int shift = 28; shift >= 0; shift -= 4) {
        *out++ = kDigits[(mask >> shift) & 0xfu];
    }
    return out;
}

// With coils 0 and 2 on the mask is 1 | 4 = 5. The coil count must not exceed the mask's 32 bits.
std::uint32_t CoilMask(const MotorState& state) {
    std::uint32_t mask = 0;
    for (int i = 0; i < kMotorCoilCount; ++i) {
        mask |= std::uint32_t{state.coilOn[i]} << i;
    }
    return mask;
}

} // namespace

TraceCsvWriter::TraceCsvWriter(std::FILE* out) : stream(out), buffer(kBufferBytes) {}

char* TraceCsvWriter::FormatDouble(char* out, double value) {
    // to_chars with a precision is specified to match printf's %.*g exactly, and is much
    // faster than printf for the hundreds of millions of values a long trace holds.
    return std::to_chars(out, out + 32, value, std::chars_format::general, 17).ptr;
}

void TraceCsvWriter::WriteHeader() {
    // Counts the terminating null as well; the copy below leaves it out.
    Reserve(sizeof kHeader);
    std::memcpy(buffer.data() + used, kHeader, sizeof kHeader - 1);
    used += sizeof kHeader - 1;
}

void TraceCsvWriter::WriteRow(int tick, const MotorState& state, const TickResult& result,
                              const MotorWatch& watch) {
    // Must come before `p` is taken, because draining moves the write position back to the
    // buffer's start.
    Reserve(kMaxRowBytes);
    char* p = buffer.data() + used;
    p = FormatInt(p, tick);
    *p++ = ',';
    p = FormatInt(p, phaseIndex);
    *p++ = ',';
    p = FormatInt(p, state.tickCounter);
    *p++ = ',';
    p = FormatMask(p, CoilMask(state));
    // The order has to match the columns from forceX to lag in kHeader.
    const double values[] = {
        state.force.x,    state.force.y,      result.tangentialForce.x, result.tangentialForce.y,
        state.momentum,   state.angularSpeed, state.rotorAngle,         result.angleStep,
        watch.fieldAngle, watch.lag};
    for (const double value : values) {
        *p++ = ',';
        p = FormatDouble(p, value);
    }
    *p++ = ',';
    p = FormatInt(p, watch.lostSteps);
    *p++ = '\n';
    used = static_cast<std::size_t>(p - buffer.data());
}

bool TraceCsvWriter::Finish() {
    Drain();
    // Skipped after an earlier failure, so that errorNumber keeps the first cause.
    if (!failed && std::fflush(stream) != 0) {
        failed = true;
        errorNumber = errno;
    }
    return !failed;
}

void TraceCsvWriter::Reserve(std::size_t bytes) {
    if (buffer.size() - used < bytes) {
        Drain();
    }
}

void TraceCsvWriter::Drain() {
    // After a failed write the rest is dropped; Finish reports the failure.
    if (used > 0 && !failed && std::fwrite(buffer.data(), 1, used, stream) != used) {
        failed = true;
        errorNumber = errno;
    }
    // Reset even after a failure, so that later rows still find room in the buffer.
    used = 0;
}
