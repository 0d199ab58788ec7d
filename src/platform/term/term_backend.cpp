// The term backend: the user's terminal in raw mode on the alternate screen.
// Input is decoded by TermKeyDecoder, output written by TermScreen; every
// wait sleeps in poll() on standard input and the signal self-pipe.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/keycodes.h"
#include "platform/mouse_state.h"
#include "platform/raster.h"
#include "platform/term/term_keys.h"
#include "platform/term/term_cells.h"
#include "platform/term/term_images.h"
#include "platform/term/term_picture.h"
#include "platform/term/term_screen.h"
#include "platform/term/term_tty.h"

namespace {
constexpr int blink_half_period_ms = 400;
constexpr int probe_timeout_ms = 300;

// Alternate screen, autowrap off, cursor hidden, focus events, mouse
// press/release and drag in SGR form.
constexpr const char* kitty_graphics_query = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr const char* setup_seq =
    "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1004h\x1b[?1000h\x1b[?1002h\x1b[?1006h";

struct TermBackend : Backend {
  TermKeyDecoder dec;
  TermScreen scr;
  struct Key {
    int code, mods;
  };
  std::deque<Key> keys;
  Cell back[SCREEN_ROWS * SCREEN_COLS]{};
  int cur_row = SCREEN_ROWS, cur_col = 0;
  bool have_frame = false, blink_cells = false, blink_visible = true;
  bool kitty = false, pixel_mode = false, linux_console = false;
  int px_w = 0, px_h = 0;  // the terminal's text area in pixels (0 unknown)
  int last_key_mods = 0;  // of the key read last: the shift state without better news

  // Mouse, in 8 x 8 pixels per cell; buttons 0 left, 1 right, 2 middle.
  MouseState mouse;
  bool mouse_news = false;

  bool probing = false, probe_done = false, pixel_supported = false;

  // Graphics mode: the framebuffer is shown as a picture instead of the cells.
  bool graphics = false;
  TermPicture picture = TermPicture::symbols;
  TermPictureArea picture_area;
  uint64_t picture_generation = 0, picture_list_generation = 0;
  bool picture_shown = false;
  bool user_screen_on = false;  // the terminal's main screen is on view
  CellPicture picture_cells_shown;  // symbols: what the cells show now
  SentPicture picture_sent;         // images and blocks: what the terminal shows
  static constexpr int kitty_image_id = 1;
  bool kitty_graphics_ok = false, sixel_ok = false;  // from the start-up probe

  const char* name() const override { return "term"; }

  bool open(std::string& error) override {
    if (!tty_open(error)) return false;
    scr.truecolor = term_takes_truecolor();
    if (std::getenv("SSH_CONNECTION")) dec.esc_timeout_ms = 100;
    // A longer wait lets Esc followed by a letter count as Alt+letter.
    if (const char* ms = std::getenv("VIBE_ESC_MS"); ms && std::atoi(ms) > 0)
      dec.esc_timeout_ms = std::clamp(std::atoi(ms), 10, 2000);
    linux_console = tty_linux_shift_state() >= 0;
    update_size();
    // The kitty graphics query (a 1 x 1 image that is never kept) before
    // the DA1 request, which every terminal answers. Not inside tmux or
    // screen: no image passes there, and tmux shows the query as the
    // pane's title.
    std::string probe_seq = std::string(setup_seq) + "\x1b[?u\x1b[?1016$p";
    if (!term_picture_multiplexed()) probe_seq += kitty_graphics_query;
    tty_write(probe_seq + "\x1b[c");
    probe();
    std::string init = setup_seq;
    if (kitty) init += "\x1b[>31u";                             // all kitty flags
    else init += "\x1b[>4;1m\x1b[?1036s\x1b[?1036h";           // modifyOtherKeys 1, metaSendsEscape
    pixel_mode = pixel_supported && px_w > 0 && px_h > 0;
    if (pixel_mode) init += "\x1b[?1016h";
    tty_set_init(init);
    scr.invalidate();
    picture = term_picture_detect(plat_options.term_graphics);
    // What the terminal answered counts where the environment says nothing.
    if (plat_options.term_graphics.empty() && picture == TermPicture::symbols &&
        !term_picture_multiplexed()) {
      if (kitty_graphics_ok) picture = TermPicture::kitty;
      else if (sixel_ok) picture = TermPicture::sixel;
    }
    return true;
  }

