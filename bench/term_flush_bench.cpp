// Bytes and time of the term backend's flush (the screen writer alone: the
// write() itself is the terminal's cost, not ours).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/cp866.h"
#include "platform/term/term_screen.h"

namespace {
// A busy text screen: a menu bar, a desktop pattern, framed text with
// Cyrillic, a status line. `shift` changes every character.
void busy_screen(Cell* s, int shift) {
  const char* words = "Собственные частоты и формы колебаний Eigens Harmonics Dynamics "_cp;
  std::size_t wl = std::char_traits<char>::length(words);
  for (int r = 0; r < SCREEN_ROWS; ++r)
    for (int c = 0; c < SCREEN_COLS; ++c) {
      uint8_t attr = r == 0 ? 0x70 : r == 24 ? 0x30 : (r > 4 && r < 20 && c > 9 && c < 70) ? 0x1F : 0x17;
      uint8_t ch = (r == 0 || r == 24 || attr == 0x1F) ? uint8_t(words[(r * 7 + c + shift) % wl])
                                                      : uint8_t(shift & 1 ? 0xB1 : 0xB0);
      s[r * SCREEN_COLS + c] = {ch, attr};
    }
}

// A 40 x 12 framed window with text, as a dialog opens over the screen.
void open_window(Cell* s) {
  for (int r = 6; r < 18; ++r)
    for (int c = 20; c < 60; ++c) {
      uint8_t ch = (r == 6 || r == 17) ? 0xCD : (c == 20 || c == 59) ? 0xBA : ' ';
      if (r == 10 && c > 22 && c < 50) ch = uint8_t("Введите значение параметра  "_cp[c - 23]);
      s[r * SCREEN_COLS + c] = {ch, uint8_t(r == 10 && c > 22 && c < 50 ? 0x4E : 0x4F)};
    }
}

void run(benchmark::State& state, Cell (&a)[SCREEN_ROWS * SCREEN_COLS],
         Cell (&b)[SCREEN_ROWS * SCREEN_COLS], bool truecolor, int cursor_row) {
  TermScreen scr;
  scr.truecolor = truecolor;
  std::string out;
  scr.render(a, cursor_row, 5, true, out);
  std::size_t bytes = 0, frames = 0;
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    scr.render(flip ? a : b, cursor_row, 5, true, out);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    ++frames;
    flip = !flip;
  }
  state.counters["bytes"] = double(bytes) / double(frames);
}

Cell screen_a[SCREEN_ROWS * SCREEN_COLS], screen_b[SCREEN_ROWS * SCREEN_COLS];

void BM_full_screen(benchmark::State& state) {
  busy_screen(screen_a, 0);
  busy_screen(screen_b, 1);
  run(state, screen_a, screen_b, state.range(0) != 0, SCREEN_ROWS);
}
BENCHMARK(BM_full_screen)->Arg(0)->Arg(1)->ArgName("truecolor");

void BM_window_opened(benchmark::State& state) {
  busy_screen(screen_a, 0);
  busy_screen(screen_b, 0);
  open_window(screen_b);
  run(state, screen_a, screen_b, state.range(0) != 0, SCREEN_ROWS);
}
BENCHMARK(BM_window_opened)->Arg(0)->Arg(1)->ArgName("truecolor");

void BM_one_cell(benchmark::State& state) {
  busy_screen(screen_a, 0);
  busy_screen(screen_b, 0);
  screen_b[12 * SCREEN_COLS + 40] = {'X', 0x4E};
  // cursor hidden (row 25) or shown elsewhere (row 3): the writer puts it back
  run(state, screen_a, screen_b, state.range(0) != 0, int(state.range(1)));
}
BENCHMARK(BM_one_cell)->Args({0, 25})->Args({0, 3})->Args({1, 25})->ArgNames({"truecolor", "cursor_row"});
}  // namespace
