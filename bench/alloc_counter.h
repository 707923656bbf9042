#pragma once
// Heap allocations made through operator new anywhere in the benchmark program, so that
// a benchmark can report what a steady frame allocates (the counter allocs_per_frame).

#include <cstdint>

std::uint64_t ct_bench_allocations();