  // ---- graphics ---------------------------------------------------------------
  void graphics_mode(bool on) override {
    if (on == graphics) return;
    graphics = on;
    picture_shown = false;
    picture_cells_shown = {};
    picture_sent = {};
    if (picture == TermPicture::kitty) tty_write(kitty_delete(kitty_image_id));
    tty_write(term_picture_clear(picture));
    scr.invalidate();
    if (!on) render();
  }

  void present_graphics() override {
    if (!graphics || user_screen_on) return;
    if (scr.too_small()) {  // the request in place of the picture; it comes back whole
      std::string out;
      scr.render_small(out);
      if (!out.empty()) tty_write(out);
      picture_shown = false;
      return;
    }
    if (picture_shown && picture_generation == raster_generation() &&
        picture_list_generation == display_list::generation())
      return;
    if (picture == TermPicture::symbols) {
      present_cells();
      return;
    }
    if (picture == TermPicture::kitty || picture == TermPicture::sixel) {
      present_image();
      return;
    }
    present_chafa();
  }

  // iTerm images and block symbols (through libchafa): the picture once,
  // then only the cell rows over the pixels that changed.
  void present_chafa() {
    uint32_t pal[16];
    raster_palette_rgb(pal);
    const uint8_t* px = raster_pixels();
    if (!picture_shown) picture_sent = {};
    PixelRect changed = picture_changes(picture_sent, px, pal);
    picture_area = term_picture_fit(scr.term_cols, scr.term_rows, px_w, px_h);
    if (!changed.empty()) {
      int first = 0, last = 0;
      term_picture_rows(picture_area, changed.y1, changed.y2, first, last);
      std::vector<uint32_t> rgb(GR_WIDTH * GR_HEIGHT);
      raster_to_rgb(rgb.data());
      tty_write("\x1b[?25l" + term_picture_frame(picture, rgb.data(), picture_area, px_w, px_h,
                                                   scr.term_cols, scr.term_rows, first, last));
    }
    picture_sent.remember(px, pal);
    picture_generation = raster_generation();
    picture_list_generation = display_list::generation();
    picture_shown = true;
  }

  // Texts, panels and dots drawn into the cells; only changed cells are sent.
  void present_cells() {
    uint32_t rgb[16];
    raster_palette_rgb(rgb);
    bool fresh = !picture_shown || picture_cells_shown.cells.empty();
    if (fresh) picture_sent = {};
    const uint8_t* px = raster_pixels();
    PixelRect ch = picture_changes(picture_sent, px, rgb);
    GrRect changed{ch.x1, ch.y1, ch.x2, ch.y2};
    CellPicture now = picture_cells(px, rgb, display_list::ops(), scr.term_cols, scr.term_rows,
                                    fresh ? nullptr : &picture_cells_shown, &changed);
    picture_sent.remember(px, rgb);
    std::string out = cell_picture_update(fresh ? nullptr : &picture_cells_shown, now, scr.truecolor);
    if (!out.empty()) tty_write("\x1b[?25l" + out);
    picture_cells_shown = std::move(now);
    picture_area = {scr.term_cols, scr.term_rows};
    picture_generation = raster_generation();
    picture_list_generation = display_list::generation();
    picture_shown = true;
  }

  // Kitty and sixel: the picture once, then only the rectangle that changed.
  void present_image() {
    uint32_t rgb[16];
    raster_palette_rgb(rgb);
    const uint8_t* px = raster_pixels();
    if (!picture_shown) picture_sent = {};
    PixelRect changed = picture_changes(picture_sent, px, rgb);
    bool whole = picture_sent.pixels.empty();
    std::string out;
    if (picture == TermPicture::kitty) {
      picture_area = term_picture_fit(scr.term_cols, scr.term_rows, px_w, px_h);
      out = whole ? kitty_picture(px, rgb, kitty_image_id, picture_area.cols, picture_area.rows)
                  : kitty_patch(px, rgb, kitty_image_id, changed);
    } else {
      // One row stays free below the picture: a sixel that reaches the last
      // row scrolls the screen.
      picture_area = term_picture_fit(scr.term_cols, std::max(1, scr.term_rows - 1), px_w, px_h);
      int cell_w = px_w > 0 ? std::max(1, px_w / scr.term_cols) : 8;
      int cell_h = px_h > 0 ? std::max(1, px_h / scr.term_rows) : 16;
      out = sixel_picture(px, rgb, picture_area.cols, picture_area.rows, cell_w, cell_h, changed);
    }
    // A new picture (or the same at a new size) starts from a clean screen.
    if (whole)
      out = (picture == TermPicture::kitty ? kitty_delete(kitty_image_id) : std::string()) +
            "\x1b[0m\x1b[2J" + out;
    if (!out.empty()) tty_write("\x1b[?25l" + out);
    picture_sent.remember(px, rgb);
    picture_generation = raster_generation();
    picture_list_generation = display_list::generation();
    picture_shown = true;
  }

