#include "numeric/work_memory.h"

#include <cstdio>
#include <cstdlib>

#include "tui/core.h"

void num_no_memory() {
  // Give the screen back first, so the message is readable after the exit.
  if (kz_fatal_hook) {
    auto hook = kz_fatal_hook;
    kz_fatal_hook = nullptr;
    hook();
  }
  std::fputs("?F-NOT Enough Memory.\n", stdout);
  std::fflush(stdout);
  std::exit(1);
}

void* num_alloc(std::size_t count, std::size_t size) {
  void* block = kz_alloc(count, size);
  if (!block) num_no_memory();
  return block;
}

void num_free(void* block) { kz_free(block); }
