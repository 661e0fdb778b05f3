// A shared library opened the first time something needs it, instead of being linked: a process
// that never needs it does not pay for loading and relocating it and the libraries it pulls in.
// `Api` is a struct of function pointers, filled by `bind` from the library's symbols; once bound
// it stays for the life of the process. Safe to call from any thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace Engine {

namespace detail {
void* OpenLibrary(const char* soname, bool loadIfAbsent, std::string* error);
void* LibrarySymbol(void* handle, const char* name);
}  // namespace detail

template <class Api>
class LazyLibrary {
  public:
    // `bind` fills every pointer from the handle (detail::LibrarySymbol) and returns the name of
    // the first one missing, or an empty string.
    using Binder = std::string (*)(void* handle, Api& api);
    LazyLibrary(const char* soname, Binder bind) : soname_(soname), bind_(bind) {}

    // Opens the library on the first call; none, with the reason in *error, when it cannot be.
    const Api* Load(std::string* error = nullptr) { return Open(true, error); }
    // The library if something in the process has loaded it already (this or a link), without
    // loading it.
    const Api* IfLoaded() { return Open(false, nullptr); }
    const char* Name() const { return soname_; }

  private:
    const Api* Open(bool load, std::string* error) {
        if (const Api* ready = loaded_.load(std::memory_order_acquire)) return ready;
        std::lock_guard lock(mutex_);
        if (loaded_.load(std::memory_order_relaxed) == nullptr && error_.empty()) {
            std::string why;
            if (void* handle = detail::OpenLibrary(soname_, load, &why)) {
                const std::string missing = bind_(handle, api_);
                if (missing.empty()) loaded_.store(&api_, std::memory_order_release);
                else error_ = std::string(soname_) + " lacks " + missing;
            } else if (load) {
                error_ = why;
            }
        }
        const Api* ready = loaded_.load(std::memory_order_relaxed);
        if (ready == nullptr && error) *error = error_;
        return ready;
    }

    const char* soname_;
    Binder bind_;
    std::mutex mutex_;
    Api api_{};
    std::atomic<const Api*> loaded_{nullptr};
    std::string error_;  // set once a load failed for good
};

// An Api lists its functions once, as an X-macro LIST(X) calling X(name) for each. In the struct,
// LIST(ROVANTER_LIBRARY_POINTER) declares a pointer typed and named as each function;
// ROVANTER_LIBRARY_BINDER(Api, LIST) is the binder that fills them all.
#define ROVANTER_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define ROVANTER_LIBRARY_BIND_ONE(name)                                                                \
    api.name = reinterpret_cast<decltype(api.name)>(::Engine::detail::LibrarySymbol(handle, #name)); \
    if (api.name == nullptr && missing.empty()) missing = #name;
#define ROVANTER_LIBRARY_BINDER(Api, LIST)  \
    [](void* handle, Api& api) {            \
        std::string missing;                \
        LIST(ROVANTER_LIBRARY_BIND_ONE)     \
        return missing;                     \
    }

}  // namespace Engine