  void close() override { tty_close(); }

  // Kitty keyboard query and the pixel-mouse query, answered before the DA1
  // reply that every terminal sends; keys typed meanwhile stay queued.
  void probe() {
    probing = true;
    int64_t end = ticks_ms() + probe_timeout_ms;
    while (!probe_done) {
      int64_t left = end - ticks_ms();
      if (left <= 0) break;
      pollfd p{STDIN_FILENO, POLLIN, 0};
      if (::poll(&p, 1, int(left)) > 0) read_input();
    }
    probing = false;
  }

  void update_size() {
    int rows, cols, xp, yp;
    if (!tty_size(rows, cols, xp, yp)) return;
    scr.resize(rows, cols);
    px_w = xp;
    px_h = yp;
  }

  void render() {
    if (user_screen_on) return;  // drawn again when the view ends
    if (graphics) {
      present_graphics();
      return;
    }
    if (!have_frame) return;
    if (blink_cells) blink_visible = (ticks_ms() / blink_half_period_ms) % 2 == 0;
    std::string out;
    scr.render(back, cur_row, cur_col, blink_visible, out);
    if (!out.empty()) tty_write(out);
  }

  void present_text(const Cell* screen, int cursor_row, int cursor_col, bool full) override {
    std::memcpy(back, screen, sizeof back);
    cur_row = cursor_row;
    cur_col = cursor_col;
    have_frame = true;
    blink_cells = term_screen_has_blink(back);
    if (full) scr.invalidate();
    render();
  }

  void cursor_shape(int start_line, int end_line) override {
    // An underline as the PC's default shape, a block otherwise.
    bool underline = start_line >= 4 && end_line - start_line <= 2;
    scr.pending += underline ? "\x1b[4 q" : "\x1b[2 q";
    tty_cursor_shape_changed();
    render();
  }

