// Terminal bytes into the key decoder, in two pieces with a pause between, so
// both the sequence parser and the timeout path see every input.
#include <cstddef>
#include <cstdint>

#include "platform/term/term_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TermKeyDecoder d;
  size_t half = size / 2;
  d.feed(reinterpret_cast<const char*>(data), half, 0);
  d.advance(1000);
  d.feed(reinterpret_cast<const char*>(data) + half, size - half, 1001);
  d.advance(5000);
  while (d.has_event()) d.next_event();
  if (!d.idle()) __builtin_trap();  // after the timeout nothing may still wait
  return 0;
}
