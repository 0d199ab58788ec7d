// The web backend: the program in a browser page (emscripten). The text
// screen (80 x 25 cells rendered to 640 x 400 with the 8 x 16 font, in the
// middle of a 640 x 480 frame) or the 640 x 480 framebuffer is drawn into
// the page's canvas; the page scales the canvas, feeds keys and the mouse,
// plays tones and keeps the files (index.html, object vibePage).
//
// Frame sequence: present_text copies the cells and the cursor, graphics
// mode and a new raster_generation() mark the frame dirty; every entry point
// calls service(), which drains the page's input queues, flips the blink
// phase on its timer and, when dirty, makes the frame and sends the
// rectangle that differs from the frame shown (putImageData). The browser
// shows it when the program next yields: every wait and sleep is an
// ASYNCIFY suspension that returns to the browser's event loop.
//
// With --keys the clock is virtual: the script, time, shift keys, clicks and
// snapshots follow the headless backend's rules (a headless backend inside
// does it), while everything shown still goes through the canvas, which is
// captured at each snapshot for the tests to compare.
#include <emscripten.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/cp866.h"
#include "platform/frame_changes.h"
#include "platform/framed_screen.h"
#include "platform/headless/snapshot.h"
#include "platform/keycodes.h"
#include "platform/mouse_state.h"
#include "platform/raster.h"
#include "platform/text_render.h"
#include "platform/web/web_keys.h"

// ---- the page's side (index.html) ---------------------------------------------------
// clang-format off
EM_JS(void, page_put, (int x, int y, int w, int h, const uint8_t* rgba), {
  vibePage.put(x, y, w, h, HEAPU8.subarray(rgba, rgba + w * h * 4));
});
EM_JS(int, page_next_key, (char* code, char* key, int size), {
  const k = vibePage.keys.shift();
  if (!k) return -1;
  stringToUTF8(k.code, code, size);
  stringToUTF8(k.key, key, size);
  return k.mods;
});
EM_JS(int, page_next_mouse, (int* event), {
  const m = vibePage.mouse.shift();
  if (!m) return 0;
  HEAP32[event >> 2] = m.button;
  HEAP32[(event >> 2) + 1] = m.x;
  HEAP32[(event >> 2) + 2] = m.y;
  return m.kind;
});
EM_JS(int, page_shift_state, (), { return vibePage.held; });
EM_ASYNC_JS(void, page_wait, (int ms, int stop_on_input), {
  await vibePage.wait(ms, stop_on_input);
});
EM_JS(void, page_tone, (int freq_hz, int ms), { vibePage.tone(freq_hz, ms); });
EM_JS(void, page_mouse_show, (int on), { vibePage.showPointer(on); });
EM_JS(void, page_snapshot, (const char* name), { vibePage.snapshot(UTF8ToString(name)); });
EM_JS(void, page_ended, (const char* text), { vibePage.ended(UTF8ToString(text)); });
// clang-format on

namespace {
constexpr int blink_half_period_ms = 400;
constexpr std::size_t max_queued_keys = 256;
// A virtual-clock run gives the browser its turn this often (real time), so
// that the page stays alive while the program never really waits.
constexpr double virtual_yield_ms = 30;

enum MouseKind { mouse_none = 0, mouse_down = 1, mouse_up = 2, mouse_move = 3 };

struct WebBackend;
WebBackend* open_backend = nullptr;

struct WebBackend : Backend, FramedScreen {
  std::unique_ptr<Backend> script;  // the virtual clock (null: the real one)
  double last_yield = 0;

  // The frame shown and the frame being made, as 0xRRGGBB.
  std::vector<uint32_t> shown = std::vector<uint32_t>(std::size_t(GR_WIDTH) * GR_HEIGHT);
  std::vector<uint32_t> frame = std::vector<uint32_t>(std::size_t(GR_WIDTH) * GR_HEIGHT);
  std::vector<uint32_t> text_pixels = std::vector<uint32_t>(std::size_t(TEXT_PIXEL_W) * TEXT_PIXEL_H);
  std::vector<uint8_t> rgba;  // one changed rectangle for the page
  bool shown_valid = false;

  uint64_t shown_generation = 0;

  std::deque<int> keys;
  // The session's language when it read its last key (the Yes of the exit
  // window): the main loop switches the language once more on its way out.
  bool russian_at_last_key = true;
  MouseState mouse;
  bool mouse_news = false;

