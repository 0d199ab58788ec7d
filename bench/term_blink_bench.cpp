// Bytes a terminal receives while a result picture sits still with its
// blinking pause mark, per picture form: the first frame, then each blink.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/display_list.h"
#include "platform/raster.h"
#include "platform/term/term_cells.h"
#include "platform/term/term_images.h"

namespace {
// Six sine curves shifted by 30 pixels from one another, with y between 90 and 390. This is the
// still part of the picture: it is drawn once, and blink then touches only the box at the upper
// right.
void draw_picture() {
  gr_init();
  gr_set_fill_style(GR_SOLID_FILL, 1);
  gr_bar(76, 38, 490, 441);
  gr_set_fill_style(GR_SOLID_FILL, 14);
  gr_bar(492, 38, 638, 459);
  gr_set_color(15);
  for (int c = 0; c < 6; ++c) {
    gr_moveto(76, 240);
    for (int x = 76; x <= 490; x += 4) gr_lineto(x, 240 + int(150 * __builtin_sin((x + 30 * c) / 40.0)));
  }
  gr_set_color(0);
  for (int i = 0; i < 16; ++i) gr_out_text_xy(496, 42 + 8 * i, " M1  = 0.100000");
  gr_out_text_xy(9, 465, " Friction is <ON>. * FINAL PAUSE *");
}

// The box is filled again before the text, so the old letters vanish and two successive states
// differ only in the letter pixels.
void blink(bool on) {
  gr_set_fill_style(GR_SOLID_FILL, 15);
  gr_bar(566, 1, 638, 18);
  gr_set_color(0);
  gr_out_text_xy(580, 5, on ? "PAUSE" : "     ");
}

enum Form { kitty, sixel, symbols };

// Returns the bytes for one update. The changes are found against what sent holds, the output is
// built from them, and only then does sent remember the new pixels; remembering earlier would
// leave no difference to send.
std::string frame(Form f, SentPicture& sent, CellPicture& cells) {
  uint32_t rgb[16];
  raster_palette_rgb(rgb);
  const uint8_t* px = raster_pixels();
  std::string out;
  PixelRect r = picture_changes(sent, px, rgb);
  if (f == symbols) {
    GrRect changed{r.x1, r.y1, r.x2, r.y2};
    // On the first frame there are no earlier cells, so null is passed here and to the update
    // below. Later frames hand over the old cells and the changed rectangle.
    CellPicture now = picture_cells(px, rgb, display_list::ops(), 80, 25,
                                    cells.cells.empty() ? nullptr : &cells, &changed);
    out = cell_picture_update(cells.cells.empty() ? nullptr : &cells, now, true);
    // now replaces the old cells only after the update has compared the two.
    cells = std::move(now);
    sent.remember(px, rgb);
    return out;
  }
  // Empty pixels mean that nothing has been sent yet. Kitty then gets the whole picture and
  // afterwards patches of r, while sixel is given r each time.
  bool whole = sent.pixels.empty();
  if (f == kitty) out = whole ? kitty_picture(px, rgb, 1, 66, 25) : kitty_patch(px, rgb, 1, r);
  else out = sixel_picture(px, rgb, 66, 24, 10, 20, r);
  sent.remember(px, rgb);
  return out;
}

void BM_PictureBlinkBytes(benchmark::State& state) {
  Form f = Form(state.range(0));
  draw_picture();
  blink(true);
  SentPicture sent;
  CellPicture cells;
  // Sending the first frame outside the loop also fills sent and cells, so the loop measures
  // blinks alone.
  double first = double(frame(f, sent, cells).size());
  std::size_t bytes = 0, blinks = 0;
  bool on = true;
  for (auto _ : state) {
    // on starts as true, the state already drawn, so the first pass switches the mark off and each
    // pass makes a real change.
    on = !on;
    blink(on);
    bytes += frame(f, sent, cells).size();
    ++blinks;
  }
  state.counters["first_frame_bytes"] = first;
  state.counters["bytes_per_blink"] = double(bytes) / double(blinks);
  state.SetLabel(f == kitty ? "kitty" : f == sixel ? "sixel" : "symbols");
}
BENCHMARK(BM_PictureBlinkBytes)->Arg(kitty)->Arg(sixel)->Arg(symbols)->Unit(benchmark::kMicrosecond);
}  // namespace
