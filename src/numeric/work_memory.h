// Work arrays of the numerical routines.
#pragma once
#include <cstddef>

#include "tui/kz_block.h"

// A zeroed block from the counted allocator. When memory is exhausted the
// computation cannot go on: "?F-NOT Enough Memory.\n" goes to standard output
// and the program ends with exit status 1.
void* num_alloc(std::size_t count, std::size_t size);
void num_free(void* block);
[[noreturn]] void num_no_memory();

// The same as an owned array (tui/kz_block.h): freed on every way out.
template <class T>
KzBlock<T[]> num_block(std::size_t count) {
  return KzBlock<T[]>(static_cast<T*>(num_alloc(count, sizeof(T))));
}
