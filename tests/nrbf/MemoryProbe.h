#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

// The heap bytes a piece of code takes at its peak, counted by the sanitizer's allocator (every
// malloc and operator new of the process passes its hooks). Only in builds with
// AddressSanitizer, which the test and fuzz builds are; elsewhere Available() is false.
#if defined(__SANITIZE_ADDRESS__)
#define CAULDRON_MEMORY_PROBE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CAULDRON_MEMORY_PROBE 1
#endif
#endif

#ifdef CAULDRON_MEMORY_PROBE
// The sanitizer runtime's own interface (g++ ships the runtime without this header).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                  std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace cauldron::testing {

class MemoryProbe {
  public:
    static bool Available() {
#ifdef CAULDRON_MEMORY_PROBE
        return Install();
#else
        return false;
#endif
    }

    // The most bytes that were live at once while `f` ran, beyond those live when it began.
    template <class F>
    static std::size_t PeakOf(F&& f) {
        if (!Available()) {
            f();
            return 0;
        }
        State& s = Get();
        s.live = 0;
        s.peak = 0;
        s.on = true;
        f();
        s.on = false;
        return static_cast<std::size_t>(std::max<std::int64_t>(s.peak, 0));
    }

  private:
    struct State {
        std::atomic<bool> on{false};
        std::int64_t live = 0;
        std::int64_t peak = 0;
    };
    static State& Get() {
        static State state;
        return state;
    }

#ifdef CAULDRON_MEMORY_PROBE
    static void OnMalloc(const volatile void*, std::size_t size) {
        State& s = Get();
        if (!s.on) {
            return;
        }
        s.live += static_cast<std::int64_t>(size);
        s.peak = std::max(s.peak, s.live);
    }
    static void OnFree(const volatile void* ptr) {
        State& s = Get();
        if (!s.on || ptr == nullptr) {
            return;
        }
        s.live -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(ptr));
    }
    static bool Install() {
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        return installed;
    }
#endif
};

}  // namespace cauldron::testing
