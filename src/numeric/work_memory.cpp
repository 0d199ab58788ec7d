/*
 * Passes block requests to one replaceable set of function pointers and counts live blocks; a
 * block is released through whichever set is current, so switch allocators only while none are
 * out.
 */
#include "numeric/work_memory.h"

#include <cstdio>
#include <cstdlib>

namespace {
void* plain_alloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }
void plain_release(void* block) { std::free(block); }

NumAllocator current{plain_alloc, plain_release, nullptr};
long in_use = 0;
}  // namespace

void num_set_allocator(const NumAllocator& allocator) {
  // The two fall back separately, so give both or neither: otherwise calloc/free gets paired with
  // a foreign counterpart.
  current.alloc = allocator.alloc ? allocator.alloc : plain_alloc;
  current.release = allocator.release ? allocator.release : plain_release;
  current.before_exit = allocator.before_exit;
}

void num_no_memory() {
  // Give the screen back first, so the message is readable after the exit.
  if (auto hook = current.before_exit) {
    // Cleared first, so a hook that itself runs out of memory is not entered again.
    current.before_exit = nullptr;
    hook();
  }
  std::fputs("?F-NOT Enough Memory.\n", stdout);
  std::fflush(stdout);
  std::exit(1);
}

void* num_alloc(std::size_t count, std::size_t size) {
  void* block = current.alloc(count, size);
  if (!block) num_no_memory();
  ++in_use;
  return block;
}

void num_free(void* block) {
  // Null was never counted, so it must not lower the count.
  if (!block) return;
  --in_use;
  current.release(block);
}

long num_blocks_in_use() { return in_use; }
