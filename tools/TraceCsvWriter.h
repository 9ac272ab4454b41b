// Writes the motor trace as CSV: a header line, then one row per tick with the state after
// that tick: the model's fields, then what the motor watch makes of them (field angle, lag,
// lost steps), last so that readers of the first twelve columns keep working. Doubles are
// written with 17 significant digits in the form printf gives for "%.17g", so a reader gets
// every bit back; the coil mask is "0x" and 8 lowercase hex digits, bit i for coil i. Rows
// collect in a large buffer that goes out in big writes.
#pragma once

#include "motor/MotorModel.h"
#include "motor/MotorWatch.h"

#include <cstdio>
#include <vector>

class TraceCsvWriter {
public:
    explicit TraceCsvWriter(std::FILE* out);

    void WriteHeader();
    void WriteRow(int tick, const MotorState& state, const TickResult& result,
                  const MotorWatch& watch);

    // Writes what is buffered and flushes; false if any write to the stream failed.
    bool Finish();
    // Whether a write has failed so far (rows go out a buffer at a time), and its errno.
    bool Failed() const { return failed; }
    int ErrorNumber() const { return errorNumber; }

    // Appends `value` as printf's "%.17g" would; returns the end of the text. `out` needs
    // room for 32 characters.
    static char* FormatDouble(char* out, double value);

private:
    void Reserve(std::size_t bytes);
    void Drain();

    std::FILE* stream;
    std::vector<char> buffer;
    std::size_t used = 0;
    bool failed = false;
    int errorNumber = 0;
};
