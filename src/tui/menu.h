// Menus: named styles, menu records with their items, the menu driver for
// horizontal bars and vertical pull-downs, and the light choice list used
// by message boxes and dialogs.
//
// Building a tree (texts, hints, topics and titles are NOT copied: keep them
// alive while the menu exists; the program's message pairs are static):
//
//   menu_std_styles(0);
//   menu_rec* bar  = menu_create(1, 0, lang_text(title), "Main_Menu", "STDHORIZ");
//   menu_rec* sys  = menu_create(4, 2, lang_text(t2), "System ", "STDVERT");
//   menu_add_item(bar, lang_text(txt), nullptr, key::alt_letter('s'), nullptr, sys,
//                 lang_text(hint), "System", MI_SUBMENU);
//   menu_add_item(sys, lang_text(t), nullptr, 'r', key_refresh_menu, nullptr, hint,
//                 "System\\Refresh", MI_REDRAW | 0x0080);
//   menu_add_separator(sys);
//   menu_driver(bar);      // runs until Esc, an ending action, or the exit window
//   menu_free_all();       // every menu with its items, and every style
//
// A mark item (MI_MARK) passes the address of its int16_t variable as the
// `submenu` argument; its mark column shows whether the variable is non-zero.
#pragma once
#include <cstdint>

// ---- menu flags -------------------------------------------------------------
constexpr int MENU_HORIZ = 0x0001;
constexpr int MENU_VERT = 0x0002;
constexpr int MENU_NOFRAME = 0x0004;
constexpr int MENU_TITLE_LEFT = 0x0008;
constexpr int MENU_TITLE_RIGHT = 0x0010;
constexpr int MENU_TITLE_CENTRE = 0x0020;
constexpr int MENU_REDRAW = 0x0100;  // redraw all items after every action

// ---- item flags ---------------------------------------------------------------
constexpr int MI_DISABLED = 0x0001;  // shown dimmed, cannot be chosen, no hot key
constexpr int MI_SEPARATOR = 0x0002;
constexpr int MI_SUBMENU = 0x0008;   // Enter opens `submenu` (when there is no action)
constexpr int MI_END = 0x0010;       // the menu ends after the action
constexpr int MI_HIDDEN = 0x0020;    // an empty line, never current
constexpr int MI_HIDE_MENU = 0x0040; // the menu window is hidden while the action runs
constexpr int MI_REDRAW = 0x0100;    // redraw all items after the action
constexpr int MI_MARK = 0x0200;      // mark column shows *mark != 0

// ---- action and driver results -------------------------------------------------
constexpr int MR_END = 0x0010;     // end this menu
constexpr int MR_KEEP = 0x0080;    // keep it even if the item has MI_END
constexpr int MR_REDRAW = 0x0100;  // redraw all items
constexpr int MR_ERROR = 0x0800;   // menu_driver: damaged menu or layout off the screen

constexpr int16_t MENU_MAGIC = 14142;
constexpr int16_t MENU_ITEM_MAGIC = 102;
constexpr int16_t MENU_STYLE_MAGIC = 1734;

struct menu_rec;
// An item's action gets the menu it was chosen in and returns MR_ bits
// (256 = redraw all items is the usual answer of an action that changed texts).
using menu_action = int (*)(menu_rec* menu);

struct menu_style {
  menu_style* next;
  const char* name;
  int16_t magic;
  int16_t flags;
  int16_t width;  // -1 automatic
  int16_t normal_attr, select_attr, disabled_attr, frame_attr;
};

struct menu_item {
  menu_item* next;
  menu_item* prev;
  menu_action action;
  union {
    menu_rec* submenu;  // MI_SUBMENU items
    int16_t* mark;      // MI_MARK items
  };
  int16_t magic;
  const char* text;
  const char* right_text;  // right-aligned, e.g. a shortcut; may be null
  int16_t hot_key;         // key code, 0 = none (the first letter still works)
  const char* help_topic;
  const char* hint;        // shown on the status line while current
  int16_t number;          // 1-based
  int16_t position;        // horizontal menus: row * 256 + column in the window
  int16_t flags;
};

