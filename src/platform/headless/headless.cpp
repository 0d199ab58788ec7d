// The headless backend: keys from a script, a virtual clock, a tone log and
// snapshots of the screen on request. Nothing here touches a device.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>

#include "platform/backend.h"
#include "platform/cp866.h"
#include "platform/headless/key_script.h"
#include "platform/headless/snapshot.h"

namespace {
struct Headless : Backend {
  std::deque<ScriptItem> script;
  int64_t now_ms = 0;        // virtual time since the start moment
  int64_t next_key_at = 0;   // a <wait> holds the next key back until then
  time_t start_epoch = 0;    // the start moment (UTC calendar arithmetic)
  int shift = 0;
  FILE* sound_log = nullptr;
  int mouse_press_count[3] = {0, 0, 0};
  int mouse_x = 0, mouse_y = 0;
  bool mouse_news = false;  // a click not yet announced by wait_input
  // Virtual time when the script ran out; -1 while keys remain. A program
  // that only polls and sleeps (an animation) ends a minute after that.
  int64_t ran_out_at = -1;
  static constexpr int64_t poll_grace_ms = 60000;

  const char* name() const override { return "headless"; }

  bool open(std::string& error) override {
    if (!load_script(error)) return false;
    if (!plat_options.sound_log.empty()) {
      sound_log = std::fopen(plat_options.sound_log.c_str(), "w");
      if (!sound_log) {
        error = "--sound-log: cannot write " + plat_options.sound_log;
        return false;
      }
    }
    if (plat_options.clock_real) {
      start_epoch = std::time(nullptr);
      tm local;
      localtime_r(&start_epoch, &local);
      start_epoch = timegm(&local);  // keep local wall time in UTC arithmetic
    } else {
      tm t{};
      t.tm_year = 93, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 12;
      start_epoch = timegm(&t);
    }
    return true;
  }

  bool load_script(std::string& error) {
    const std::string& path = plat_options.keys_script;
    if (path.empty()) return true;
    std::string text;
    std::vector<ScriptItem> items;
    if (!read_key_script(path, text, error) || !parse_key_script(text, items, error)) {
      error = "--keys: " + error;
      return false;
    }
    script.assign(items.begin(), items.end());
    return true;
  }

  void close() override {
    if (sound_log) std::fclose(sound_log);
    sound_log = nullptr;
  }

  // Runs the script's items up to the next key; true when a key is due.
  // Every item waits for the virtual time of the waits before it, whether
  // the program reads keys or only polls and sleeps.
  bool key_due() {
    while (!script.empty()) {
      ScriptItem& it = script.front();
      if (it.kind != ScriptItem::WAIT && now_ms < next_key_at) return false;
      switch (it.kind) {
        case ScriptItem::KEY:
          return true;
        case ScriptItem::SNAP:
          plat_console_flush();
          snapshot_write(plat_options.snap_prefix, it.name);
          break;
        case ScriptItem::SHIFT:
          shift = it.value;
          break;
        case ScriptItem::WAIT:
          next_key_at = std::max(now_ms, next_key_at) + it.value;
          break;
        case ScriptItem::CLICK_CELL:
        case ScriptItem::CLICK_PIXEL: {
          bool cell = it.kind == ScriptItem::CLICK_CELL;
          mouse_x = cell ? it.value2 * 8 + 4 : it.value;
          mouse_y = cell ? it.value * 8 + 4 : it.value2;
          ++mouse_press_count[0];
          mouse_news = true;
          break;
        }
      }
      script.pop_front();
    }
    return false;
  }

  void note_ran_out() {
    if (!script.empty()) {
      ran_out_at = -1;
      return;
    }
    if (ran_out_at < 0) ran_out_at = now_ms;
    if (now_ms - ran_out_at > poll_grace_ms) exhausted();
  }

  bool poll_key(int& code) override {
    if (!key_due()) {
      note_ran_out();
      return false;
    }
    code = script.front().value;
    script.pop_front();
    return true;
  }

  int shift_state() override {
    key_due();
    return shift;
  }
  bool shift_known() override { return true; }

  // A click wakes the wait once, as a device event does; presses nobody
  // reads must not keep every later wait from letting time pass.
  bool mouse_woke() {
    bool news = mouse_news;
    mouse_news = false;
    return news;
  }

  bool wait_input(int timeout_ms) override {
    if (key_due() || mouse_woke()) return true;
    if (script.empty()) exhausted();
    int64_t step = timeout_ms;
    if (next_key_at > now_ms) step = std::min<int64_t>(step, next_key_at - now_ms);
    now_ms += std::max<int64_t>(step, 1);
    return key_due() || mouse_woke();
  }

  [[noreturn]] void exhausted() {
    plat_console_flush();
    if (!plat_options.snap_prefix.empty()) snapshot_write_text(plat_options.snap_prefix, "end");
    std::fprintf(stderr, "key script exhausted\n");
    std::fflush(nullptr);
    std::_Exit(3);
  }

  bool mouse_present() override { return true; }
  int mouse_presses(int button, int& x, int& y) override {
    x = mouse_x, y = mouse_y;
    if (button < 0 || button > 2) return 0;
    int n = mouse_press_count[button];
    mouse_press_count[button] = 0;
    return n;
  }
  int mouse_buttons(int& x, int& y) override {
    x = mouse_x, y = mouse_y;
    return 0;
  }

  void tone(int freq_hz, int duration_ms) override {
    if (sound_log) std::fprintf(sound_log, "%d %d\n", freq_hz, duration_ms), std::fflush(sound_log);
    sleep_ms(duration_ms);
  }

  PlatDateTime now() override {
    time_t t = start_epoch + time_t(now_ms / 1000);
    tm c;
    gmtime_r(&t, &c);
    return {c.tm_year + 1900, c.tm_mon + 1, c.tm_mday, c.tm_hour, c.tm_min, c.tm_sec,
            int(now_ms % 1000 / 10)};
  }
  void sleep_ms(int ms) override {
    if (ms > 0) now_ms += ms;
    note_ran_out();
  }
  int64_t ticks_ms() override { return now_ms; }
  // The status line shows free memory: a device-free machine has plenty, so
  // that a snapshot does not depend on the load of the machine it runs on.
  long free_memory_kb() override { return 999999; }
};
}  // namespace

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<Headless>(); }
