// The platform layer's own state (the video memory, the cursor) and the
// dispatch to the backend chosen at start.
#include "platform/platform.h"

bool plat_close_requested = false;
const int16_t* plat_language_russian = nullptr;

#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/safe_write.h"
#include "platform/speaker_sdl.h"

PlatOptions plat_options;
std::string plat_printer;

namespace {
// Null until plat_open succeeds and again after plat_close; be() fills the gap on demand.
std::unique_ptr<Backend> backend;
Cell video[SCREEN_ROWS * SCREEN_COLS];
int cursor_row = SCREEN_ROWS, cursor_col = 0;  // row 25: hidden
// dirty means that video or the cursor differs from what was last presented; full_repaint travels
// with the next present_text call and is cleared with it.
bool dirty = true, full_repaint = true, graphics_on = false;

// The stand-by backend is created without open(), so it has no key script and its clock starts at
// zero. Waiting for input on it therefore ends the process through exhausted().
Backend& be() {
  if (!backend) backend = make_headless_backend();  // tests run without plat_open
  return *backend;
}
}  // namespace

// ---- defaults of the Backend hooks: the real clock ----------------------------
bool Backend::wait_input(int timeout_ms) {
  int code;
  (void)code;
  sleep_ms(timeout_ms);
  return false;
}
// A backend whose input cannot be polled with descriptors looks at its
// input between short sleeps on them.
bool Backend::wait_input_fds(const int* fds, int n, int timeout_ms) {
  // The slice bounds how long backend input can go unnoticed, since poll sees only the
  // descriptors. A timeout of 50 ms is waited as about 20, 20 and 10 ms.
  constexpr int slice_ms = 20;
  std::vector<pollfd> p;
  for (int i = 0; i < n; ++i) p.push_back({fds[i], POLLIN, 0});
  const int64_t deadline = ticks_ms() + std::max(timeout_ms, 0);
  for (;;) {
    // Backend input is looked at before the deadline, so even a zero or negative timeout gets one
    // look. True means backend input; false covers both a ready descriptor and a timeout, so the
    // caller must check its descriptors itself.
    if (wait_input(0)) return true;
    const int64_t left = deadline - ticks_ms();
    if (left <= 0) return false;
    if (::poll(p.data(), nfds_t(n), int(std::min<int64_t>(left, slice_ms))) > 0) return false;
  }
}
// The speaker device opens with the first tone and closes at exit.
void Backend::tone(int freq_hz, int duration_ms) {
  // The static runs this once: a failed open is not tried again on later tones, and the close is
  // registered only after a successful open.
  static const bool speaker = speaker_open() && std::atexit(speaker_close) == 0;
  if (speaker) speaker_tone(freq_hz, duration_ms);
  else sleep_ms(duration_ms);
}
PlatDateTime Backend::now() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  tm t;
  localtime_r(&tv.tv_sec, &t);
  // tm counts years from 1900 and months from 0. The last field is hundredths of a second: 987654
  // microseconds give 98.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
          int(tv.tv_usec / 10000)};
}
void Backend::sleep_ms(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
long Backend::free_memory_kb() {
  long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  if (pages < 0 || size < 0) return -1;
  // The product is formed in long long because bytes of memory can exceed a 32-bit long, while the
  // kilobytes still fit.
  return long((long long)pages * size / 1024);
}
int64_t Backend::ticks_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- start and end -------------------------------------------------------------
bool plat_open(std::string& error) {
  std::string want = plat_options.backend;
  if (want.empty()) {
    // Headless is not chosen automatically, since without a script it has no keys to give.
    if (window_backend_usable()) want = "window";
    else if (term_backend_usable()) want = "term";
    else {
      error = "no display and no terminal: use --backend=headless with --keys=SCRIPT";
      return false;
    }
  }
  std::unique_ptr<Backend> chosen;
  if (want == "headless") chosen = make_headless_backend();
  else if (want == "term") chosen = make_term_backend();
  else if (want == "web") chosen = make_web_backend();
  else if (want == "window") {
    chosen = make_window_backend();
    // The fallback also serves an explicit request for the window, but only when no backend could
    // be made; a window backend whose open() fails is reported as an error.
    if (!chosen && term_backend_usable()) {
      std::fprintf(stderr, "vibe: window backend not available, using the terminal\n");
      chosen = make_term_backend();
    }
  }
  if (!chosen) {
    error = "backend '" + want + "' is not available";
    return false;
  }
  // The global is replaced only after open() succeeds, so a failed start leaves the previous
  // backend in place.
  if (!chosen->open(error)) return false;
  backend = std::move(chosen);
  dirty = full_repaint = true;
  return true;
}

void plat_close() {
  if (!backend) return;
  backend->close();
  backend.reset();
}

const char* plat_backend_name() { return be().name(); }

// ---- console -------------------------------------------------------------------
void plat_put_row(int row, int col, const Cell* cells, int count) {
  if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS || count <= 0) return;
  // A run is cut at the right edge and does not wrap: 5 cells at column 78 become 2.
  if (count > SCREEN_COLS - col) count = SCREEN_COLS - col;
  Cell* dst = video + row * SCREEN_COLS + col;
  // Rewriting identical cells leaves dirty alone, so programs that redraw the same content cause
  // no new present.
  if (std::memcmp(dst, cells, count * sizeof(Cell)) == 0) return;
  std::memcpy(dst, cells, count * sizeof(Cell));
  dirty = true;
}

