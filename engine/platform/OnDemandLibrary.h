#pragma once

// A shared library opened the first time the game needs it instead of by the loader at start, so a run
// that opens no window, plays no sound and shows no notification never pays for loading those libraries
// (and for the dozens they pull in).
//
//   OnDemandLibrary& OpenAlLibrary() {
//       static OnDemandLibrary library("libopenal.so.1");
//       return library;
//   }
//   ENGINE_ON_DEMAND_FUNCTION(OpenAlLibrary(), ALenum, alGetError, (), void)
//   ENGINE_ON_DEMAND_FUNCTION(OpenAlLibrary(), void, alSourcePlay, (source), ALuint source)
//
// Each such line defines the library's function under its own name, with the prototype its header
// declares, as a call into the library looked up on the first call: the code calling it stays as it is.
// Code that starts a subsystem asks Available() first and goes on without it when the library cannot be
// opened. A function reached anyway, or one the library lacks, ends the program with a line that names the
// library and the function.

#include <atomic>
#include <mutex>
#include <string>

namespace engine {

class OnDemandLibrary {
public:
    /// `soname` as the loader looks it up ("libopenal.so.1"), or a path to the file; nothing is opened yet.
    explicit OnDemandLibrary(const char* soname);
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    /// Opens the library on the first call, from any thread; false when it cannot be opened. Later calls
    /// give the same answer without trying again. Once open, the library stays open until the program ends.
    bool Available();
    /// Whether the library is open already; never opens it.
    bool opened() const { return handle.load(std::memory_order_acquire) != nullptr; }
    /// Why the library cannot be opened, in the loader's words (trying to open it first); empty when it can.
    const std::string& error();

    /// The address of `symbol`, or null when the library cannot be opened or does not have it.
    void* Find(const char* symbol);
    /// The function `symbol`, which the caller cannot do without: when the library cannot be opened or
    /// has no such function, a line that names both goes to the log and the program aborts.
    template <typename Function> Function* Require(const char* symbol) {
        return reinterpret_cast<Function*>(RequireAddress(symbol));
    }

private:
    void* RequireAddress(const char* symbol);

    const char* soname;
    std::once_flag openOnce;
    std::atomic<void*> handle{nullptr};
    std::string failure;
};

} // namespace engine

/// Keeps the program's own definition of a library function out of its dynamic symbols. Exported, it would
/// stand in for the library's function wherever the loader binds a call by name, inside the library itself
/// and the libraries loaded with it too, and a call made while the library is being opened would wait for
/// that very opening.
#if defined(__ELF__)
#define ENGINE_ON_DEMAND_LOCAL(name) __asm__(".hidden " #name)
#else
// Elsewhere the loader binds a library's calls within the library.
#define ENGINE_ON_DEMAND_LOCAL(name) static_assert(true)
#endif

/// Defines the C function `name` of `library` (an OnDemandLibrary&) as its header declares it: `returns`
/// and the parameters (types and names, `void` for none) as there, `arguments` the parameters' names in
/// parentheses. The function is looked up once, on the first call.
#define ENGINE_ON_DEMAND_FUNCTION(library, returns, name, arguments, ...)                                    \
    ENGINE_ON_DEMAND_LOCAL(name);                                                                            \
    extern "C" returns name(__VA_ARGS__) {                                                                   \
        static auto* const real = (library).Require<decltype(name)>(#name);                                  \
        return real arguments;                                                                               \
    }
