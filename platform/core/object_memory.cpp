#include "platform/core/object_memory.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace ct {

#ifdef CROSSTOWN_EXPERIMENTAL_PMR
namespace {

// The pool where the library has none (the web build, one thread): blocks up to 1 kB
// are kept by size, in steps of 16 bytes, and handed out again; larger ones go to the
// heap. Chunks are never given back, as the standard pool keeps its own till exit.
class SizePool final : public pmr::memory_resource {
 public:
  SizePool() : free_(kClasses, nullptr) {}

 private:
  static constexpr std::size_t kStep = 16, kLargest = 1024, kClasses = kLargest / kStep,
                               kChunk = 64 * 1024;
  struct Free {
    Free* next;
  };

  void* do_allocate(std::size_t bytes, std::size_t align) override {
    if (bytes > kLargest || align > kStep) return ::operator new(bytes, std::align_val_t(align));
    const std::size_t c = (std::max<std::size_t>(bytes, 1) - 1) / kStep;
    if (!free_[c]) refill(c);
    Free* block = free_[c];
    free_[c] = block->next;
    return block;
  }

  void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
    if (bytes > kLargest || align > kStep) return ::operator delete(p, std::align_val_t(align));
    const std::size_t c = (std::max<std::size_t>(bytes, 1) - 1) / kStep;
    free_[c] = new (p) Free{free_[c]};
  }

  bool do_is_equal(const pmr::memory_resource& other) const noexcept override { return this == &other; }

  // Cuts a fresh chunk into blocks of class c.
  void refill(std::size_t c) {
    const std::size_t size = (c + 1) * kStep;
    auto* chunk = static_cast<std::byte*>(::operator new(kChunk, std::align_val_t(kStep)));
    for (std::size_t at = 0; at + size <= kChunk; at += size) free_[c] = new (chunk + at) Free{free_[c]};
  }

  std::vector<Free*> free_;
};

}  // namespace
#endif

pmr::memory_resource& objectMemory() {
#if defined(__SANITIZE_ADDRESS__)
  return *pmr::new_delete_resource();
#elif defined(CROSSTOWN_EXPERIMENTAL_PMR)
  static auto* pool = new SizePool();
  return *pool;
#else
  // Never destroyed: a scene torn down at exit still gives its blocks back to it.
  static auto* pool = new std::pmr::synchronized_pool_resource();
  return *pool;
#endif
}

}  // namespace ct
