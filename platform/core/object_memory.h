#pragma once
// Memory for scene objects and their components. A battle makes and removes bullets in
// every frame; their blocks are recycled by size from one pool shared by all scenes
// and threads (a scene may be built off the game thread), so a steady frame never asks
// the heap. The pool keeps its free blocks per thread, and those of a thread that has
// ended are never handed out again: only threads that live as long as the engine (the
// game thread, the scene manager's worker) make objects. In a build with
// AddressSanitizer the pool steps aside, so that a use of a removed object is still
// caught.

#include <version>
#if defined(__cpp_lib_memory_resource) || !__has_include(<experimental/memory_resource>)
#include <memory_resource>
#else
// The web build's library has the memory resources only in their experimental form.
#include <experimental/memory_resource>
#include <experimental/vector>
#define CROSSTOWN_EXPERIMENTAL_PMR 1
#endif

namespace ct {

#ifdef CROSSTOWN_EXPERIMENTAL_PMR
namespace pmr = std::experimental::pmr;
#else
namespace pmr = std::pmr;
#endif

pmr::memory_resource& objectMemory();

}  // namespace ct
