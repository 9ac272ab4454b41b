// A shared library that is opened when it is first needed instead of at start: printing and
// PDF pages need cairo and CUPS (and CUPS its TLS stack), which the running dialog never
// touches otherwise, yet linked they are mapped, relocated and set up in every process.
//
// The functions the program calls are pointers named as the library names them, each given
// with the place it is stored in; Load opens the library (once per process, from any thread)
// and fills them all, or none is used: false, and Error() says which file or function is
// missing. A library once opened stays open.
#pragma once

#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

class LoadedLibrary {
public:
    struct Function {
        const char* name;
        void (*store)(void* address);
    };

    // `soname` as the dynamic loader finds it, e.g. "libcups.so.2".
    LoadedLibrary(const char* soname, std::initializer_list<Function> functions)
        : soname(soname), functions(functions) {}
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool Load();
    // Why Load failed: the loader's own words ("" when it succeeded or was not called).
    const std::string& Error() const { return error; }

    // The store of a function pointer: `LoadedLibrary::Store<pointer>`.
    template <auto& Pointer> static void Store(void* address) {
        static_assert(sizeof Pointer == sizeof address);
        std::memcpy(&Pointer, &address, sizeof address);
    }

private:
    void Open();

    const char* soname;
    std::vector<Function> functions;
    std::once_flag once;
    bool loaded = false;
    std::string error;
};
