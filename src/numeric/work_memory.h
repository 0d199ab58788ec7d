// Work arrays of the numerical routines, from the allocator the program
// hands in (its counted allocator, so that its block count stays exact);
// until then from calloc/free. The library links nothing of the program.
#pragma once
#include <cstddef>
#include <memory>

struct NumAllocator {
  void* (*alloc)(std::size_t count, std::size_t size) = nullptr;  // zeroed, or null
  void (*release)(void* block) = nullptr;
  // Called once before the program ends for want of memory (gives the
  // screen back); may be null.
  void (*before_exit)() = nullptr;
};
void num_set_allocator(const NumAllocator& allocator);

// A zeroed block. When memory is exhausted the computation cannot go on:
// "?F-NOT Enough Memory.\n" goes to standard output and the program ends
// with exit status 1.
void* num_alloc(std::size_t count, std::size_t size);
void num_free(void* block);
[[noreturn]] void num_no_memory();

// The blocks taken so far and not given back (through num_alloc/num_free).
long num_blocks_in_use();

struct NumFree {
  void operator()(void* block) const { num_free(block); }
};
// An owned array of work memory: freed on every way out.
template <class T>
using NumBlock = std::unique_ptr<T[], NumFree>;
template <class T>
NumBlock<T> num_block(std::size_t count) {
  return NumBlock<T>(static_cast<T*>(num_alloc(count, sizeof(T))));
}
