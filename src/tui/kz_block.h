// A block of the counted allocator with one owner: kz_free runs exactly once
// on every way out of the owning scope or record, so kz_alocnt stays exact
// without a cleanup cascade at each early return.
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "tui/core.h"

struct KzFree {
  void operator()(void* block) const { kz_free(block); }
};

// KzBlock<T> owns one T, KzBlock<T[]> an array. Only for plain records whose
// zeroed bytes are their starting value: kz_alloc runs no constructor and
// kz_free no destructor.
template <class T>
using KzBlock = std::unique_ptr<T, KzFree>;

// count zeroed T's, or null (KZ_NO_MEMORY) when memory is exhausted.
template <class T>
KzBlock<T[]> kz_block(std::size_t count) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  return KzBlock<T[]>(static_cast<T*>(kz_alloc(count, sizeof(T))));
}

// One zeroed T, or null (KZ_NO_MEMORY).
template <class T>
KzBlock<T> kz_block_one() {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  return KzBlock<T>(static_cast<T*>(kz_alloc(1, sizeof(T))));
}