  ~WebBackend() override {
    if (open_backend == this) open_backend = nullptr;
  }
  const char* name() const override { return "web"; }

  bool open(std::string& error) override {
    restore_stamps();
    if (!plat_options.keys_script.empty()) {
      script = make_headless_backend();
      if (!script->open(error)) return false;
      snapshot_taken = [](const std::string& name) {
        if (open_backend) open_backend->capture(name);
      };
    }
    open_backend = this;
    return true;
  }

  // The packaged data files arrive with the time of loading; the help
  // indexes check the stamps their texts had when they were built.
  static void restore_stamps() {
    const std::string dir = plat_options.data_dir.empty() ? "/data" : plat_options.data_dir;
    FILE* f = std::fopen((dir + "/stamps.txt").c_str(), "r");
    if (!f) return;
    char name[256];
    long long t;
    while (std::fscanf(f, "%255s %lld", name, &t) == 2) {
      utimbuf times{time_t(t), time_t(t)};
      utime((dir + "/" + name).c_str(), &times);
    }
    std::fclose(f);
  }

  // The page shows that the program has ended, in the session's language.
  void close() override {
    if (script) script->close();
    static const char* const ended =
        "Session ended - reload the page to start again\0"
        "Сеанс завершён - перезагрузите страницу, чтобы начать снова"_cp;
    const char* text = russian_at_last_key ? ended + std::strlen(ended) + 1 : ended;
    show_message(text);
    page_ended(cp866::text_to_utf8(text).c_str());
  }

  void show_message(const char* text) {
    for (Cell& c : cells) c = Cell{' ', 0x07};
    const int n = int(std::strlen(text));
    const int col = std::max(0, (SCREEN_COLS - n) / 2);
    for (int i = 0; i < n && col + i < SCREEN_COLS; ++i)
      cells[12 * SCREEN_COLS + col + i] = Cell{uint8_t(text[i]), 0x0F};
    has_text = true;
    graphics = false;
    cur_row = SCREEN_ROWS;
    blink_used = false;
    dirty = true;
    draw_frame();
  }

  // ---- presentation ---------------------------------------------------------------
  void present_text(const Cell* screen, int cursor_row, int cursor_col, bool full) override {
    if (full) shown_valid = false;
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

  // A snapshot of the virtual-clock run: the canvas as it is now.
  void capture(const std::string& name) {
    dirty = true;
    draw_frame();
    page_snapshot(name.c_str());
  }

  void make_text_frame() {
    // A virtual-clock run shows the cursor as the headless snapshots do.
    render_text(frame.data(), text_pixels.data(), !script);
  }

  void make_graphics_frame() {
    uint32_t rgb[16];
    raster_palette_rgb(rgb);
    const uint8_t* px = raster_pixels();
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = rgb[px[i] & 15];
    shown_generation = raster_generation();
  }

  // Only the rectangle that differs from the frame shown goes to the page.
  void draw_frame() {
    if (graphics) make_graphics_frame();
    else make_text_frame();
    PixelRect r{0, 0, GR_WIDTH - 1, GR_HEIGHT - 1};
    if (shown_valid) r = frame_changes(shown.data(), frame.data());
    shown.swap(frame);
    shown_valid = true;
    dirty = false;
    if (r.empty()) return;
    const int w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1;
    rgba.resize(std::size_t(w) * h * 4);
    uint8_t* out = rgba.data();
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) {
        const uint32_t c = shown[std::size_t(y) * GR_WIDTH + x];
        *out++ = uint8_t(c >> 16), *out++ = uint8_t(c >> 8), *out++ = uint8_t(c), *out++ = 255;
      }
    page_put(r.x1, r.y1, w, h, rgba.data());
  }

  double real_ms() { return emscripten_get_now(); }

  void update_frame() {
    if (!script && !graphics && blink_used) {
      const bool off = int64_t(real_ms() / blink_half_period_ms) % 2 == 1;
      if (off != blink_off) blink_off = off, dirty = true;
    }
    if (graphics && raster_generation() != shown_generation) dirty = true;
    if (dirty) draw_frame();
  }

