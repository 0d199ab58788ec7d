// The pause screen: balls bouncing in a panel under the program's title.
// Each ball is an image put with exclusive-or, so that moving it over the
// title leaves the title whole.
#include <cmath>
#include <cstdlib>

#include "graphics/graphics_start.h"
#include "graphics/plot.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/window.h"

namespace {
// Position, step and saved image of each ball, in parallel arrays indexed by ball number. n and r
// must be set before the alloc methods run, since both sizes come from them. free_all gives
// everything back, also after a partial failure.
struct Balls {
  int n = 0, r = 0;
  int* x = nullptr;
  int* y = nullptr;
  int* dx = nullptr;
  int* dy = nullptr;
  void** image = nullptr;

  bool alloc_moves() {
    x = static_cast<int*>(kz_alloc(n, sizeof(int)));
    y = static_cast<int*>(kz_alloc(n, sizeof(int)));
    dx = static_cast<int*>(kz_alloc(n, sizeof(int)));
    dy = static_cast<int*>(kz_alloc(n, sizeof(int)));
    return x && y && dx && dy;
  }
  bool alloc_images() {
    image = static_cast<void**>(kz_alloc(n, sizeof(void*)));
    if (!image) return false;
    const unsigned size = gr_image_size(0, 0, 2 * r, 2 * r);
    // On failure the slots not yet reached must read as null, because free_all tests each of them.
    for (int k = 0; k < n; ++k)
      if (!(image[k] = kz_alloc(1, size))) return false;
    return true;
  }
  // Leaves the pointers as they are, so it may run only once for a Balls.
  void free_all() {
    if (image)
      for (int k = 0; k < n; ++k)
        if (image[k]) kz_free(image[k]);
    for (void* p : {static_cast<void*>(image), static_cast<void*>(x), static_cast<void*>(y),
                    static_cast<void*>(dx), static_cast<void*>(dy)})
      if (p) kz_free(p);
  }
};

// Draws of 15 bits (0 to 32767), which the placement arithmetic expects.
int draw15() { return std::rand() & 0x7FFF; }

// The fixed seed gives the same start each time. Since a draw is below 32768, x stays under w - 2r
// and the whole ball starts inside the panel.
void place_balls(Balls& b, int w, int h) {
  std::srand(0);
  for (int k = 0; k < b.n; ++k) {
    b.x[k] = int(long(w - 2 * b.r) * draw15() / 32768);
    b.y[k] = int(long(h - 2 * b.r) * draw15() / 32768);
    const int ex = draw15() * 10 / 32768, ey = draw15() * 10 / 32768;
    // Both draws 0 would make the length 0: such a ball moves diagonally by 1.
    int m = int(std::sqrt(double(ex * ex + ey * ey)));
    if (m == 0) m = 1;
    // m is at least ex, so the quotient is at most 3 and a step lies between 1 and 4. Draws 3 and
    // 4 give m = 5 and the steps 2 and 3. No step is 0 or negative at the start.
    b.dx[k] = 3 * ex / m + 1;
    b.dy[k] = 3 * ey / m + 1;
  }
}

// Leaves each ball on the screen as well as in its image: the first exclusive-or in move_ball
// needs it there to erase it.
void draw_balls(Balls& b) {
  for (int k = 0; k < b.n; ++k) {
    gr_set_fill_style(GR_SOLID_FILL, k % 2 ? 60 : 2);
    gr_fill_ellipse(b.x[k] + b.r, b.y[k] + b.r, b.r, b.r);
    gr_get_image(b.x[k], b.y[k], b.x[k] + 2 * b.r, b.y[k] + 2 * b.r, b.image[k]);
  }
  gr_set_fill_style(GR_EMPTY_FILL, plot_ctx->color1);
}

void draw_title(const char* title, int w, int h) {
  gr_set_text_justify(GR_CENTER_TEXT, GR_CENTER_TEXT);
  gr_set_text_style(GR_STROKED_FONT, GR_HORIZ_DIR, 5);
  // When the stroked font cannot be set, the title is drawn in the default font.
  if (gr_result() != GR_OK) gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 5);
  gr_out_text_xy(w / 2, h / 2, title);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 1);
}

// The first put erases the ball at its old place, the second draws it at the new one, so the
// position may change only between them.
void move_ball(Balls& b, int k, int w, int h) {
  const int d = 2 * b.r;
  gr_put_image(b.x[k], b.y[k], b.image[k], GR_XOR_PUT);
  b.x[k] += b.dx[k];
  b.y[k] += b.dy[k];
  if (b.x[k] < 0 || b.x[k] + d > w) {
    b.dx[k] = -b.dx[k];
    // Stepping back by the reversed step returns to the old, valid coordinate. With w = 300 and d
    // = 10, x = 289 and step 4 reach 293, which is too far, so x is 289 again and the step -4.
    b.x[k] += b.dx[k];
    plat_tone(440, 5);
    plat_tone(330, 5);
  }
  if (b.y[k] < 0 || b.y[k] + d > h) {
    b.dy[k] = -b.dy[k];
    b.y[k] += b.dy[k];
    plat_tone(660, 5);
    plat_tone(440, 5);
  }
  gr_put_image(b.x[k], b.y[k], b.image[k], GR_XOR_PUT);
}

int out_of_memory(Balls& b) {
  b.free_all();
  plot_panel_message(PANEL_STATUS, lang_text("?GRAF-I-NOT Enough Memory.\0? Недостаточно памяти."_cp));
  return 1;
}
}  // namespace

int screen_saver(int panel, int balls, const char* title) {
  plot_select_panel(panel, 0, "");
  const GrViewport v = gr_get_viewport();
  const int w = v.right - v.left, h = v.bottom - v.top;
  Balls b;
  // Held to 1 to 10, which also keeps the division 20 / b.n below from meeting 0.
  b.n = balls > 9 ? 10 : balls < 1 ? 1 : balls;
  b.r = colour_switch ? 5 : 3;
  if (!b.alloc_moves()) return out_of_memory(b);
  place_balls(b, w, h);
  if (!b.alloc_images()) return out_of_memory(b);
  // Keys typed earlier would end the loop at once; while a demo plays they are left in place.
  if (!demo_playing)
    while (plat_key_ready()) plat_key_read();
  draw_balls(b);
  bool titled = false;
  while (!key_ready() && !plat_close_requested) {
    call_idle();
    if (!titled) {
      draw_title(title, w, h);
      titled = true;
    }
    for (int k = 0; k < b.n; ++k) move_ball(b, k, w, h);
    plat_graphics_present();
    plat_sleep_ms(20 / b.n);
  }
  b.free_all();
  return 0;
}

int screen_saver_item(menu_rec* menu) {
  (void)menu;
  graphics_enter(9);
  screen_saver(PANEL_PLOT, 2, "* V I B E *");
  graphics_leave();
  return 16;
}