  // ---- input ------------------------------------------------------------------
  void read_input() {
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n <= 0) break;
      dec.feed(buf, std::size_t(n), ticks_ms());
      if (n < ssize_t(sizeof buf)) break;
    }
    take_events();
  }

  void take_events() {
    while (dec.has_event()) {
      TermEvent e = dec.next_event();
      switch (e.kind) {
        // While the terminal is too small the request to enlarge it covers
        // the screen: keys and clicks would act on what nobody sees.
        case TermEvent::key:
          if (!scr.too_small()) keys.push_back({e.code, e.mods});
          break;
        case TermEvent::mouse:
          if (!scr.too_small() || !e.press) on_mouse(e);  // a release still lets go
          break;
        case TermEvent::kitty_flags: kitty = probing || kitty; break;
        case TermEvent::mode_report:
          if (e.code == 1016 && (e.value == 1 || e.value == 2)) pixel_supported = true;
          break;
        case TermEvent::device_attrs:
          probe_done = true;
          sixel_ok = e.value == 1;
          break;
        case TermEvent::graphics_reply: kitty_graphics_ok = e.value == 1; break;
        case TermEvent::focus_out: mouse.held = 0; break;
        case TermEvent::focus_in: break;
      }
    }
  }

  void on_mouse(const TermEvent& e) {
    if (e.button >= 64) return;  // the wheel has no PC counterpart
    term_mouse_position(e, pixel_mode, px_w, px_h, scr.term_cols, scr.term_rows, mouse.x, mouse.y);
    if (graphics && picture_area.cols > 0) {  // cells of the picture to framebuffer pixels
      mouse.x = std::min(GR_WIDTH - 1, mouse.x * GR_WIDTH / (picture_area.cols * 8));
      mouse.y = std::min(GR_HEIGHT - 1, mouse.y * GR_HEIGHT / (picture_area.rows * 8));
    }
    mouse_news = true;
    if (e.motion) return;
    static constexpr int ours[4] = {0, 2, 1, -1};  // terminal: left, middle, right, none
    int b = ours[e.button & 3];
    if (b < 0) {
      mouse.held = 0;
    } else if (e.press) {
      mouse.press(b);
    } else {
      mouse.release(b);
    }
  }

  // Everything that can be done without waiting.
  void service() {
    char sig[64];
    ssize_t n;
    bool resized = false, redraw = false;
    while ((n = ::read(tty_signal_fd(), sig, sizeof sig)) > 0)
      for (ssize_t i = 0; i < n; ++i) (sig[i] == 'W' ? resized : redraw) = true;
    if (resized) update_size();
    if (redraw) {
      update_size();
      scr.invalidate();
      if (user_screen_on) tty_write("\x1b[?1049l");  // SIGCONT set up the alternate screen
    }
    if (resized || redraw) picture_shown = false;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) read_input();
    dec.advance(ticks_ms());
    take_events();
    if (resized || redraw || (blink_cells && blink_due())) render();
  }

  bool blink_due() const {
    return ((ticks_ms_const() / blink_half_period_ms) % 2 == 0) != blink_visible;
  }
  static int64_t ticks_ms_const() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }
  int64_t ticks_ms() override { return ticks_ms_const(); }

  bool poll_key(int& code) override {
    service();
    if (keys.empty()) return false;
    code = keys.front().code;
    last_key_mods = keys.front().mods;
    keys.pop_front();
    return true;
  }

  bool wait_input(int timeout_ms) override { return wait_input_fds(nullptr, 0, timeout_ms); }

  bool wait_input_fds(const int* fds, int n, int timeout_ms) override {
    int64_t deadline = ticks_ms() + (timeout_ms > 0 ? timeout_ms : 0);
    for (;;) {
      service();
      if (graphics) present_graphics();
      if (!keys.empty() || mouse_news) {
        mouse_news = false;
        return true;
      }
      int64_t now = ticks_ms();
      int64_t left = deadline - now;
      if (left <= 0) return false;
      int wait = int(left);
      if (int t = dec.ms_until_timeout(now); t >= 0) wait = std::min(wait, t + 1);
      if (blink_cells && have_frame)
        wait = std::min(wait, int(blink_half_period_ms - now % blink_half_period_ms) + 1);
      pollfd p[2 + 4] = {{STDIN_FILENO, POLLIN, 0}, {tty_signal_fd(), POLLIN, 0}};
      const int extra = std::min(n, 4);
      for (int i = 0; i < extra; ++i) p[2 + i] = {fds[i], POLLIN, 0};
      ::poll(p, nfds_t(2 + extra), wait);
      for (int i = 0; i < extra; ++i)
        if (p[2 + i].revents) return false;
    }
  }

  bool shift_known() override { return kitty || linux_console; }
  int shift_state() override {
    service();
    if (kitty) return dec.held_modifiers();
    if (linux_console) {
      int s = tty_linux_shift_state();
      if (s >= 0) return s;
    }
    int s = 0;
    if (last_key_mods & term_mods::shift) s |= shift::left_shift;
    if (last_key_mods & term_mods::ctrl) s |= shift::ctrl;
    if (last_key_mods & term_mods::alt) s |= shift::alt;
    return s;
  }

  // ---- mouse ------------------------------------------------------------------
  bool mouse_present() override { return true; }
  int mouse_presses(int button, int& x, int& y) override {
    service();
    return mouse.take_presses(button, x, y);
  }
  int mouse_buttons(int& x, int& y) override {
    service();
    return mouse.buttons(x, y);
  }

  // ---- child commands and the user screen -------------------------------------
  // The main screen is the one from before the program; raw mode and the
  // mouse stay on, so the key that ends the view is read as usual.
  bool user_screen(bool show) override {
    if (show == user_screen_on) return true;
    user_screen_on = show;
    tty_write(show ? "\x1b[?1049l\x1b[?25l" : "\x1b[?1049h");
    if (!show) {
      scr.invalidate();
      picture_shown = false;
      render();
    }
    return true;
  }

  void suspend() override { tty_suspend(); }
  void resume() override {
    tty_resume();
    update_size();
    scr.invalidate();
  }
};
}  // namespace

bool term_backend_usable() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }
std::unique_ptr<Backend> make_term_backend() { return std::make_unique<TermBackend>(); }
