// The window backend: one resizable SDL window shows either the text screen
// (80 x 25 cells rendered to 640 x 400 with the 8 x 16 font, centred in a
// 640 x 480 frame) or the 640 x 480 graphics framebuffer, both filling the
// window at the frame's aspect (sharp_scale.h: crisp at any size), with black
// borders around it: a picture is as large as the text screen it opened from.
//
// Frame sequence: present_text copies the cells and the cursor and marks the
// frame dirty; graphics_mode switches the mode and marks it dirty; in
// graphics mode a new raster_generation() marks it dirty (the framebuffer is
// live, as video memory is). Every entry point calls service(): it drains
// SDL's event queue into the key and mouse state, flips the blink phase on
// its timer, and, when the frame is dirty and one display interval has
// passed since the last present, draws it: the frame is made (framebuffer,
// or text render), the rectangle that differs from the frame shown is scaled
// into the window surface, and only that rectangle is sent to the display. Waits sleep in SDL_WaitEventTimeout for no
// longer than the next blink flip or the pending present.
#include "platform/window/window_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/frame_changes.h"
#include "platform/framed_screen.h"
#include "platform/keycodes.h"
#include "platform/mouse_state.h"
#include "platform/raster.h"
#include "platform/text_render.h"
#include "platform/window/sharp_scale.h"
#include "platform/window/window_keys.h"
#include "platform/sdl_api.h"  // last: SDL calls go through the loaded library

namespace {

constexpr int blink_half_period_ms = 400;
constexpr std::size_t max_queued_keys = 256;

void set_hints() {
  // SIGINT and SIGTERM keep their usual effect instead of becoming SDL_QUIT.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool invisible(const char* driver) {
  return driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen"));
}

// SDL falls back to its offscreen driver when no display answers; that is
// a window only when asked for by name (the tests do).
bool visible_driver() {
  const char* named = std::getenv("SDL_VIDEODRIVER");
  return !invisible(SDL_GetCurrentVideoDriver()) || (named && invisible(named));
}

struct WindowBackend;
WindowBackend* open_backend = nullptr;

struct WindowBackend : Backend, FramedScreen {
  SDL_Window* window = nullptr;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(std::size_t(GR_WIDTH) * GR_HEIGHT);
  // The 640 x 480 frame as the window shows it (valid while shown_valid),
  // and the frame being made; the difference is all that is drawn.
  std::vector<uint32_t> shown = std::vector<uint32_t>(std::size_t(GR_WIDTH) * GR_HEIGHT);
  std::vector<uint32_t> frame = std::vector<uint32_t>(std::size_t(GR_WIDTH) * GR_HEIGHT);
  std::vector<uint32_t> scaled;  // one changed rectangle at the window's scale
  ScaleAxis scale_x, scale_y;    // for the frame's size in the window now
  bool shown_valid = false, shown_graphics = false;
  // Graphics: the framebuffer's indexes and palette as shown.
  std::vector<uint8_t> shown_index = std::vector<uint8_t>(std::size_t(GR_WIDTH) * GR_HEIGHT);
  uint32_t shown_rgb[16] = {};

  bool video_up = false;
  uint64_t shown_generation = 0;
  int surface_w = 0, surface_h = 0;  // of the frame shown
  int64_t last_present_ms = -1000;
  int frame_interval_ms = 17;  // 60 Hz until the display says otherwise
  int64_t presents = 0;
  // VIBE_PRESENT_LOG=FILE: each present's clock time in ms, a line each, so
  // the frame rate can be measured from outside (tools/window_fps.py).
  std::FILE* present_log = nullptr;

  std::deque<int> keys;
  bool drop_next_text = false;

  // Mouse in the PC's pixels: 8 x 8 per text cell, or framebuffer pixels.
  MouseState mouse;
  bool mouse_news = false;

  ~WindowBackend() override { close(); }
  const char* name() const override { return "window"; }

