// Playing a demo: the key source behind key_get, the stop and speed keys,
// the extra delays and the end of a run.
#include <algorithm>
#include <cstring>
#include <string>

#include "demo/demo.h"
#include "demo/demo_internal.h"
#include "music/music.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/mouse.h"
#include "tui/msgbox.h"
#include "tui/window.h"

int16_t demo_mode = 0;
int16_t demo_delay = 1;
int16_t demo_switches[3] = {0, 0, 0};
int16_t demo_graph_windows_on = 1;
void (*demo_reset_hook)() = nullptr;

namespace {
int16_t left_armed = 1, right_armed = 1;
bool stop_pending = false;  // a stop key seen while a picture was shown

demo_record* outermost() {
  demo_record* d = demo_playing;
  while (d && d->outer) d = d->outer;
  return d;
}

void set_delay(int change) {
  if (change > 0 && demo_delay < 32767) ++demo_delay;
  if (change < 0 && demo_delay > 0) --demo_delay;
}

// The shift keys: each counted press changes the delay by one and the two
// keys alternate, so holding one down counts once.
void pace(int s) {
  if ((s & shift::left_shift) && left_armed) {
    set_delay(+1);
    left_armed = 0, right_armed = 1;
  }
  if ((s & shift::right_shift) && right_armed) {
    set_delay(-1);
    left_armed = 1, right_armed = 0;
  }
}

// Keys typed while a demo plays belong to the player: the pace and stop keys
// act, anything else is dropped (the program reads the demo, not the user).
void read_player_keys() {
  while (plat_key_ready()) {
    const int k = plat_key_read();
    if (k == DEMO_KEY_SLOWER) set_delay(+1);
    else if (k == DEMO_KEY_FASTER) set_delay(-1);
    else if (k == DEMO_KEY_STOP) stop_pending = true;
  }
}

void finished_message(const demo_record* d) {
  const int st = st_get_window();
  if (st <= 0 || !w_is_open(st)) return;
  demo_status_mark(false);
  // The status line keeps the pointer it is given: the message lives on,
  // and the previous text is given back as the pointer it was.
  const char* previous = st_get_hint();
  static std::string text;
  text = "Demo Session " + demo_base_name(d->name) + " Finished.";
  st_say(text.c_str(), -1);
  time_wait(150);
  st_say("", -1);
  st_say(previous, -1);
}

void after_last_demo() {
  demo_switches[0] = demo_switches[2] = 0;
  demo_graph_windows_on = 0;
  if (!demo_playing && mouse_present) mouse_show();
}
}  // namespace

std::string demo_base_name(const char* name) {
  const char* slash = std::strrchr(name, '/');
  return slash ? slash + 1 : name;
}

void demo_wait_units(int n, int least_delay) {
  for (int i = 1; i <= n; ++i) {
    if (i == n - 1) {
      music_tempo = 1;
      music_signal();
    }
    // In short steps, so that the player's keys act during a long wait too;
    // the delay is read each unit, so that a press during the wait counts.
    for (int left = std::max<int>(demo_delay, least_delay) * 100; left > 0; left -= 10) {
      time_wait(std::min(left, 10));
      read_player_keys();
    }
  }
}

int demo_has_keys() { return demo_playing && demo_playing->index <= demo_playing->count; }

int demo_poll() {
  demo_record* d = demo_playing;
  if (!d) return 1;
  // Where the shift keys cannot be seen, a guess from the last key (Shift
  // for a typed '+') would count twice: the player's own keys act instead.
  const int s = plat_shift_known() ? plat_shift_state() : 0;
  read_player_keys();
  const int chord = shift::left_shift | shift::ctrl | shift::alt;
  // A picture on the screen holds a stop back: the chord must be held
  // again, the stop key is remembered.
  const bool stop = !plat_in_graphics() && ((s & chord) == chord || stop_pending);
  if (!stop) pace(s);
  if (stop) {
    stop_pending = false;
    demo_stop_all();
    return plat_key_ready() ? 1 : 0;
  }
  if (d->waited == d->index) return 1;  // this command's waits are done
  d->waited = d->index;
  if (d->index == d->count) {
    if (!d->outer) finished_message(d);
    return 1;
  }
  demo_wait_units(d->commands[d->index] >> 12);
  return 1;
}

int demo_next_key() {
  demo_record* d = demo_playing;
  if (!d) return 0;
  if (d->index >= d->count) {
    if (d->outer || demo_mode == 1 || demo_mode == 2) {
      demo_end();
      after_last_demo();
      return 0;
    }
    d->index = 0;
    d->cur_window = d->first_window;
  }
  const uint16_t cmd = d->commands[d->index++];
  d->waited = -1;
  demo_wait_units(1);
  if (demo_playing != d) return 0;  // stopped while waiting
  if (cmd & 0x8000) return 0;
  if (cmd & DEMO_TEXT_WINDOW) {
    demo_text_window(d);
    return 0;
  }
  if (cmd & DEMO_GRAPH_WINDOW) {
    demo_graph_window(d);
    return 0;
  }
  key_extended = (cmd & 0x100) != 0;
  return cmd & 0x0FFF;
}

void demo_end() {
  demo_record* d = demo_playing;
  if (!d) return;
  demo_playing = d->outer;
  demo_free(d);
  if (!demo_playing) demo_mode = 0;
}

void demo_start(demo_record* d, int mode) {
  if (!demo_playing) {
    if (mouse_present) mouse_hide();
    demo_mode = int16_t(mode);
    demo_graph_windows_on = 1;
    left_armed = right_armed = 1;
    stop_pending = false;
  }
  d->cur_window = d->first_window;
  d->index = 0;
  d->waited = -1;
  demo_switches[0] = 1, demo_switches[1] = demo_switches[2] = 0;
  d->outer = demo_playing;
  demo_playing = d;
  if (!d->outer) demo_status_mark(true, d->language);
  if (demo_reset_hook) demo_reset_hook();
  if (!d->outer) demo_set_language(d->language);
}

// A stop ends every demo of the nest: the keyboard takes over at once, and
// nothing is left to keep the mouse or the pause screens in demo mode.
void demo_stop_all() {
  demo_record* top = outermost();
  if (!top) return;
  std::string name = top->name;
  while (demo_playing) demo_end();
  demo_record shown{};
  std::snprintf(shown.name, sizeof shown.name, "%s", name.c_str());
  finished_message(&shown);
  after_last_demo();
}

void demo_install() {
  demo_has_keys_hook = demo_has_keys;
  demo_poll_hook = demo_poll;
  demo_next_key_hook = demo_next_key;
  demo_record_key_hook = demo_record_key;
}