  // How long a wait may sleep before the frame needs attention; -1: no limit.
  int frame_wake_ms() {
    if (!graphics && blink_used)
      return int(blink_half_period_ms - int64_t(real_ms()) % blink_half_period_ms) + 1;
    return -1;
  }

  // ---- input ------------------------------------------------------------------------
  void service() {
    char code[64], key[64];
    for (int mods; (mods = page_next_key(code, key, sizeof code)) >= 0;)
      if (int k = web_key_code(code, key, mods); k && keys.size() < max_queued_keys && !script)
        keys.push_back(k);
    int ev[3];
    for (int kind; (kind = page_next_mouse(ev)) != mouse_none;)
      if (!script) on_mouse(kind, ev[0], ev[1], ev[2]);
    update_frame();
  }

  // Frame pixels to the PC's mouse space: 8 x 8 per text cell, or the
  // framebuffer's pixels; outside the picture clamps.
  void on_mouse(int kind, int button, int fx, int fy) {
    mouse.x = std::clamp(fx, 0, GR_WIDTH - 1);
    mouse.y = graphics ? std::clamp(fy, 0, GR_HEIGHT - 1)
                       : std::clamp(fy - TEXT_FRAME_TOP, 0, TEXT_PIXEL_H - 1) / 2;
    if (kind == mouse_move) {
      if (mouse.held) mouse_news = true;
      return;
    }
    if (button < 0 || button > 2) return;
    mouse_news = true;
    if (kind == mouse_up) mouse.release(button);
    else mouse.press(button);
  }

  // The browser's turn in a virtual-clock run.
  void yield_now_and_then() {
    if (real_ms() - last_yield < virtual_yield_ms) return;
    emscripten_sleep(0);
    last_yield = real_ms();
  }

  bool poll_key(int& code) override {
    service();
    if (script) {
      yield_now_and_then();
      if (!script->poll_key(code)) return false;
      russian_at_last_key = plat_language_russian && *plat_language_russian;
      return true;
    }
    if (keys.empty()) return false;
    code = keys.front();
    keys.pop_front();
    russian_at_last_key = plat_language_russian && *plat_language_russian;
    return true;
  }

  bool shift_known() override { return true; }
  int shift_state() override {
    service();
    return script ? script->shift_state() : page_shift_state();
  }

  bool wait_until(double deadline, bool stop_on_input) {
    for (;;) {
      service();
      if (stop_on_input && (!keys.empty() || mouse_news)) {
        mouse_news = false;
        return true;
      }
      const double left = deadline - real_ms();
      if (left <= 0) return false;
      int wait = int(std::min(left, 1e9)) + 1;
      if (int f = frame_wake_ms(); f >= 0) wait = std::min(wait, std::max(f, 1));
      page_wait(wait, stop_on_input);
    }
  }

  bool wait_input(int timeout_ms) override {
    if (script) {
      service();
      yield_now_and_then();
      return script->wait_input(timeout_ms);
    }
    return wait_until(real_ms() + std::max(timeout_ms, 0), true);
  }

  void sleep_ms(int ms) override {
    if (script) {
      service();
      yield_now_and_then();
      return script->sleep_ms(ms);
    }
    if (ms > 0) wait_until(real_ms() + ms, false);
  }

  void tone(int freq_hz, int duration_ms) override {
    if (script) return script->tone(freq_hz, duration_ms);
    page_tone(freq_hz, duration_ms);
    sleep_ms(duration_ms);
  }

  PlatDateTime now() override { return script ? script->now() : Backend::now(); }
  int64_t ticks_ms() override { return script ? script->ticks_ms() : int64_t(real_ms()); }
  long free_memory_kb() override { return script ? script->free_memory_kb() : Backend::free_memory_kb(); }

  // ---- mouse --------------------------------------------------------------------------
  bool mouse_present() override { return true; }
  void mouse_show(bool on) override { page_mouse_show(on); }
  int mouse_presses(int button, int& x, int& y) override {
    service();
    if (script) return script->mouse_presses(button, x, y);
    return mouse.take_presses(button, x, y);
  }
  int mouse_buttons(int& x, int& y) override {
    service();
    if (script) return script->mouse_buttons(x, y);
    return mouse.buttons(x, y);
  }

  bool runs_commands() override { return false; }
};
}  // namespace

std::unique_ptr<Backend> make_web_backend() { return std::make_unique<WebBackend>(); }
