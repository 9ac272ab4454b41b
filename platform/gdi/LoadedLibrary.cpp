/*
 * Opens a shared library on the first Load and stores each function's address; later calls return
 * the remembered result, failure included.
 */
#include "platform/gdi/LoadedLibrary.h"

#include <dlfcn.h>

bool LoadedLibrary::Load() {
    std::call_once(once, [this] { Open(); });
    return loaded;
}

void LoadedLibrary::Open() {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : soname;
        return;
    }
    for (const Function& function : functions) {
        void* address = dlsym(handle, function.name);
        if (address == nullptr) {
            error = std::string(soname) + ": no function " + function.name;
            // Pointers already stored go stale here, so callers must heed Load's false.
            dlclose(handle);
            return;
        }
        function.store(address);
    }
    loaded = true;
}
