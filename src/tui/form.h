// Edit forms: fields placed on windows for program variables (a text
// buffer, an int16_t, an int32_t or a double), each with a picture that says
// which characters may go where, and the reader that moves between the
// fields of a form and copies the edits back unless the user pressed Esc.
//
//   w_open_ex(...); w_show(win);
//   get_add_ex(2, 20, &value, "-#####.#####", 15, GF_DOUBLE | GF_CLEAR);
//   get_say(3, 1, "Name: ", name_buffer, "XXXXXXXX");  // text: blank-padded buffer
//   int key = gets_read_current();   // Esc, Ctrl+Enter (10), Enter, ...
//
// A text field edits exactly as many characters as its variable's text has
// when the field is made, so the copy back never writes past that text.
// A numeric field is copied back only when it was edited, so an untouched
// value keeps the digits its picture does not show. With GF_CLEAR the field
// is cleared when the first key of its edit is a character. The variables
// must stay valid until the form has been read.
//
// Pictures. Text: '9' a digit, 'X' any character upper-cased, 'x' any
// character, 'A' a Latin letter upper-cased, 'a' a Latin letter; other
// characters are literals shown in place. 'x' and 'X' positions also take the
// Cyrillic letters of code page 866 ('X' upper-cases them); '9', 'A' and 'a'
// do not. Numeric (contains '#'): '#' a digit, '-' a digit or the sign,
// currency_char and '*' digits that also act as fill characters,
// decimal_point the start of the fraction; other characters are literals.
#pragma once
#include <cstdint>

#include "tui/keys.h"

constexpr int16_t GET_MAGIC = 4321;
constexpr int16_t GETS_MAGIC = 10201;

// Field flags.
constexpr int GF_LEVEL = 0x007F;      // access level: tens edit, units visibility
constexpr int GF_CLEAR = 0x0080;      // the first typed character clears the field
constexpr int GF_AUTO_EXIT = 0x0100;  // leave with Enter once the last position is typed
constexpr int GF_TEXT = 0x0800;       // char buffer
constexpr int GF_INT = 0x1000;        // int16_t
constexpr int GF_LONG = 0x2000;       // int32_t
constexpr int GF_DOUBLE = 0x4000;     // double
constexpr int GF_NUMBER = GF_INT | GF_LONG | GF_DOUBLE;

struct gets_rec;
// 0 accepts the edit; n > 0 resumes editing at the 1-based position n.
using get_validate_fn = int (*)(char* buffer, gets_rec* form);
using get_hook_fn = void (*)(gets_rec* form);

struct get_rec {
  get_rec* next;                     // creation order
  get_rec* prev_field, *next_field;  // navigation, set by gets_read
  int16_t magic;
  int16_t row, col;
  void* variable;
  const char* picture;  // the caller's, or null
  const char* hint;
  const char* help_topic;
  int16_t active_attr, inactive_attr;
  int16_t width_req;
  int16_t flags;
  get_validate_fn validate;
  get_hook_fn on_enter, on_exit;
  const char* pic;   // picture in use: the caller's or a generated one
  int16_t pic_owned;  // 1 when pic was generated (freed with the field)
  char* buffer;   // edit text
  int16_t buf_size;  // bytes of buffer, terminator included
  int16_t cur_attr;
  int16_t numeric_pic;
  int16_t width;
  int16_t window;
  int16_t edited;  // 1 once an editor changed the buffer
};

struct gets_rec {
  get_rec* first;
  get_rec* last;
  get_rec* current;
  get_rec* start;  // null = the first field
  char name[32];
  int16_t magic;
  int16_t reads;
  int16_t last_key;
};

extern int16_t access_level;   // 0: fields of level 0 are editable and visible
extern int16_t insert_mode;    // text editor; off at the start of every form
extern char currency_char;     // '$'
extern char decimal_point;     // '.'
extern gets_rec* gets_implicit;  // the form of the short creation calls, or null

// ---- fields ----------------------------------------------------------------------
// form null = the implicit form; window -1 = the current window; attributes
// -1 = the window's select and item attributes. 0, or -1 (kz_errno 34 null
// variable or damaged form, 1 no memory).
int get_create(gets_rec* form, int window, int row, int col, void* variable, const char* picture,
               get_validate_fn validate, const char* hint, const char* help_topic,
               int active_attr, int inactive_attr, int width_req, int flags, get_hook_fn on_enter,
               get_hook_fn on_exit);
int get_say(int row, int col, const char* label, void* variable, const char* picture);
int get_add(int row, int col, void* variable, const char* picture);
int get_add_ex(int row, int col, void* variable, const char* picture, int width_req, int flags);
int get_add_here(void* variable, const char* picture);
int get_add_full(int row, int col, void* variable, const char* picture, get_validate_fn validate,
                 const char* hint, const char* help_topic, int active_attr, int inactive_attr);
int get_add_all(int row, int col, void* variable, const char* picture, get_validate_fn validate,
                const char* hint, const char* help_topic, int active_attr, int inactive_attr,
                int width_req, int flags);
int get_add_form(gets_rec* form, int window, int row, int col, void* variable,
                 const char* picture, get_validate_fn validate, const char* hint,
                 const char* help_topic, int active_attr, int inactive_attr);
void get_show(get_rec* field);  // in cur_attr

// ---- forms -----------------------------------------------------------------------
gets_rec* gets_new(const char* name);  // null (kz_errno 1) without memory
// -> the last key, or -1 (kz_errno 36 bad form, 37 no fields, 34 damaged field).
int gets_read(gets_rec* form);
// gets_read on the implicit form, then frees it; -1 (kz_errno 35) without one.
int gets_read_current();
int get_read(gets_rec* form, get_rec* field);  // -> the key that ended the field
void gets_free(gets_rec* form);  // frees the fields; the form itself stays (empty)

// The status-line hint of a form and its clickable key names.
const char* gets_hint();
extern const key_name gets_keys[];

// The mouse layer's answer for a click while a form is read (gets_read
// installs it for its context type).
struct MouseAnswer;
MouseAnswer gets_mouse_answer(const ctx_rec* ctx, int row, int col);

// ---- pictures and editors ---------------------------------------------------------
// Lays the number text into the numeric picture; `out` gets as many
// characters as the picture has. Returns 1 when every integer position of
// the picture is used (or the number does not fit), else 0.
int pic_format(const char* number, const char* picture, char* out);
int get_edit_text(get_rec* field, int start_pos);  // -> the ending key
int get_edit_number(get_rec* field);               // -> the ending key
int get_edit_fraction(get_rec* field);             // -> the ending key
bool get_editable(const get_rec* field);
bool get_visible(const get_rec* field);
