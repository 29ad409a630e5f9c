#pragma once
// Programmer errors: a broken promise between two pieces of code, never bad content (that is
// refused with a message naming file, object and field). In debug and sanitizer builds a failed
// TT_ASSERT prints the condition, where it is and what to fix, then aborts; release builds leave
// the check out.
//
//     TT_ASSERT(pass != nullptr, "addPass wants a pass; make one before adding it");

namespace engine {

// Prints "programmer error at FILE:LINE: CONDITION is false; FIX" to the log and aborts.
[[noreturn]] void assertFailed(const char* condition, const char* fix, const char* file, int line);

}  // namespace engine

#if defined(NDEBUG) && !defined(TT_ASSERTS)
#define TT_ASSERTS_ON 0
#define TT_ASSERT(condition, fix) static_cast<void>(sizeof((condition) ? 1 : 0))
#else
#define TT_ASSERTS_ON 1
#define TT_ASSERT(condition, fix)       \
    ((condition) ? static_cast<void>(0) \
                 : ::engine::assertFailed(#condition, fix, __FILE__, __LINE__))
#endif
