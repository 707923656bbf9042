#include "platform/core/object_memory.h"

namespace ct {

std::pmr::memory_resource& objectMemory() {
#if defined(__SANITIZE_ADDRESS__)
  return *std::pmr::new_delete_resource();
#else
  // Never destroyed: a scene torn down at exit still gives its blocks back to it.
  static auto* pool = new std::pmr::synchronized_pool_resource();
  return *pool;
#endif
}

}  // namespace ct
