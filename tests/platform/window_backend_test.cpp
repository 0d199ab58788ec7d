// The window backend on SDL's dummy video driver: what the window shows is
// read back from its surface and compared with
// the text render and the framebuffer; input is injected with SDL_PushEvent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keycodes.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "platform/text_render.h"
#include "platform/window/window_backend.h"

namespace {
// The part of the window the frame fills (it keeps the frame's aspect).
// The text screen sits centred in the same 640 x 480 frame as the
// framebuffer; `top` is its first row there, `logical_h` its own height.
// A frame pixel is read at its centre in the window.
struct Shown {
  std::vector<uint32_t> px;
  int logical_w = 0, logical_h = 0, w = 0, h = 0, top = 0;
  uint32_t at(int x, int y) const {
    int wx = int((x + 0.5) * w / GR_WIDTH), wy = int((y + top + 0.5) * h / GR_HEIGHT);
    return px[std::size_t(wy) * w + wx] & 0xFFFFFF;
  }
};

bool text_shown() { return !plat_in_graphics(); }

// What the window surface shows of the frame, read from its pixels.
Shown read_shown() {
  Shown s;
  int x0 = 0, y0 = 0;
  EXPECT_TRUE(window_backend_frame_place(x0, y0, s.w, s.h));
  s.logical_w = GR_WIDTH, s.logical_h = GR_HEIGHT;
  s.px.resize(std::size_t(s.w) * s.h);
  SDL_Surface* surf = SDL_GetWindowSurface(window_backend_window());
  EXPECT_NE(surf, nullptr) << SDL_GetError();
  if (!surf) return s;
  const auto* src = static_cast<const uint8_t*>(surf->pixels) + std::ptrdiff_t(y0) * surf->pitch +
                    std::ptrdiff_t(x0) * surf->format->BytesPerPixel;
  EXPECT_EQ(SDL_ConvertPixels(s.w, s.h, surf->format->format, src, surf->pitch,
                              SDL_PIXELFORMAT_ARGB8888, s.px.data(), s.w * 4),
            0)
      << SDL_GetError();
  if (text_shown()) s.top = (GR_HEIGHT - TEXT_PIXEL_H) / 2, s.logical_h = TEXT_PIXEL_H;
  return s;
}

// Where pixel (x, y) of the picture (or of the text render) is in the window.
void window_point(int x, int y, int& wx, int& wy) {
  int x0 = 0, y0 = 0, w = GR_WIDTH, h = GR_HEIGHT;
  window_backend_frame_place(x0, y0, w, h);
  int top = text_shown() ? (GR_HEIGHT - TEXT_PIXEL_H) / 2 : 0;
  wx = x0 + int((x + 0.5) * w / GR_WIDTH);
  wy = y0 + int((y + top + 0.5) * h / GR_HEIGHT);
}

void put_text(int row, int col, const std::string& text, uint8_t attr) {
  std::vector<Cell> cells;
  for (char c : text) cells.push_back({uint8_t(c), attr});
  plat_put_row(row, col, cells.data(), int(cells.size()));
}

void push_key(SDL_Scancode sc, unsigned mods, const char* text = nullptr) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window_backend_window());
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  e.key.keysym.mod = Uint16(mods);
  SDL_PushEvent(&e);
  if (text) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = e.key.windowID;
    SDL_strlcpy(t.text.text, text, sizeof t.text.text);
    SDL_PushEvent(&t);
  }
}

void push_text(const char* text) {
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = SDL_GetWindowID(window_backend_window());
  SDL_strlcpy(t.text.text, text, sizeof t.text.text);
  SDL_PushEvent(&t);
}

// A button event at logical pixel (x, y) of the picture.
void push_button(bool down, int sdl_button, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(window_backend_window());
  e.button.button = Uint8(sdl_button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  window_point(x, y, e.button.x, e.button.y);
  SDL_PushEvent(&e);
}

std::vector<int> keys_read() {
  std::vector<int> out;
  while (plat_key_ready()) out.push_back(plat_key_read());
  return out;
}

class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat_options.backend = "window";
    std::string error;
    ASSERT_TRUE(plat_open(error)) << error;
    ASSERT_STREQ(plat_backend_name(), "window");
    ASSERT_NE(window_backend_window(), nullptr);
    plat_graphics_mode(false);
    plat_cursor_set(SCREEN_ROWS, 0);
    for (int r = 0; r < SCREEN_ROWS; ++r) put_text(r, 0, std::string(SCREEN_COLS, ' '), 0x07);
  }
  void TearDown() override {
    keys_read();
    plat_graphics_mode(false);
    plat_close();
  }
  // Lets a present held back by the frame-rate cap happen.
  static void settle() { plat_wait_event(60); }
};

