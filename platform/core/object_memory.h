#pragma once
// Memory for scene objects and their components. A battle makes and removes bullets in
// every frame; their blocks are recycled by size from one pool shared by all scenes
// and threads (a scene may be built off the game thread), so a steady frame never asks
// the heap. In a build with AddressSanitizer the pool steps aside, so that a use of a
// removed object is still caught.

#include <memory_resource>

namespace ct {

std::pmr::memory_resource& objectMemory();

}  // namespace ct
