// Any text through the expression compiler and, when it compiles, two
// evaluations; every block is given back and an error points into the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tui/core.h"
#include "userproblem/dict.h"
#include "userproblem/lex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // the editor's fields hold 55 characters
  const int blocks = kz_alocnt;
  dict_init();
  dict_set(dict_table[DICT_PARAMETERS], "x", 2.0);
  dict_set(dict_table[DICT_PARAMETERS], "m1", 0.5);
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  lex_error_clear();
  cae_rec* c = lex_cae(text.data());
  if (c) {
    double v = 0;
    cae_compute(c, v);
    cae_compute(c, v);
    if (cae_free(c) != 0) __builtin_trap();
  } else {
    const char* end = text.data() + std::strlen(text.data());
    if (lex_errno == 0 || !lex_errpos || lex_errpos < text.data() || lex_errpos > end)
      __builtin_trap();
  }
  lex_error_clear();
  dict_done();
  if (kz_alocnt != blocks) __builtin_trap();
  return 0;
}
