#pragma once
// Under callgrind (--collect-atstart=no), only the measured loops are counted, so instruction
// counts compare frames without the set-up around them. Elsewhere this does nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZUNO_CALLGRIND_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define ZUNO_CALLGRIND_TOGGLE()
#endif

namespace zuno {

// Counts instructions under callgrind while it lives.
struct CallgrindCollect {
    CallgrindCollect() { ZUNO_CALLGRIND_TOGGLE(); }
    ~CallgrindCollect() { ZUNO_CALLGRIND_TOGGLE(); }
    CallgrindCollect(const CallgrindCollect&) = delete;
    CallgrindCollect& operator=(const CallgrindCollect&) = delete;
};

} // namespace zuno
