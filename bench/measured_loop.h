// Marks a benchmark's measured loop for scripts/bench-instructions, which counts instructions under
// callgrind with collection off at the start, so the count is the measured steps alone and not the
// set-up or the settling steps before them. Outside callgrind these do nothing.
#pragma once

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace bench {

inline void BeginMeasuredLoop() {
#ifdef CALLGRIND_START_INSTRUMENTATION
  CALLGRIND_START_INSTRUMENTATION;
#endif
}

inline void EndMeasuredLoop() {
#ifdef CALLGRIND_STOP_INSTRUMENTATION
  CALLGRIND_STOP_INSTRUMENTATION;
#endif
}

}  // namespace bench