void plat_get_row(int row, int col, Cell* cells, int count) {
  if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS || count <= 0) return;
  if (count > SCREEN_COLS - col) count = SCREEN_COLS - col;
  std::memcpy(cells, video + row * SCREEN_COLS + col, count * sizeof(Cell));
}

void plat_cursor_set(int row, int col) {
  // All positions off the screen collapse to row 25, column 0, so moving between two of them does
  // not count as a change.
  if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) row = SCREEN_ROWS, col = 0;
  if (row != cursor_row || col != cursor_col) dirty = true;
  cursor_row = row;
  cursor_col = col;
}

void plat_cursor_get(int& row, int& col) {
  row = cursor_row;
  col = cursor_col;
}

void plat_cursor_shape(int start_line, int end_line) { be().cursor_shape(start_line, end_line); }

void plat_console_flush() {
  // In graphics mode dirty stays set, so text written meanwhile is shown once text mode returns.
  if (graphics_on || !dirty) return;
  be().present_text(video, cursor_row, cursor_col, full_repaint);
  dirty = full_repaint = false;
}

void plat_console_redraw() { dirty = full_repaint = true; }

const Cell* plat_screen() { return video; }

// ---- keyboard ------------------------------------------------------------------
namespace {
// Holds one key of lookahead, with -1 for none, so key codes must not be negative.
int pending_key = -1;  // a key polled by key_ready and not yet read
}

bool plat_key_ready() {
  if (pending_key >= 0) return true;
  // Polling presents the screen first, so a program waiting for a key shows its latest output
  // without flushing itself.
  plat_console_flush();
  int code;
  if (be().poll_key(code)) pending_key = code;
  return pending_key >= 0;
}

int plat_key_read() {
  while (!plat_key_ready()) be().wait_input(250);
  int code = pending_key;
  pending_key = -1;
  return code;
}

int plat_key_peek() { return plat_key_ready() ? pending_key : -1; }

int plat_shift_state() { return be().shift_state(); }
bool plat_shift_known() { return be().shift_known(); }

bool plat_wait_event(int timeout_ms) {
  // A key held in pending_key has already left the backend, whose own wait would not see it and
  // could sleep although a key is there.
  if (plat_key_ready()) return true;
  return be().wait_input(timeout_ms);
}

bool plat_wait_event_fds(const int* fds, int n, int timeout_ms) {
  if (plat_key_ready()) return true;
  return be().wait_input_fds(fds, n, timeout_ms);
}

