#pragma once
// A library the engine opens when it is first needed rather than links: the
// process starts without loading it and its dependencies.

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace engine::shared_library {

// The library by its soname (the name of its ABI), or null with a log line.
inline void* open(const char* soname, const char* user) {
    // Lazy, as a linked library binds: most of its dependencies' functions are never called.
    void* library = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!library) log("%s: cannot load %s: %s", user, soname, dlerror());
    return library;
}

// Sets entry to the library's function of that name; false when it has none.
template <class F>
bool bind(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(dlsym(library, name));
    return entry != nullptr;
}

}  // namespace engine::shared_library
