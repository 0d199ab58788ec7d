// A demo file's bytes into the two-pass reader: whatever it holds, the
// record must be consistent and every block given back.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "demo/demo.h"
#include "tui/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int before = kz_alocnt;
  auto* d = static_cast<demo_record*>(kz_alloc(1, sizeof(demo_record)));
  const int n = demo_parse(d, reinterpret_cast<const char*>(data), size);
  if (n != d->count || n < 0 || n > DEMO_COMMANDS_MAX) __builtin_trap();
  int text = 0, graph = 0;
  for (const demo_window* w = d->first_window; w; w = w->next) {
    if (w->nlines < 0 || w->nlines > DEMO_WINDOW_LINES) __builtin_trap();
    for (int i = 0; i < w->nlines; ++i)
      if (std::strlen(w->lines[i]) > size_t(DEMO_LINE_MAX)) __builtin_trap();
    if (w->graphics) ++graph;
    else ++text;
  }
  if (text != d->text_windows || graph != d->graph_windows) __builtin_trap();
  demo_free(d);
  if (kz_alocnt != before) __builtin_trap();
  return 0;
}
