// The one way this program writes a file (pictures, metafiles, PDF pages, charts).
//
// What happens depends on what the target path names:
// - a regular file, or nothing yet: the data goes to a new temporary file in the same folder
//   (its name fits the folder's name limit however long the target's name is), which is
//   renamed over the target by Commit. An existing file keeps its mode (and its owner where
//   the process may set it); a failure or a discard leaves the target exactly as it was. A
//   file the process may not write is refused, though the folder would allow replacing it.
// - a symbolic link: followed to the file it names, which is then written by the rule above,
//   so the link stays a link.
// - /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N: the open descriptor is written.
// - a FIFO or a character device (a terminal, /dev/null): written directly, never replaced
//   (opening a FIFO waits for its reader).
// - a folder, a block device or a socket: refused with a message.
// - a regular file the process may write but not replace, because its folder takes no new
//   file (no write permission, or a sticky folder such as /tmp and a file of another user):
//   written in place, emptied only once the data is there (at Open), then synced at Commit.
//   A failure or an end midway leaves it partial or empty: the one case that can.
// If the process is ended by SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE while temporary files
// are open, they are removed first; a handler the program installed itself is called instead.
// A file-size limit (ulimit -f) does not end the process: SIGXFSZ is ignored once a temporary
// file is made (or IgnoreFileSizeSignal is called), so the write fails with "File too large"
// and is reported like any other.
//
// Every message is one line: cannot write "PATH": why, with the path as QuotedPath shows it.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

// A file name in double quotes for a one-line message, shown through SafeEcho.
std::string QuotedPath(const std::string& path);

// Makes a write past the file-size limit fail (EFBIG) instead of killing the process with
// SIGXFSZ, unless the program set its own disposition.
void IgnoreFileSizeSignal();

// Removes the temporary files of every open OutputFile; safe in a signal handler and in a
// handler that ends the process at once (a lost display connection).
void RemoveOutputTemporaries();

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile(); // discards what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the target for writing as described above. False with `error` set when the
    // target cannot be written; nothing is left behind then.
    bool Open(const std::string& path, std::string& error);

    // The stream to write into between Open and Commit; null when nothing is open. It has no
    // descriptor of its own (fileno gives -1): OutputFile writes it, and keeps why a write
    // failed, for the message.
    std::FILE* Stream() const { return stream; }

    // Flushes and closes the stream and puts the data in place. False with `error` set when
    // any write failed; a temporary file is removed then and the target left as it was.
    bool Commit(std::string& error);

    // Drops what was written: a temporary file is removed, a direct target is only closed.
    void Discard();

    // Whether Open would succeed, without writing anything a user sees: a program calls this
    // before long work so that a bad output path fails at once.
    static bool Check(const std::string& path, std::string& error);

private:
    // Where the stream's bytes go, and the errno of the first write that failed.
    struct Sink {
        int fd = -1;
        int failure = 0;
    };
    static ssize_t SinkWrite(void* cookie, const char* data, std::size_t size);
    // Open, but a file written in place is emptied only with `emptyInPlace` (not by Check).
    bool OpenTarget(const std::string& path, std::string& error, bool emptyInPlace);

    std::string target;        // as the caller named it, for messages
    std::string finalPath;     // where the data ends: the link's target for a symlink
    std::string temporaryPath; // empty when writing directly
    std::FILE* stream = nullptr;
    Sink sink;
    bool inPlace = false; // the target itself is being written
    int slot = -1;        // the temporary's place in the table the signal handler cleans up
};
