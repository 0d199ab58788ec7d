// Any bytes as a variant file: read, and when it reads cleanly written and
// read again with the same result; every block is given back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tui/core.h"
#include "userproblem/dict.h"
#include "userproblem/user_variant.h"
#include "userproblem/var_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int blocks = kz_alocnt;
  dict_init();
  std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!f) return 0;
  const VarReadReport r = var_read_stream(f);
  std::fclose(f);
  if (r.errors != int(r.notes.size())) __builtin_trap();
  if (uv_param_count() > UV_MAX_PARAMS || std::strlen(user_variant.Problem_Name) >= UV_NAME_SIZE)
    __builtin_trap();
  if (r.errors == 0 && user_variant.uv_state == UV_TESTED) {
    std::string text = var_text("fuzz.VAR");
    uv_release();
    std::FILE* g = fmemopen(text.data(), text.size(), "rb");
    const VarReadReport again = var_read_stream(g);
    std::fclose(g);
    if (again.errors != 0 || var_text("fuzz.VAR") != text) __builtin_trap();
  }
  uv_release();
  dict_done();
  if (kz_alocnt != blocks) __builtin_trap();
  return 0;
}