  bool open(std::string& error) override {
    if (!sdl_load(error)) {
      error = "window: " + error;
      return false;
    }
    set_hints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("window: ") + SDL_GetError();
      return false;
    }
    video_up = true;
    if (!visible_driver()) {
      error = "window: no display (SDL chose its invisible video driver)";
      close();
      return false;
    }
    // The window surface is drawn here and sent in changed rectangles: on X11
    // the native one (shared memory), not a texture through a GL renderer
    // that composites the whole window for every change. Other drivers keep
    // their default, since some have no native surface.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && !std::strcmp(driver, "x11"))
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int scale = initial_scale();
    window = SDL_CreateWindow("Vibe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              GR_WIDTH * scale, GR_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GetWindowSurface(window)) {
      error = std::string("window: ") + SDL_GetError();
      close();
      return false;
    }
    SDL_SetWindowMinimumSize(window, GR_WIDTH, GR_HEIGHT);
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
      frame_interval_ms = (1000 + mode.refresh_rate - 1) / mode.refresh_rate;
    SDL_ShowCursor(SDL_DISABLE);  // until the program shows its mouse cursor
    if (const char* log = std::getenv("VIBE_PRESENT_LOG"); log && *log && !present_log) {
      present_log = std::fopen(log, "w");
      if (present_log) std::setvbuf(present_log, nullptr, _IOLBF, 0);
    }
    SDL_StartTextInput();
    open_backend = this;
    return true;
  }

  // The largest whole multiple of 640 x 480 that leaves room for the title bar.
  static int initial_scale() {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return 1;
    int scale = std::min(r.w / GR_WIDTH, (r.h - 48) / GR_HEIGHT);
    return std::clamp(scale, 1, 4);
  }

  // The frame's place in the window: as large as fits at its aspect,
  // centred with black around it.
  struct Placement {
    int x, y, w, h;
  };
  Placement placement() const {
    int ww = GR_WIDTH, wh = GR_HEIGHT;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    int w = ww, h = int(int64_t(ww) * GR_HEIGHT / GR_WIDTH);
    if (h > wh) h = wh, w = int(int64_t(wh) * GR_WIDTH / GR_HEIGHT);
    w = std::max(w, 1), h = std::max(h, 1);
    return {(ww - w) / 2, (wh - h) / 2, w, h};
  }

  void close() override {
    if (open_backend == this) open_backend = nullptr;
    if (present_log) std::fclose(present_log);
    present_log = nullptr;
    if (!video_up) return;
    SDL_StopTextInput();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_up = false;
  }

  // ---- presentation -------------------------------------------------------------
  void present_text(const Cell* screen, int cursor_row, int cursor_col, bool full) override {
    (void)full;  // every frame is drawn whole
    take_text(screen, cursor_row, cursor_col);
    service();
  }

  void cursor_shape(int start_line, int end_line) override {
    take_cursor_shape(start_line, end_line);
    service();
  }

  void graphics_mode(bool on) override {
    if (!take_mode(on)) return;
    mouse.held = 0;  // positions change their meaning
    service();
  }

  void present_graphics() override {
    if (graphics) service();
  }

  // The platform clock, so that waits and the caller measure the same time.
  int64_t now_ms() { return ticks_ms(); }

  bool blink_phase_off() { return (now_ms() / blink_half_period_ms) % 2 == 1; }

  // The text frame: the text render in the middle of black.
  void make_text_frame() { render_text(frame.data(), pixels.data()); }

