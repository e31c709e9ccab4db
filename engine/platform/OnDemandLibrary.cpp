#include "engine/platform/OnDemandLibrary.h"

#include "engine/core/Log.h"

#include <dlfcn.h>

#include <cstdlib>

namespace engine {

namespace {

[[noreturn]] void Abort(const std::string& text) {
    // The last line the program writes: it reaches stderr even where the log was silenced.
    Log::SetQuiet(false);
    Log::Error(text);
    std::abort();
}

} // namespace

OnDemandLibrary::OnDemandLibrary(const char* soname) : soname(soname) {}

bool OnDemandLibrary::Available() {
    std::call_once(openOnce, [this] {
        // Lazily bound and kept to itself: the library's names reach neither the program nor the
        // libraries loaded after it.
        void* opened = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
        if (!opened) {
            const char* why = dlerror();
            failure = why ? why : std::string(soname) + ": cannot be opened";
            return;
        }
        handle.store(opened, std::memory_order_release);
    });
    return opened();
}

const std::string& OnDemandLibrary::error() {
    Available();
    return failure;
}

void* OnDemandLibrary::Find(const char* symbol) {
    if (!Available()) {
        return nullptr;
    }
    // Looked up in the library and what it depends on, never in the program, whose own function of the
    // same name may be the one asking.
    return dlsym(handle.load(std::memory_order_acquire), symbol);
}

void* OnDemandLibrary::RequireAddress(const char* symbol) {
    if (!Available()) {
        Abort(std::string("cannot call ") + symbol + ": " + soname + " cannot be opened (" + failure + ")");
    }
    dlerror();
    void* address = dlsym(handle.load(std::memory_order_acquire), symbol);
    if (!address) {
        const char* why = dlerror();
        Abort(std::string("cannot call ") + symbol + ": " + soname + " has no such function" +
              (why ? std::string(" (") + why + ")" : std::string()));
    }
    return address;
}

} // namespace engine
