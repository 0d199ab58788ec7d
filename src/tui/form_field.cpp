// Making fields and forms, showing a field, and freeing them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "tui/core.h"
#include "tui/form_internal.h"
#include "tui/window.h"

// Builds the fields of a form, draws them and gives their memory back. The get_add family and
// get_say fill in different arguments and end in get_create, which copies the variable's value
// into an edit buffer, settles the picture, links the field to its form and draws it at once. The
// editors work on that buffer, and get_show puts it on the screen through field_put. Calls that
// name no form share gets_implicit, made on first need. access_level is compared with a field's
// own level to decide whether it can be seen and edited.
int16_t access_level = 0;
gets_rec* gets_implicit = nullptr;

namespace {
constexpr int NUM_BUFFER = 33;

bool text_field(int flags) { return (flags & GF_TEXT) || !(flags & GF_NUMBER); }

// Wide enough for the longest value with its sign: "-32768" takes 6 characters and "-2147483648"
// takes 11.
int generated_length(int flags) {
  if (flags & GF_INT) return 6;
  if (flags & GF_LONG) return 11;
  return 20;
}

char* copy_text(const char* s) {
  auto* c = static_cast<char*>(kz_alloc(std::strlen(s) + 1, 1));
  if (c) std::strcpy(c, s);
  return c;
}

char* repeated(char c, int n) {
  // The closing zero gets room but is not written, so this depends on kz_alloc handing out zeroed
  // memory.
  auto* s = static_cast<char*>(kz_alloc(size_t(n) + 1, 1));
  if (s) std::memset(s, c, size_t(n));
  return s;
}

// The value as the buffer holds it: as many fraction digits as the
// picture has, right-aligned; all '*' when it is longer than the buffer.
void print_value(get_rec* f) {
  char text[400];
  if (f->flags & GF_INT)
    std::snprintf(text, sizeof text, "%d", int(*static_cast<int16_t*>(f->variable)));
  else if (f->flags & GF_LONG)
    std::snprintf(text, sizeof text, "%ld", long(*static_cast<int32_t*>(f->variable)));
  else
    std::snprintf(text, sizeof text, "%.9lf", *static_cast<double*>(f->variable));
  // Needs pic and buf_size, so make_number sets both before it calls print_value.
  const NumLayout l = num_layout(f);
  std::string s = text;
  size_t point = s.find('.');
  // Extra digits are cut, not rounded: 2.999 with two fraction digits gives 2.99, and with none it
  // gives 2.
  if (point != std::string::npos) s.resize(l.frac > 0 ? point + 1 + size_t(l.frac) : point);
  if (l.frac > 0) {
    if (point == std::string::npos) point = s.size(), s += '.';
    while (int(s.size() - point) - 1 < l.frac) s += '0';
    s[point] = decimal_point;
  }
  std::memset(f->buffer, ' ', size_t(l.len));
  if (int(s.size()) > l.len)
    std::memset(f->buffer, '*', size_t(l.len));
  else
    std::memcpy(f->buffer + l.len - int(s.size()), s.data(), s.size());
}

bool make_text(get_rec* f, const char* picture) {
  const char* text = static_cast<const char*>(f->variable);
  f->buffer = copy_text(text);
  if (!f->buffer) return false;
  // The present length of the variable's text fixes the size of the field, so the variable must
  // come padded to the length that is to be editable.
  f->buf_size = int16_t(std::strlen(text) + 1);
  if (picture && *picture) {
    // Kept by pointer, so the caller's picture must outlive the field; pic_owned marks the
    // generated ones for free_field.
    f->pic = picture;
  } else {
    f->pic = repeated('x', f->buf_size - 1);
    if (!f->pic) return false;
    f->pic_owned = 1;
  }
  int pic_len = int(std::strlen(f->pic)), len = f->buf_size - 1;
  // A 30-character variable with a 12-character picture shows 12 columns; width_req 8 narrows that
  // to 8, while a larger request changes nothing.
  f->width = int16_t(len < pic_len ? len : pic_len);
  if (f->width_req != -1 && f->width_req < f->width) f->width = f->width_req;
  return true;
}

bool make_number(get_rec* f, const char* picture) {
  // A numeric variable always edits as a number: a picture without '#'
  // gives way to the generated one.
  if (picture && std::strchr(picture, '#')) {
    f->pic = picture;
  } else {
    f->pic = repeated('#', generated_length(f->flags));
    if (!f->pic) return false;
    f->pic_owned = 1;
  }
  int pic_len = int(std::strlen(f->pic));
  f->buf_size = int16_t(pic_len >= NUM_BUFFER - 1 ? pic_len + 1 : NUM_BUFFER);
  f->buffer = static_cast<char*>(kz_alloc(size_t(f->buf_size), 1));
  if (!f->buffer) return false;
  print_value(f);
  f->width = 99;
  return true;
}

void free_field(get_rec* f) {
  kz_free(f->buffer);
  if (f->pic_owned) kz_free(const_cast<char*>(f->pic));
  f->magic = 0;
  kz_free(f);
}

void append(gets_rec* form, get_rec* f) {
  if (form->last) form->last->next = f;
  else form->first = f;
  form->last = f;
}

// Numeric buffers get the zeros they show: the blank fraction digits, and
// a blank units position.
void normalize_number(get_rec* f) {
  // With picture "##.##" a blank five-character buffer becomes " 0.00". The buffer itself changes,
  // so the zeros also reach a text variable on saving.
  const NumLayout l = num_layout(f);
  if (!l.valid || f->buffer[0] == '*') return;
  if (l.frac > 0) {
    f->buffer[l.point] = decimal_point;
    for (int i = l.point + 1; i < l.len; ++i)
      if (f->buffer[i] == ' ') f->buffer[i] = '0';
  }
  if (f->buffer[l.point - 1] == ' ') f->buffer[l.point - 1] = '0';
}
}  // namespace

