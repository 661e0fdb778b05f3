/*
 * Wraps dlopen and dlsym for LazyLibrary: one function opens a library, or with RTLD_NOLOAD only
 * finds one already loaded, and the other looks up its symbols.
 */
#include "engine/core/lazy_library.h"

#include <dlfcn.h>

namespace Engine::detail {

void* OpenLibrary(const char* soname, bool loadIfAbsent, std::string* error) {
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL | (loadIfAbsent ? 0 : RTLD_NOLOAD));
    if (handle == nullptr && error) {
        const char* why = ::dlerror();
        *error = std::string("cannot load ") + soname + ": " + (why ? why : "unknown reason");
    }
    return handle;
}

void* LibrarySymbol(void* handle, const char* name) { return ::dlsym(handle, name); }

}  // namespace Engine::detail