std::vector<uint32_t> text_reference(const TextRenderOptions& opt = {}) {
  std::vector<uint32_t> ref(std::size_t(TEXT_PIXEL_W) * TEXT_PIXEL_H);
  text_render(plat_screen(), ref.data(), opt);
  return ref;
}
}  // namespace

TEST_F(WindowBackendTest, TextScreenShowsTheTextRender) {
  put_text(0, 0, "Vibe", 0x1E);
  put_text(12, 30, "\x80\xAF\xE0 box \xC9\xCD\xBB", 0x4F);
  put_text(24, 70, "end of it!", 0x70);
  plat_console_flush();
  settle();
  Shown s = read_shown();
  ASSERT_EQ(s.logical_w, 640);
  ASSERT_EQ(s.logical_h, 400);
  std::vector<uint32_t> ref = text_reference();
  int mismatches = 0;
  for (int y = 0; y < TEXT_PIXEL_H; ++y)
    for (int x = 0; x < TEXT_PIXEL_W; ++x)
      if (s.at(x, y) != (ref[y * TEXT_PIXEL_W + x] & 0xFFFFFF)) ++mismatches;
  EXPECT_EQ(mismatches, 0);
  // A few points by colour, independently of the render: the blue background
  // of row 0 and the red one of row 12 where no glyph pixel is lit.
  EXPECT_EQ(s.at(0 * 8 + 0, 0 * 16 + 0), 0x0000AAu);
  EXPECT_EQ(s.at(30 * 8 + 0, 12 * 16 + 0), 0xAA0000u);
  EXPECT_EQ(s.at(79 * 8 + 7, 24 * 16 + 15), 0xAAAAAAu);
}

TEST_F(WindowBackendTest, ChangedCellsArePresentedAgain) {
  put_text(5, 5, "one", 0x07);
  plat_console_flush();
  settle();
  put_text(5, 5, "\xDB\xDB\xDB", 0x0E);  // full blocks, yellow
  plat_console_flush();
  settle();
  Shown s = read_shown();
  for (int x : {5 * 8, 6 * 8 + 3, 7 * 8 + 7}) EXPECT_EQ(s.at(x, 5 * 16 + 8), 0xFFFF55u) << x;
}

TEST_F(WindowBackendTest, CursorIsDrawnWithItsShape) {
  put_text(3, 10, "A", 0x0A);
  plat_cursor_set(3, 10);
  plat_cursor_shape(0, 7);  // the CGA full block: all 16 lines here
  plat_console_flush();
  // The cursor blinks: look until it is seen.
  bool seen = false;
  for (int i = 0; i < 12 && !seen; ++i) {
    settle();
    Shown s = read_shown();
    seen = s.at(10 * 8 + 0, 3 * 16 + 0) == 0x55FF55u && s.at(10 * 8 + 7, 3 * 16 + 15) == 0x55FF55u;
  }
  EXPECT_TRUE(seen);
}

TEST_F(WindowBackendTest, BlinkingCellsAlternateWithTheirBackground) {
  put_text(8, 0, "\xDB\xDB", 0x80 | 0x1C);  // light red blocks on blue, blinking
  plat_console_flush();
  TextRenderOptions off;
  off.blink_off = true;
  std::vector<uint32_t> on_ref = text_reference(), off_ref = text_reference(off);
  const int x = 4, y = 8 * 16 + 8;
  ASSERT_NE(on_ref[y * TEXT_PIXEL_W + x], off_ref[y * TEXT_PIXEL_W + x]);
  bool saw_on = false, saw_off = false;
  for (int i = 0; i < 20 && !(saw_on && saw_off); ++i) {
    plat_wait_event(100);
    uint32_t p = read_shown().at(x, y);
    saw_on |= p == (on_ref[y * TEXT_PIXEL_W + x] & 0xFFFFFF);
    saw_off |= p == (off_ref[y * TEXT_PIXEL_W + x] & 0xFFFFFF);
  }
  EXPECT_TRUE(saw_on);
  EXPECT_TRUE(saw_off);
}