// The level is two decimal digits compared separately, tens for editing and units for seeing. For
// a field of level 21, access_level 20 may edit but not see, and 11 may see but not edit.
bool get_editable(const get_rec* f) { return (f->flags & GF_LEVEL) / 10 <= access_level / 10; }
bool get_visible(const get_rec* f) { return (f->flags & GF_LEVEL) % 10 <= access_level % 10; }

// A field with an open window is drawn there; otherwise it goes to the bare screen, provided no
// window is current. In the remaining case nothing is drawn.
void field_put(const get_rec* f, const char* text, int start, int len) {
  if (f->window > 0 && w_is_open(f->window)) {
    w_write_part(f->window, f->row, f->col, text, start, len, f->cur_attr);
  } else if (current_window <= 0) {
    std::string part(text + start, size_t(len));
    int16_t row = screen_cur_row, col = screen_cur_col;
    w_gotoxy(f->row, f->col);
    w_puts(part.c_str(), f->cur_attr);
    w_gotoxy(row, col);
  }
}

void field_cursor(const get_rec* f, int col) {
  if (f->window > 0 && w_is_open(f->window)) w_gotoxy_win(f->window, f->row, f->col + col);
  else if (current_window <= 0) w_gotoxy(f->row, f->col + col);
}

void get_show(get_rec* f) {
  if (!get_visible(f)) return;
  if (f->numeric_pic) {
    normalize_number(f);
    std::string out(std::strlen(f->pic) + 1, '\0');
    pic_format(f->buffer, f->pic, out.data());
    field_put(f, out.c_str(), 0, int(std::strlen(f->pic)));
    return;
  }
  // Literals of the picture are written into the buffer itself, so they reach the variable on
  // saving: "1234 " under "99/99" becomes "12/4 ".
  int n = std::min(int(std::strlen(f->pic)), f->buf_size - 1);
  for (int i = 0; i < n; ++i)
    if (!std::strchr("9XxAa", f->pic[i])) f->buffer[i] = f->pic[i];
  field_put(f, f->buffer, 0, f->width);
}

