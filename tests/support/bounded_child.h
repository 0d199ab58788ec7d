// For death tests of readers that must end: the child gets a few seconds and
// (outside the sanitizer build, whose shadow memory needs the address space)
// a gigabyte, so that a read that never ends or fills the memory fails the
// test instead of hanging the machine.
#pragma once
#include <sys/resource.h>
#include <unistd.h>

#include "support/sanitizer.h"

inline void bound_child(unsigned seconds = 5) {
  ::alarm(seconds);
#if !defined(VIBE_TEST_ASAN)
  const rlimit gigabyte{rlim_t(1) << 30, rlim_t(1) << 30};
  ::setrlimit(RLIMIT_AS, &gigabyte);
#endif
}