TEST_F(WindowBackendTest, GraphicsModeShowsTheFramebuffer) {
  put_text(0, 0, "text under the picture", 0x07);
  plat_console_flush();
  gr_init();
  gr_set_fill_style(GR_SOLID_FILL, 4);
  gr_bar(100, 100, 199, 149);
  gr_set_color(14);
  gr_line(0, 479, 639, 479);
  gr_out_text_xy(300, 300, "Vibe");
  plat_graphics_mode(true);
  plat_graphics_present();
  settle();
  Shown s = read_shown();
  ASSERT_EQ(s.logical_w, 640);
  ASSERT_EQ(s.logical_h, 480);
  std::vector<uint32_t> ref(std::size_t(GR_WIDTH) * GR_HEIGHT);
  raster_to_rgb(ref.data());
  int mismatches = 0;
  for (int y = 0; y < GR_HEIGHT; ++y)
    for (int x = 0; x < GR_WIDTH; ++x)
      if (s.at(x, y) != (ref[y * GR_WIDTH + x] & 0xFFFFFF)) ++mismatches;
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(s.at(100, 100), 0xAA0000u);
  EXPECT_EQ(s.at(199, 149), 0xAA0000u);
  EXPECT_EQ(s.at(200, 150), 0x000000u);
  EXPECT_EQ(s.at(320, 479), 0xFFFF55u);

  // Drawing without an explicit present shows too, as video memory does.
  gr_set_fill_style(GR_SOLID_FILL, 2);
  gr_bar(400, 10, 409, 19);
  settle();
  EXPECT_EQ(read_shown().at(405, 15), 0x00AA00u);

  // Back to text: the text screen as it was.
  plat_graphics_mode(false);
  plat_console_flush();
  settle();
  Shown t = read_shown();
  ASSERT_EQ(t.logical_h, 400);
  std::vector<uint32_t> tref = text_reference();
  for (int y : {0, 5, 15})
    for (int x = 0; x < 22 * 8; ++x) ASSERT_EQ(t.at(x, y), tref[y * TEXT_PIXEL_W + x] & 0xFFFFFF) << x << "," << y;
}