// ---- mouse -----------------------------------------------------------------------
bool plat_mouse_reset() { return be().mouse_present(); }
void plat_mouse_show(bool on) { be().mouse_show(on); }
int plat_mouse_presses(int button, int& x, int& y) { return be().mouse_presses(button, x, y); }
int plat_mouse_buttons(int& x, int& y) { return be().mouse_buttons(x, y); }

// ---- graphics --------------------------------------------------------------------
void plat_graphics_mode(bool on) {
  if (on == graphics_on) return;
  graphics_on = on;
  be().graphics_mode(on);
  // This only marks the screen; the text is drawn again at the next flush.
  if (!on) plat_console_redraw();
}
bool plat_in_graphics() { return graphics_on; }
void plat_graphics_present() { be().present_graphics(); }

// ---- speaker and time --------------------------------------------------------------
void plat_tone(int freq_hz, int duration_ms) {
  // The tone may block for its whole duration, so the screen is brought up to date before it.
  plat_console_flush();
  be().tone(freq_hz, duration_ms);
}
void plat_beep() { plat_tone(800, 60); }
PlatDateTime plat_now() { return be().now(); }
void plat_sleep_ms(int ms) {
  plat_console_flush();
  be().sleep_ms(ms);
}
int64_t plat_ticks_ms() { return be().ticks_ms(); }
long plat_free_memory_kb() { return be().free_memory_kb(); }

// ---- files and shell -----------------------------------------------------------------
std::string plat_data_file(const std::string& name) {
  namespace fs = std::filesystem;
  std::vector<fs::path> dirs;
  if (!plat_options.data_dir.empty()) dirs.emplace_back(plat_options.data_dir);
  if (const char* env = std::getenv("VIBE_DATA"); env && *env) dirs.emplace_back(env);
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec).parent_path();
  // If the link to the executable cannot be read, the three directories relative to it are left
  // out.
  if (!ec) {
    dirs.push_back(exe / "../share/vibe");
    dirs.push_back(exe / "data");
    dirs.push_back(exe / "../data");
  }
  dirs.emplace_back("data");
  // The name as given wins, then the directories in order: the data option, VIBE_DATA, those near
  // the executable, and ./data. When nothing matches, the plain name is returned, so the caller
  // must still handle a file that does not open.
  if (fs::exists(name, ec)) return name;  // as given, relative to the current directory
  for (const auto& d : dirs)
    if (fs::exists(d / name, ec)) return (d / name).string();
  return name;
}

void plat_suspend() {
  plat_console_flush();
  be().suspend();
}

void plat_resume() {
  be().resume();
  plat_console_redraw();
}

bool plat_user_screen(bool show) {
  plat_console_flush();
  bool done = be().user_screen(show);
  // Repaint only once the program's own screen is back; while the user screen shows, the text must
  // not be marked for drawing over it.
  if (done && !show) plat_console_redraw();
  return done;
}

bool plat_runs_commands() { return be().runs_commands(); }

int plat_run_command(const std::string& command) {
  // Flush comes before suspend, while the backend still owns the display. The redraw after resume
  // is needed because the command may have written over the screen.
  plat_console_flush();
  be().suspend();
  // This is the raw status of system(), not the exit code: on Linux a command that exits with 1
  // gives 256.
  int status = std::system(command.c_str());
  be().resume();
  plat_console_redraw();
  return status;
}

bool plat_printer_write(const std::string& text) {
  // The default is stored in the global, so later prints go to the same file.
  if (plat_printer.empty()) plat_printer = "vibe-print.txt";
  // A leading bar makes the rest a shell command that gets the text on its standard input: "|lpr"
  // runs lpr. Success then means that the command exited with 0.
  if (!plat_printer.empty() && plat_printer[0] == '|') {
    FILE* p = popen(plat_printer.c_str() + 1, "w");
    if (!p) return false;
    std::fwrite(text.data(), 1, text.size(), p);
    return pclose(p) == 0;
  }
  // The print file grows; a failed print leaves it as it was.
  return plat_save_file(plat_printer, [&](std::FILE* out) {
    // A short write returns false, which tells plat_save_file that the print failed.
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
  }, true);
}
