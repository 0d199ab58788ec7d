// The one key reader and what hangs on it: the stuffed-key queue, the
// background calls run while waiting (KEYLOOP chains), the key handlers
// (KEYPRO chains), the call-context stack, the demo and help hooks, and the
// system keys (refresh, frame set, colours, user screen, exit window).
#pragma once
#include <cstdint>

#include "platform/keycodes.h"

struct menu_rec;

// ---- navigation keys --------------------------------------------------------
extern int16_t nav_up, nav_down, nav_left, nav_right, nav_pgup, nav_pgdn, nav_home, nav_end,
    nav_ctrl_end, nav_ctrl_home, nav_bksp, nav_del, nav_ins, nav_save, nav_esc;
extern int16_t help_key;  // F1

// ---- the reader -------------------------------------------------------------
constexpr int STUFF_MAX = 100;
extern int16_t stuff_queue[STUFF_MAX];
extern int16_t stuff_count;
extern int16_t mouse_keys;    // queued keys that came from the mouse (they count as typed)
extern int16_t key_last;      // the last key read
extern int16_t key_extended;  // 1 when the last key is >= 256
// How long one idle cycle of key_get sleeps in the platform when no key waits.
extern int key_idle_ms;

int key_get();
int key_ready();
int key_stuff(int key);  // 0, or -1 when 100 keys are queued
// Puts keys before the queued ones, in the given order; -1 when they do not fit.
int key_stuff_front(const int* keys, int count);
// The same for a menu handing a key on to another menu: the keys are marked,
// and key_handed tells whether the last key read is such a key. A handed key
// is never handed on again.
int key_hand_over(const int* keys, int count);
extern int16_t key_handed;

// The key filter (the application installs key_dispatch); null = none.
using key_handler = int (*)(int key);
extern key_handler key_filter;
key_handler key_set_filter(key_handler hook);

// ---- help hook ----------------------------------------------------------------
using help_fn = int (*)();
extern help_fn help_hook;
extern int16_t help_running;  // the hook's re-entry guard
help_fn help_set_handler(help_fn hook);
// The current help topic ("Menu\Item"); null selects the default topic.
extern const char* help_keyword;

// ---- demo hooks (installed by the demo player; idle while null) ------------------
struct demo_record;
extern demo_record* demo_playing;          // the innermost running demo
extern int16_t demo_recording;             // the recording switch
extern int (*demo_has_keys_hook)();        // 1 while the playing demo has keys left
extern int (*demo_poll_hook)();            // key_ready's answer while a demo plays
extern int (*demo_next_key_hook)();        // the next key, <= 0 for none
extern void (*demo_record_key_hook)(int key);

// ---- KEYLOOP chains: calls run on every wait cycle ----------------------------------
constexpr int16_t CALL_MAGIC = 2315;
using call_fn = void (*)();
struct call_node {
  int16_t magic;
  call_node* next;
  call_fn function;
  const char* name;
};
extern call_node* keyloop_text;
extern call_node* keyloop_graph;

int call_register(call_fn function, const char* name);  // 0, 1 no memory, 2 null function
int call_register_graph(call_fn function, const char* name);
int call_unregister(call_fn function);  // 0 removed, 1 not registered, -1 damaged
int call_unregister_graph(call_fn function);
void call_idle();
void call_free_all();

// ---- KEYPRO chains: handlers bound to key codes --------------------------------------
constexpr int16_t KEY_MAGIC = 31415;
struct key_node {
  int16_t magic;
  key_node* next;
  int16_t busy;
  int16_t key;
  key_handler handler;
  const char* name;
};
extern key_node* keypro_text;
extern key_node* keypro_graph;

int key_register(int key, key_handler handler, const char* name);  // 0, 1 no memory
int key_register_graph(int key, key_handler handler, const char* name);
int key_unregister(int key);  // 0 removed, 1 not found, -1 damaged (kz_errno 9)
int key_unregister_graph(int key);
// key_find and key_busy work on the chain of the current mode (graphics
// while the top context is a graphics screen, text otherwise).
key_node* key_find(int key);
int key_busy(int key, int flag);  // 0 found, 1 not found
int key_dispatch(int key);        // the key to pass on, 0 when consumed
void key_free_all();

// ---- call contexts ---------------------------------------------------------------------
constexpr int16_t CTX_MAGIC = 412;
enum CtxType {
  CTX_MENU = 0,      // "menu_driver"
  CTX_SIMPLE = 1,    // "menu_simple"
  CTX_WAIT = 2,      // "Wait   Window"
  CTX_WINDOW = 3,    // "Simple Window"
  CTX_GETS = 4,      // "gets_read"
  CTX_HELP = 5,      // "help_std_handler"
  CTX_FILE = 6,      // "w_get_flnme"
  CTX_GRAPHICS = 7,  // "kz_bgi_system"
};
struct key_name {  // tables end with key 0
  int16_t key;
  const char* name;
};
struct ctx_rec {
  ctx_rec* prev;  // towards the bottom
  ctx_rec* next;  // towards the top
  void* object;   // menu_rec, simple_list, form field, ...
  int16_t type;
  int16_t window;
  int16_t value;  // 1: the hint's key names can be clicked
  const key_name* keys;
  const char* hint;
  int16_t magic;
  const char* name;
};
extern ctx_rec* ctx_bottom;
extern ctx_rec* ctx_top;

void ctx_push(int type, void* object, int window, int value, const key_name* keys,
              const char* hint);
void ctx_pop();
int ctx_check();       // 1 sound, 0 damaged (kz_errno 10)
int ctx_top_type();    // -1 when the stack is empty
int ctx_count();
bool ctx_graphics();   // the top context is a graphics screen
const char* ctx_type_name(int type);

// ---- system keys ---------------------------------------------------------------------
// Handlers (registered by the start-up) and their menu-action forms.
int key_refresh(int key);
int key_borders(int key);
int key_colors(int key);
int key_config_info(int key);
int key_user_screen(int key);
int key_refresh_menu(menu_rec* menu);  // -> 0
int key_borders_menu(menu_rec* menu);  // -> 256
int key_colors_menu(menu_rec* menu);   // -> 256
int key_config_info_menu(menu_rec* menu);  // -> 256
int key_user_screen_menu(menu_rec* menu);  // -> 256
void key_refresh_screen();
// The chains window; null shows nothing.
extern void (*key_config_info_hook)();
extern void (*mouse_hide_hook)();
extern void (*mouse_show_hook)();

int exit_routine_register(int key, int16_t* quit_flag, const char* program_name);
int exit_routine(int key);           // the handler: the exit window
int exit_routine_menu(menu_rec* menu);  // the same as a menu action; -> 256
// 1 once the exit window has been answered Yes: screens that repeat until
// their data are accepted stop repeating.
int exit_requested();