TEST_F(WindowBackendTest, KeysAndTextBecomePcCodes) {
  push_key(SDL_SCANCODE_F1, 0);
  push_key(SDL_SCANCODE_X, KMOD_LALT, "x");       // Alt+X: the "x" text is dropped
  push_key(SDL_SCANCODE_X, KMOD_LALT, "\u0447");  // the same key in a Russian layout
  push_key(SDL_SCANCODE_A, 0, "a");
  push_key(SDL_SCANCODE_A, KMOD_LSHIFT, "A");
  push_key(SDL_SCANCODE_F, 0, "\u0430");          // Cyrillic а
  push_key(SDL_SCANCODE_RETURN, KMOD_LCTRL);
  push_key(SDL_SCANCODE_RETURN, 0);
  push_key(SDL_SCANCODE_TAB, KMOD_LSHIFT);
  push_key(SDL_SCANCODE_C, KMOD_LCTRL);
  push_key(SDL_SCANCODE_1, KMOD_LCTRL, "1");      // no PC code, and no "1" either
  push_key(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
  push_key(SDL_SCANCODE_ESCAPE, 0);
  push_text("\u0401!");                           // text of an input method, no key
  std::vector<int> want = {315, 301, 301, 'a', 'A', 0xA0, 10, 13, 271, 3, 27, 0xF0, '!'};
  EXPECT_EQ(keys_read(), want);
}

TEST_F(WindowBackendTest, ClosingTheWindowIsAltX) {
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  ASSERT_TRUE(plat_key_ready());
  EXPECT_EQ(plat_key_read(), key::alt_x);
  // During a picture no key: the picture ends first, then the question.
  plat_graphics_mode(true);
  SDL_PushEvent(&q);
  EXPECT_FALSE(plat_key_ready());
  EXPECT_TRUE(plat_close_requested);
  plat_close_requested = false;
}

TEST_F(WindowBackendTest, ShiftStateFollowsSdlModifiers) {
  SDL_SetModState(KMOD_LSHIFT);
  EXPECT_EQ(plat_shift_state(), shift::left_shift);
  SDL_SetModState(SDL_Keymod(KMOD_RSHIFT | KMOD_RCTRL | KMOD_LALT));
  EXPECT_EQ(plat_shift_state(), shift::right_shift | shift::ctrl | shift::alt);
  SDL_SetModState(KMOD_NONE);
  EXPECT_EQ(plat_shift_state(), 0);
}

TEST_F(WindowBackendTest, WaitReturnsForInputAndSleepsOtherwise) {
  // Window events of the start (shown, exposed, focus) may still be queued
  // on a busy machine: let them pass before timing a quiet wait.
  for (int i = 0; i < 50 && plat_wait_event(10); ++i) keys_read();
  int64_t t0 = plat_ticks_ms();
  EXPECT_FALSE(plat_wait_event(120));
  EXPECT_GE(plat_ticks_ms() - t0, 120);
  push_key(SDL_SCANCODE_F2, 0);
  EXPECT_TRUE(plat_wait_event(5000));
  EXPECT_EQ(keys_read(), std::vector<int>{316});
  push_button(true, SDL_BUTTON_LEFT, 10, 10);
  EXPECT_TRUE(plat_wait_event(5000));
}

TEST_F(WindowBackendTest, ClicksInTextModeAreInEightByEightCells) {
  ASSERT_TRUE(plat_mouse_reset());
  plat_console_flush();
  // Row 12, column 40 of the text screen: text pixels x 320..327, y 192..207.
  push_button(true, SDL_BUTTON_LEFT, 40 * 8 + 3, 12 * 16 + 10);
  push_button(false, SDL_BUTTON_LEFT, 40 * 8 + 3, 12 * 16 + 10);
  push_button(true, SDL_BUTTON_RIGHT, 79 * 8 + 7, 24 * 16 + 15);
  int x, y;
  EXPECT_EQ(plat_mouse_presses(0, x, y), 1);
  EXPECT_EQ(x / 8, 40);
  EXPECT_EQ(y / 8, 12);
  EXPECT_EQ(plat_mouse_presses(0, x, y), 0);  // counted once
  EXPECT_EQ(plat_mouse_presses(1, x, y), 1);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 199);
  EXPECT_EQ(plat_mouse_presses(2, x, y), 0);
  EXPECT_EQ(plat_mouse_buttons(x, y), 2);  // the right button is still down
  push_button(false, SDL_BUTTON_RIGHT, 0, 0);
  push_button(true, SDL_BUTTON_MIDDLE, 0, 0);
  push_button(true, SDL_BUTTON_MIDDLE, 0, 0);
  EXPECT_EQ(plat_mouse_buttons(x, y), 4);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(plat_mouse_presses(2, x, y), 2);
}

TEST_F(WindowBackendTest, ClicksInGraphicsModeAreFramebufferPixels) {
  gr_init();
  plat_graphics_mode(true);
  settle();
  push_button(true, SDL_BUTTON_LEFT, 123, 456);
  int x, y;
  EXPECT_EQ(plat_mouse_presses(0, x, y), 1);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
}