struct menu_rec {
  menu_rec* next;
  menu_rec* prev;
  menu_rec* parent;  // set while it runs as the submenu of another menu
  menu_item* first_item;
  menu_item* last_item;
  menu_item* cur_item;
  const char* title;
  const char* name;  // the help topic when the current item has none
  struct w_rec* win_rec;
  int16_t magic;
  int16_t flags;
  int16_t row, col;
  int16_t width;
  int16_t cur_no;
  int16_t normal_attr, select_attr, disabled_attr, frame_attr;
  int16_t count;
  int16_t max_text, max_right;
  int16_t has_marks;
  int16_t inner_width;  // window columns - 1
  int16_t window;       // handle while the driver runs, else 0
  int16_t exit_code;
  int16_t last_result;
  int16_t last_key;
};

// The choice list's context object (what the mouse layer reads).
struct simple_entry {
  int16_t row, col;  // in the list's window
  int16_t len;
  int16_t hot;       // first non-blank character, upper-cased
};
struct simple_list {
  int16_t window;
  int16_t count;
  int16_t current;  // 0-based
  int16_t orientation;  // 1 horizontal, 2 vertical
  const char* const* strings;
  simple_entry* entries;
};

extern menu_style menu_styles;   // static head of the style chain ("DEFAULT")
extern menu_rec* menu_registered;  // every menu, newest first
extern menu_rec* active_menu;      // the innermost running menu, or null

// ---- styles ----------------------------------------------------------------------
int menu_style_create(const char* name, int flags, int width, int normal, int selected,
                      int disabled, int frame);
void menu_style_set(menu_style* style, const char* name, int flags, int width, int normal,
                    int selected, int disabled, int frame);
menu_style* menu_style_find(const char* name);  // null, kz_errno 23, when absent
int menu_style_delete(const char* name);        // 0, or -1 (kz_errno 23/24/25)
// Creates (or refreshes) "STDHORIZ" and "STDVERT"; variant 0 from the colour
// variables, an odd variant from fixed colour values. Fatal on failure.
void menu_std_styles(int variant);

// ---- building -----------------------------------------------------------------------
menu_rec* menu_create(int row, int col, const char* title, const char* name,
                      const char* style_name);
menu_rec* menu_create_ex(int row, int col, int width, const char* title, int flags, int normal,
                         int selected, int disabled, int frame, const char* name);
menu_item* menu_add_item(menu_rec* menu, const char* text, const char* right_text, int hot_key,
                         menu_action action, void* submenu, const char* hint,
                         const char* help_topic, int flags);
menu_item* menu_add_plain(menu_rec* menu, const char* text, menu_action action, void* submenu,
                          const char* hint, int flags);
menu_item* menu_add_separator(menu_rec* menu);
menu_item* menu_add_blank(menu_rec* menu);
menu_item* menu_find_item(menu_rec* menu, const char* text);  // null when none
int menu_enable_item(menu_rec* menu, const char* text);   // 0, -1 when not found
int menu_disable_item(menu_rec* menu, const char* text);  // 0, -1 when not found
int menu_delete_item(menu_rec* menu, const char* text);   // 0, -1 when not found
menu_rec* menu_find(const char* title);  // null, kz_errno 2, when none
void menu_delete(menu_rec* menu);
void menu_free_all();  // every menu and every style but the static head

// ---- running --------------------------------------------------------------------------
// 0 when an action ended it, MR_KEEP (128) after Esc, towards the parent, or
// with nothing selectable, MR_ERROR (2048) on a damaged menu or bad layout.
int menu_driver(menu_rec* menu);
int menu_toggle_mark(menu_rec* menu);  // action of mark items; -> 256
// Index of the chosen string (0-based), 0 on Esc, -1 (kz_errno 21) on bad
// arguments; orientation 1 horizontal, 2 vertical. strings ends with null.
int menu_simple(int win, int row, int col, const char* const* strings, int orientation);
// 1 when an enclosing menu_driver takes key k (Esc keys and k are stuffed);
// 0 for a key that was itself handed over.
int menu_pass_key(int k);

// Redraws a menu's window as at its start (clear, frame, items, title); used
// by the refresh key.
void menu_paint(menu_rec* menu);
void menu_highlight(menu_rec* menu, int on);  // the current item
