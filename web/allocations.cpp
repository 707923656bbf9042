// The page counts its allocations as the benchmarks do (every form of new), so that the
// figures can show a steady frame asks nothing of the heap in the browser either.
#include <emscripten.h>

#include "bench/alloc_counter.h"

extern "C" EMSCRIPTEN_KEEPALIVE double crosstown_allocations() { return double(ct_bench_allocations()); }