int get_create(gets_rec* form, int window, int row, int col, void* variable, const char* picture,
               get_validate_fn validate, const char* hint, const char* help_topic,
               int active_attr, int inactive_attr, int width_req, int flags, get_hook_fn on_enter,
               get_hook_fn on_exit) {
  if (!variable) {
    kz_errno = KZ_BAD_FIELD;
    return -1;
  }
  if (!form) {
    if (!gets_implicit) gets_implicit = gets_new("");
    if (!gets_implicit) return -1;
    form = gets_implicit;
  }
  if (form->magic != GETS_MAGIC) {
    kz_errno = KZ_BAD_FIELD;
    return -1;
  }
  if (window == -1) window = current_window > 0 && w_is_open(current_window) ? current_window : 0;
  auto* f = static_cast<get_rec*>(kz_alloc(1, sizeof(get_rec)));
  if (!f) {
    kz_errno = KZ_NO_MEMORY;
    return -1;
  }
  f->magic = GET_MAGIC;
  f->row = int16_t(row), f->col = int16_t(col);
  f->variable = variable;
  f->picture = picture;
  f->hint = hint;
  f->help_topic = help_topic;
  const bool in_window = window > 0;
  f->active_attr = int16_t(active_attr != -1 ? active_attr
                                             : in_window ? window_table[window].select_attr : 112);
  f->inactive_attr = int16_t(
      inactive_attr != -1 ? inactive_attr : in_window ? window_table[window].item_attr : 7);
  f->width_req = int16_t(width_req);
  // GF_TEXT is added to a field that is text by default, because copy_back tests that bit alone.
  f->flags = int16_t(text_field(flags) ? flags | GF_TEXT : flags);
  f->validate = validate;
  f->on_enter = on_enter, f->on_exit = on_exit;
  f->window = int16_t(window);
  // pic_owned is set once a generated picture exists, so free_field can undo a half-made field
  // without freeing the caller's picture.
  if (!(text_field(flags) ? make_text(f, picture) : make_number(f, picture))) {
    free_field(f);
    kz_errno = KZ_NO_MEMORY;
    return -1;
  }
  // Decided by the picture, not the variable: a text variable with '#' in its picture gets the
  // number editor, yet is saved as text.
  f->numeric_pic = std::strchr(f->pic, '#') ? 1 : 0;
  f->cur_attr = f->inactive_attr;
  append(form, f);
  get_show(f);
  return 0;
}

int get_add_form(gets_rec* form, int window, int row, int col, void* variable,
                 const char* picture, get_validate_fn validate, const char* hint,
                 const char* help_topic, int active_attr, int inactive_attr) {
  return get_create(form, window, row, col, variable, picture, validate, hint, help_topic,
                    active_attr, inactive_attr, -1, GF_TEXT, nullptr, nullptr);
}

int get_add_all(int row, int col, void* variable, const char* picture, get_validate_fn validate,
                const char* hint, const char* help_topic, int active_attr, int inactive_attr,
                int width_req, int flags) {
  return get_create(nullptr, -1, row, col, variable, picture, validate, hint, help_topic,
                    active_attr, inactive_attr, width_req, flags, nullptr, nullptr);
}

int get_add_full(int row, int col, void* variable, const char* picture, get_validate_fn validate,
                 const char* hint, const char* help_topic, int active_attr, int inactive_attr) {
  return get_add_all(row, col, variable, picture, validate, hint, help_topic, active_attr,
                     inactive_attr, -1, GF_TEXT);
}

int get_add_ex(int row, int col, void* variable, const char* picture, int width_req, int flags) {
  return get_add_all(row, col, variable, picture, nullptr, nullptr, nullptr, -1, -1, width_req,
                     flags);
}

int get_add(int row, int col, void* variable, const char* picture) {
  return get_add_ex(row, col, variable, picture, -1, GF_TEXT);
}

int get_add_here(void* variable, const char* picture) {
  if (current_window > 0 && w_is_open(current_window))
    return get_add(window_table[current_window].cur_row, window_table[current_window].cur_col,
                   variable, picture);
  return get_add(screen_cur_row, screen_cur_col, variable, picture);
}

int get_say(int row, int col, const char* label, void* variable, const char* picture) {
  w_text_at(row, col, label);
  // The field starts right behind the label: a 6-character label at column 10 puts it at column
  // 16.
  return get_add(row, col + int(std::strlen(label)), variable, picture);
}

gets_rec* gets_new(const char* name) {
  auto* form = static_cast<gets_rec*>(kz_alloc(1, sizeof(gets_rec)));
  if (!form) {
    kz_errno = KZ_NO_MEMORY;
    return nullptr;
  }
  if (name) std::snprintf(form->name, sizeof form->name, "%s", name);
  form->magic = GETS_MAGIC;
  return form;
}

// Empties the form but keeps its record and magic, so it can take new fields, or the caller can
// free it as gets_read_current does.
void gets_free(gets_rec* form) {
  if (!form || form->magic != GETS_MAGIC) return;
  for (get_rec* f = form->first; f;) {
    get_rec* next = f->next;
    free_field(f);
    f = next;
  }
  form->first = form->last = form->current = form->start = nullptr;
}