  // The window pixels that show the frame's pixels in r, drawn from it
  // into the window surface; their rectangle (empty: w 0).
  SDL_Rect put_rect(SDL_Surface* surf, const Placement& at, const std::vector<uint32_t>& from,
                    const PixelRect& r) {
    if (scale_x.out != at.w) scale_x = sharp_axis(GR_WIDTH, at.w);
    if (scale_y.out != at.h) scale_y = sharp_axis(GR_HEIGHT, at.h);
    int ox1, ox2, oy1, oy2;
    sharp_span(scale_x, r.x1, r.x2, ox1, ox2);
    sharp_span(scale_y, r.y1, r.y2, oy1, oy2);
    // Clipped to the surface, which may lag behind a resize.
    ox2 = std::min(ox2, surf->w - at.x - 1), oy2 = std::min(oy2, surf->h - at.y - 1);
    const int w = ox2 - ox1 + 1, h = oy2 - oy1 + 1;
    if (w <= 0 || h <= 0 || at.x < 0 || at.y < 0) return {0, 0, 0, 0};
    scaled.resize(std::size_t(w) * h);
    sharp_scale(from.data(), GR_WIDTH, scale_x, scale_y, ox1, oy1, ox2, oy2, scaled.data(), w);
    auto* dst = static_cast<uint8_t*>(surf->pixels) + std::ptrdiff_t(at.y + oy1) * surf->pitch +
                std::ptrdiff_t(at.x + ox1) * surf->format->BytesPerPixel;
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, scaled.data(), w * 4, surf->format->format,
                      dst, surf->pitch);
    return {at.x + ox1, at.y + oy1, w, h};
  }

  // Only the rectangle that changed since the last frame is drawn and sent
  // to the display; a new window size, palette or mode sends it whole. In
  // graphics mode the framebuffer's colour indexes are compared, and only
  // the changed rectangle is turned into colours.
  void draw_frame() {
    SDL_Surface* surf = SDL_GetWindowSurface(window);
    if (!surf) return;
    const Placement at = placement();
    uint32_t rgb[16];
    raster_palette_rgb(rgb);
    bool whole = !shown_valid || surf->w != surface_w || surf->h != surface_h ||
                 shown_graphics != graphics ||
                 (graphics && std::memcmp(rgb, shown_rgb, sizeof rgb) != 0);
    PixelRect r{0, 0, GR_WIDTH - 1, GR_HEIGHT - 1};
    if (graphics) {
      shown_generation = raster_generation();
      const uint8_t* px = raster_pixels();
      if (!whole) r = frame_changes(shown_index.data(), px);
      for (int y = std::max(r.y1, 0); y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
          frame[std::size_t(y) * GR_WIDTH + x] = rgb[px[y * GR_WIDTH + x] & 15];
      std::memcpy(shown_index.data(), px, shown_index.size());
      std::memcpy(shown_rgb, rgb, sizeof rgb);
    } else {
      make_text_frame();
      if (!whole) r = frame_changes(shown.data(), frame.data());
      shown.swap(frame);  // the text frame is what is shown now
    }
    dirty = false;
    shown_valid = true;
    shown_graphics = graphics;
    surface_w = surf->w, surface_h = surf->h;
    if (r.empty()) return;  // nothing to show that is not shown
    const std::vector<uint32_t>& from = graphics ? frame : shown;
    if (SDL_MUSTLOCK(surf)) SDL_LockSurface(surf);
    if (whole) SDL_FillRect(surf, nullptr, SDL_MapRGB(surf->format, 0, 0, 0));
    SDL_Rect sent = put_rect(surf, at, from, r);
    if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);
    if (whole) SDL_UpdateWindowSurface(window);
    else if (sent.w > 0) SDL_UpdateWindowSurfaceRects(window, &sent, 1);
    last_present_ms = now_ms();
    ++presents;
    if (present_log) std::fprintf(present_log, "%lld\n", static_cast<long long>(last_present_ms));
  }

  // Milliseconds until the next present may happen (0: now).
  int present_wait_ms() { return int(std::max<int64_t>(0, last_present_ms + frame_interval_ms - now_ms())); }

  void update_frame() {
    if (!graphics && blink_used && blink_phase_off() != blink_off) {
      blink_off = !blink_off;
      dirty = true;
    }
    if (graphics && raster_generation() != shown_generation) dirty = true;
    if (dirty && present_wait_ms() == 0) draw_frame();
  }

  // How long a wait may sleep before the frame needs attention; -1: no limit.
  int frame_wake_ms() {
    if (dirty) return present_wait_ms();
    if (!graphics && blink_used)
      return int(blink_half_period_ms - now_ms() % blink_half_period_ms);
    return -1;
  }

  // ---- input ------------------------------------------------------------------------
  void service() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) on_event(e);
    update_frame();
  }

  void push_key(int code) {
    if (keys.size() < max_queued_keys) keys.push_back(code);
  }

  void on_event(const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN: on_key(e.key.keysym); break;
      case SDL_TEXTINPUT:
        if (drop_next_text) drop_next_text = false;
        else
          for (char c : window_text_codes(e.text.text)) push_key(static_cast<unsigned char>(c));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: on_button(e.button); break;
      case SDL_MOUSEMOTION:
        set_mouse(e.motion.x, e.motion.y);
        if (mouse.held) mouse_news = true;
        break;
      case SDL_QUIT:
        if (graphics) plat_close_requested = true;  // the picture ends first
        else push_key(key::alt_x);
        break;
      case SDL_WINDOWEVENT: on_window_event(e.window.event); break;
      default: break;
    }
  }

  void on_window_event(Uint8 what) {
    switch (what) {
      case SDL_WINDOWEVENT_FOCUS_LOST: mouse.held = 0; break;
      case SDL_WINDOWEVENT_SHOWN: case SDL_WINDOWEVENT_EXPOSED: case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        dirty = true;  // the window needs its picture again, whole
        shown_valid = false;
        break;
      default: break;
    }
  }

  void on_key(const SDL_Keysym& k) {
    switch (k.scancode) {
      case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: case SDL_SCANCODE_LCTRL:
      case SDL_SCANCODE_RCTRL: case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT:
      case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI: case SDL_SCANCODE_MODE:
        return;  // held keys, seen through the shift state
      default: break;
    }
    drop_next_text = window_key_eats_text(k.scancode, k.mod);
    if (int code = window_key_code(k.scancode, k.mod)) push_key(code);
  }

  // Window pixels to the frame's (the 640 x 400 text render in the middle,
  // or the framebuffer), then to the PC's mouse space; borders clamp.
  void set_mouse(int wx, int wy) {
    const Placement at = placement();
    const int lx = int(std::floor(double(wx - at.x) * GR_WIDTH / at.w));
    const int ly = int(std::floor(double(wy - at.y) * GR_HEIGHT / at.h));
    mouse.x = std::clamp(lx, 0, GR_WIDTH - 1);
    mouse.y = graphics ? std::clamp(ly, 0, GR_HEIGHT - 1)
                       : std::clamp(ly - TEXT_FRAME_TOP, 0, TEXT_PIXEL_H - 1) / 2;
  }

  void on_button(const SDL_MouseButtonEvent& b) {
    int ours = b.button == SDL_BUTTON_LEFT ? 0 : b.button == SDL_BUTTON_RIGHT ? 1
             : b.button == SDL_BUTTON_MIDDLE ? 2 : -1;
    if (ours < 0) return;
    set_mouse(b.x, b.y);
    mouse_news = true;
    if (b.type == SDL_MOUSEBUTTONUP) mouse.release(ours);
    else mouse.press(ours);
  }

  bool poll_key(int& code) override {
    service();
    if (keys.empty()) return false;
    code = keys.front();
    keys.pop_front();
    return true;
  }

  bool shift_known() override { return true; }
  int shift_state() override {
    service();
    return window_shift_state(SDL_GetModState());
  }

  // Sleeps until input arrives or the time is up, waking for the frame's needs.
  bool wait_until(int64_t deadline, bool stop_on_input) {
    for (;;) {
      service();
      if (stop_on_input && (!keys.empty() || mouse_news)) {
        mouse_news = false;
        return true;
      }
      int64_t left = deadline - now_ms();
      if (left <= 0) return false;
      int wait = int(std::min<int64_t>(left, INT32_MAX));
      if (int f = frame_wake_ms(); f >= 0) wait = std::min(wait, std::max(f, 1));
      SDL_WaitEventTimeout(nullptr, wait);
    }
  }

  bool wait_input(int timeout_ms) override {
    return wait_until(now_ms() + std::max(timeout_ms, 0), true);
  }

  // The window stays alive (redraws, blinks, queues keys) while the program sleeps.
  void sleep_ms(int ms) override {
    if (ms > 0) wait_until(now_ms() + ms, false);
  }

  // ---- mouse --------------------------------------------------------------------------
  bool mouse_present() override { return true; }
  void mouse_show(bool on) override { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }

  int mouse_presses(int button, int& x, int& y) override {
    service();
    return mouse.take_presses(button, x, y);
  }
  int mouse_buttons(int& x, int& y) override {
    service();
    return mouse.buttons(x, y);
  }
};
}  // namespace

SDL_Window* window_backend_window() { return open_backend ? open_backend->window : nullptr; }
bool window_backend_frame_place(int& x, int& y, int& w, int& h) {
  if (!open_backend) return false;
  auto at = open_backend->placement();
  x = at.x, y = at.y, w = at.w, h = at.h;
  return true;
}
int64_t window_backend_presents() { return open_backend ? open_backend->presents : 0; }
int window_backend_frame_interval_ms() { return open_backend ? open_backend->frame_interval_ms : 0; }

// A display the user can see: an X or Wayland session (probed, so that a
// stale DISPLAY falls back to the terminal), or a video driver named
// explicitly other than the invisible ones.
bool window_backend_usable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool named = driver && *driver;
  if (named && invisible(driver)) return false;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if (!named && !(x && *x) && !(wl && *wl)) return false;
  std::string error;
  if (!sdl_load(error)) {
    std::fprintf(stderr, "vibe: no window: %s\n", error.c_str());
    return false;
  }
  set_hints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  bool usable = !invisible(SDL_GetCurrentVideoDriver());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return usable;
}

std::unique_ptr<Backend> make_window_backend() { return std::make_unique<WindowBackend>(); }
