#pragma once
// Counts the program's allocations (every global operator new), so a benchmark can
// report the allocations of a steady frame as `allocs_per_frame`.

#include <cstdint>

std::uint64_t ct_bench_allocations();
