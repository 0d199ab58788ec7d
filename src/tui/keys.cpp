// The key reader: stuffed keys first, then a playing demo, then the
// keyboard; every key goes past the demo recorder, the key filter and the
// help hook. While nothing waits, the background calls run and the process
// sleeps in the platform between polls.
#include "tui/keys.h"

#include <cstring>

#include "platform/platform.h"
#include "tui/window.h"

int16_t nav_up = key::up, nav_down = key::down, nav_left = key::left, nav_right = key::right;
int16_t nav_pgup = key::pgup, nav_pgdn = key::pgdn, nav_home = key::home, nav_end = key::end;
int16_t nav_ctrl_end = key::ctrl_end, nav_ctrl_home = key::ctrl_home, nav_bksp = key::bksp;
int16_t nav_del = key::del, nav_ins = key::ins, nav_save = key::ctrl_enter, nav_esc = key::esc;
int16_t help_key = key::f1;

int16_t stuff_queue[STUFF_MAX];
int16_t stuff_count = 0;
int16_t key_handed = 0;
int16_t mouse_keys = 0;
int16_t key_last = 0;
int16_t key_extended = 0;
int key_idle_ms = 50;

key_handler key_filter = nullptr;
help_fn help_hook = nullptr;
int16_t help_running = 0;
const char* help_keyword = nullptr;

demo_record* demo_playing = nullptr;
int16_t demo_recording = 0;
int (*demo_has_keys_hook)() = nullptr;
int (*demo_poll_hook)() = nullptr;
int (*demo_next_key_hook)() = nullptr;
void (*demo_record_key_hook)(int key) = nullptr;

namespace {
// Which queued keys a menu handed over (parallel to stuff_queue).
bool stuff_handed[STUFF_MAX];

bool demo_delivers() {
  return demo_playing && demo_next_key_hook && (!demo_has_keys_hook || demo_has_keys_hook());
}

// Takes the next key; false when a playing demo delivered none. `typed`
// tells whether the key counts as typed by the user.
bool take_key(int& k, bool& typed) {
  if (stuff_count > 0) {
    k = stuff_queue[0];
    key_handed = stuff_handed[0];
    std::memmove(stuff_queue, stuff_queue + 1, size_t(stuff_count - 1) * sizeof stuff_queue[0]);
    std::memmove(stuff_handed, stuff_handed + 1, size_t(stuff_count - 1) * sizeof stuff_handed[0]);
    --stuff_count;
    typed = mouse_keys > 0;
    if (typed) --mouse_keys;
    return true;
  }
  key_handed = 0;
  typed = true;
  if (demo_delivers()) {
    k = demo_next_key_hook();
    return k > 0;
  }
  k = plat_key_read();
  return true;
}

void wait_for_key() {
  while (!key_ready()) {
    call_idle();
    if (key_ready()) break;
    plat_wait_event(key_idle_ms);
  }
}

void run_help() {
  int16_t row = screen_cur_row, col = screen_cur_col;
  if (w_is_open(current_window) && current_window > 0) {
    row = window_table[current_window].cur_row;
    col = window_table[current_window].cur_col;
  }
  help_running = 1;
  help_hook();
  help_running = 0;
  w_gotoxy(row, col);
}
}  // namespace

int key_ready() {
  if (stuff_count > 0) return 1;
  if (demo_delivers()) return demo_poll_hook ? demo_poll_hook() : 1;
  return plat_key_ready() ? 1 : 0;
}

int key_stuff(int k) {
  if (stuff_count >= STUFF_MAX) return -1;
  stuff_handed[stuff_count] = false;
  stuff_queue[stuff_count++] = int16_t(k);
  return 0;
}

namespace {
int stuff_front(const int* keys, int count, bool handed) {
  if (count <= 0) return 0;
  if (stuff_count + count > STUFF_MAX) return -1;
  std::memmove(stuff_queue + count, stuff_queue, size_t(stuff_count) * sizeof stuff_queue[0]);
  std::memmove(stuff_handed + count, stuff_handed, size_t(stuff_count) * sizeof stuff_handed[0]);
  for (int i = 0; i < count; ++i) stuff_queue[i] = int16_t(keys[i]), stuff_handed[i] = handed;
  stuff_count = int16_t(stuff_count + count);
  return 0;
}
}  // namespace

int key_stuff_front(const int* keys, int count) { return stuff_front(keys, count, false); }

// Keys that continue the key being handled (a menu handing a key to its
// parent) go before anything already queued; appended behind older keys they
// could be answered by the same menu again and again. They are marked, so
// that a hand-over that comes back (something between the menus reopened
// instead of ending on its Esc) is not made again: it would never end.
int key_hand_over(const int* keys, int count) { return stuff_front(keys, count, true); }

int key_get() {
  for (;;) {
    wait_for_key();
    int k;
    bool typed;
    if (!take_key(k, typed)) continue;
    key_last = int16_t(k);
    key_extended = k >= 256;
    call_idle();
    if (demo_recording && typed && demo_record_key_hook) demo_record_key_hook(k);
    if (key_filter) {
      k = key_filter(k);
      if (k == 0) continue;
      key_last = int16_t(k);
    }
    if (k == help_key && help_hook && !help_running) {
      run_help();
      continue;
    }
    return k;
  }
}

key_handler key_set_filter(key_handler hook) {
  key_handler previous = key_filter;
  key_filter = hook;
  return previous;
}

help_fn help_set_handler(help_fn hook) {
  help_fn previous = help_hook;
  help_hook = hook;
  return previous;
}