// A larger window is filled at the frame's aspect, whatever its size, and
// clicks land in the cells they are over.
TEST_F(WindowBackendTest, LargerWindowIsFilledAtTheFramesAspect) {
  struct Case { int w, h, frame_w, frame_h; };
  for (Case c : {Case{1300, 1000, 1300, 975}, Case{1400, 950, 1266, 950}, Case{800, 600, 800, 600},
                 Case{1280, 960, 1280, 960}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SDL_SetWindowSize(window_backend_window(), c.w, c.h);
    put_text(1, 1, "\xDB", 0x0C);
    put_text(2, 2, "\xDB", 0x0A);
    plat_console_flush();
    settle();
    Shown s = read_shown();
    EXPECT_EQ(s.w, c.frame_w);
    EXPECT_EQ(s.h, c.frame_h);
    EXPECT_EQ(s.at(1 * 8 + 4, 1 * 16 + 8), 0xFF5555u);
    EXPECT_EQ(s.at(2 * 8 + 4, 2 * 16 + 8), 0x55FF55u);
    push_button(true, SDL_BUTTON_LEFT, 1 * 8 + 4, 1 * 16 + 8);
    int x, y;
    EXPECT_EQ(plat_mouse_presses(0, x, y), 1);
    EXPECT_EQ(x / 8, 1);
    EXPECT_EQ(y / 8, 1);
    push_button(false, SDL_BUTTON_LEFT, 1 * 8 + 4, 1 * 16 + 8);
    settle();
  }
}

// A picture fills the same part of the window as the text screen it opened
// from: it never shrinks against it.
TEST_F(WindowBackendTest, TextAndPictureShareOneScale) {
  SDL_SetWindowSize(window_backend_window(), 1400, 950);
  put_text(0, 0, "\xDB", 0x0E);
  plat_console_flush();
  settle();
  Shown text = read_shown();
  EXPECT_EQ(text.at(4, 8), 0xFFFF55u);
  gr_init();
  gr_set_fill_style(GR_SOLID_FILL, 12);
  gr_bar(0, 0, 9, 9);
  plat_graphics_mode(true);
  settle();
  Shown pic = read_shown();
  EXPECT_EQ(pic.w, text.w);
  EXPECT_EQ(pic.h, text.h);
  EXPECT_EQ(pic.at(5, 5), 0xFF5555u);
}

// A program that changes the screen on every step of a busy loop gets at
// most one present per display interval; nothing is shown for an unchanged
// screen, and the last change is shown once the loop waits.
TEST_F(WindowBackendTest, PresentsAreCappedAtTheDisplayRate) {
  plat_console_flush();
  settle();
  const int interval = window_backend_frame_interval_ms();
  ASSERT_GT(interval, 0);
  int64_t before = window_backend_presents();
  int64_t t0 = plat_ticks_ms();
  for (int i = 0; i < 3000; ++i) {
    put_text(0, 0, std::to_string(i), 0x07);
    plat_key_ready();  // flushes, as a computation that polls the keyboard does
  }
  int64_t elapsed = plat_ticks_ms() - t0;
  int64_t shown = window_backend_presents() - before;
  EXPECT_LE(shown, elapsed / interval + 2) << "in " << elapsed << " ms";
  settle();
  EXPECT_EQ(read_shown().at(1 * 8 + 4, 8), text_reference()[8 * TEXT_PIXEL_W + 1 * 8 + 4] & 0xFFFFFF);
  int64_t settled = window_backend_presents();
  plat_wait_event(100);
  EXPECT_EQ(window_backend_presents(), settled);  // nothing changed, nothing drawn
}

TEST_F(WindowBackendTest, UnchangedFramebufferIsNotPresentedAgain) {
  gr_init();
  plat_graphics_mode(true);
  settle();
  int64_t n = window_backend_presents();
  for (int i = 0; i < 5; ++i) plat_graphics_present();
  plat_wait_event(50);
  EXPECT_EQ(window_backend_presents(), n);
  gr_put_pixel(1, 1, 15);
  plat_wait_event(50);
  EXPECT_EQ(window_backend_presents(), n + 1);
}

// The default backend is the window only where someone can see it.
TEST(WindowBackendUsable, OnlyWithAReachableDisplay) {
  struct Env {
    const char* name;
    std::string saved;
    bool had;
  } env[] = {{"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}, {"SDL_VIDEODRIVER", "", false}};
  for (Env& e : env)
    if (const char* v = std::getenv(e.name)) e.saved = v, e.had = true;
  auto set = [](const char* display, const char* wayland, const char* driver) {
    for (auto [n, v] : {std::pair{"DISPLAY", display}, {"WAYLAND_DISPLAY", wayland}, {"SDL_VIDEODRIVER", driver}})
      v ? setenv(n, v, 1) : unsetenv(n);
  };
  set(nullptr, nullptr, nullptr);
  EXPECT_FALSE(window_backend_usable()) << "no display at all";
  set(":99", nullptr, "dummy");
  EXPECT_FALSE(window_backend_usable()) << "the invisible driver";
  set(":12345", nullptr, nullptr);
  EXPECT_FALSE(window_backend_usable()) << "a display that is not there";
  set(nullptr, nullptr, "offscreen");
  EXPECT_FALSE(window_backend_usable()) << "the offscreen driver";
  // Asked for explicitly, the window still refuses to open where nobody sees it.
  set(":12345", nullptr, nullptr);
  plat_options.backend = "window";
  std::string error;
  EXPECT_FALSE(plat_open(error));
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  for (Env& e : env) e.had ? setenv(e.name, e.saved.c_str(), 1) : unsetenv(e.name);
}
