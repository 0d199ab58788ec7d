// Reading a form: the walk over its fields, one field's edit, and the copy
// of the edits back into the variables.
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/keycodes.h"
#include "tui/core.h"
#include "tui/form_internal.h"
#include "tui/keys.h"
#include "tui/mouse.h"
#include "tui/msgbox.h"
#include "tui/window.h"

// Runs a form from its first key to the saved values. gets_read checks and links the fields, then
// calls get_read for the current one and lets the returned key choose the next, until Esc,
// Ctrl+Enter or Enter on the last field ends the loop. Edits stay in the buffers until then, and
// copy_back fills the variables unless Esc was the key. gets_read_current does the same for the
// implicit form and then discards it. Refused keys share beep_owed, which is settled at the latest
// when the form ends.
const key_name gets_keys[] = {{27, "ESC"},  {10, "Ctrl+ENTER"}, {328, "Up"},
                              {336, "Down"}, {13, "Enter"},     {0, nullptr}};

const char* gets_hint() {
  return lang_text(
      "ESC-Not Save;Ctrl+ENTER-Save Edits;Down/Enter-Next;Up-Prev\0"
      "ESC-отменить;Ctrl+ENTER-сохранить;Down/Enter-след.;Up-Пред."_cp);
}

namespace {
bool beep_owed = false;
}  // namespace

void field_refuse() {
  beep_owed = true;
  if (!key_ready()) field_settle();
}

void field_settle() {
  if (beep_owed) vio_beep();
  beep_owed = false;
}

int field_key() {
  if (beep_owed && !key_ready()) field_settle();
  return key_get();
}

namespace {
void copy_back(get_rec* f) {
  if (f->flags & GF_TEXT) {
    // Fits because the buffer was made with the length of the variable's text and the editors do
    // not lengthen it.
    std::strcpy(static_cast<char*>(f->variable), f->buffer);
    return;
  }
  // An untouched number keeps its exact value (the buffer holds only the
  // fraction digits the picture shows); a buffer that does not scan (a lone
  // sign) leaves the variable as it was.
  if (!f->edited) return;
  if (f->flags & GF_DOUBLE) {
    double v;
    if (std::sscanf(f->buffer, "%lf", &v) == 1) *static_cast<double*>(f->variable) = v;
    return;
  }
  long v;
  if (std::sscanf(f->buffer, "%ld", &v) != 1) return;
  if (f->flags & GF_INT) {
    // Values out of range stop at the limit: 40000 in a GF_INT field is stored as 32767.
    if (v > SHRT_MAX) v = SHRT_MAX;
    if (v < SHRT_MIN) v = SHRT_MIN;
    *static_cast<int16_t*>(f->variable) = int16_t(v);
  } else {
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    *static_cast<int32_t*>(f->variable) = int32_t(v);
  }
}

// Runs before gets_read changes anything, so a failed check leaves nothing to undo.
bool form_sound(gets_rec* form) {
  if (!form || form->magic != GETS_MAGIC) {
    kz_errno = 36;
    return false;
  }
  if (!form->first) {
    kz_errno = 37;
    return false;
  }
  for (get_rec* f = form->first; f; f = f->next)
    if (f->magic != GET_MAGIC) {
      kz_errno = 34;
      return false;
    }
  return true;
}

void link_fields(gets_rec* form) {
  get_rec* prev = nullptr;
  for (get_rec* f = form->first; f; f = f->next) {
    // append keeps next alone, so the way back is rebuilt at the start of a read and covers fields
    // added since.
    f->prev_field = prev;
    f->next_field = f->next;
    prev = f;
  }
}

get_rec* next_window_field(get_rec* f) {
  for (get_rec* g = f->next_field; g; g = g->next_field)
    if (g->window != f->window) return g;
  return nullptr;
}

// The first field of the group of fields, in the window before f's, that
// ends right before f's group.
get_rec* prev_window_group(get_rec* f) {
  // From the second of two fields in window B, behind two in window A, this lands on the first of
  // A's.
  get_rec* g = f->prev_field;
  while (g && g->window == f->window) g = g->prev_field;
  if (!g) return nullptr;
  while (g->prev_field && g->prev_field->window == g->window) g = g->prev_field;
  return g;
}

void show_hint(const get_rec* f, ctx_rec* ctx) {
  if (st_get_window() <= 0) return;
  if (ctx) ctx->value = f->hint ? 0 : 1;
  st_say(f->hint ? f->hint : ctx ? ctx->hint : gets_hint(), -1);
}
}  // namespace

int get_read(gets_rec* form, get_rec* f) {
  // A field that can be seen but not edited is still entered; its editor refuses changes.
  if (!get_editable(f) && !get_visible(f)) {
    kz_errno = 7;
    return 0;
  }
  if (f->on_enter) f->on_enter(form);
  const bool own_window = f->window > 0 && w_is_open(f->window);
  int16_t flags = own_window ? window_table[f->window].flags : 0;
  if (own_window) window_table[f->window].flags |= W_CURSOR;
  f->cur_attr = f->active_attr;
  get_show(f);
  int k;
  if (f->numeric_pic) {
    do k = get_edit_number(f);
    while (k != key::ctrl_enter && k != key::esc && f->validate &&
           f->validate(f->buffer, form) != 0);
  } else {
    int start = -1;
    for (;;) {
      k = get_edit_text(f, start);
      if (k == key::ctrl_enter || k == key::esc || !f->validate) break;
      // The validator answers 0 to accept, or a position counted from 1: 3 puts the cursor on
      // index 2. Esc and Ctrl+Enter leave without asking it.
      int n = f->validate(f->buffer, form);
      if (n == 0) break;
      start = n - 1;
    }
  }
  if (own_window && w_is_open(f->window)) {
    // Just the W_CURSOR bit returns to its old state, so other flag changes made during the edit
    // survive.
    window_table[f->window].flags = int16_t((window_table[f->window].flags & ~W_CURSOR) |
                                            (flags & W_CURSOR));
    w_sync(f->window);
  }
  f->cur_attr = f->inactive_attr;
  if (f->on_exit) f->on_exit(form);
  get_show(f);
  return k;
}

int gets_read(gets_rec* form) {
  if (!form_sound(form)) return -1;
  link_fields(form);
  mouse_ctx_hooks[CTX_GETS] = gets_mouse_answer;
  form->current = form->start ? form->start : form->first;
  ctx_push(CTX_GETS, form, form->first->window, 1, gets_keys, gets_hint());
  ctx_rec* ctx = ctx_top && ctx_top->object == form ? ctx_top : nullptr;
  insert_mode = 0;
  const int16_t start_window = current_window;
  const char* const keyword = help_keyword;
  bool forward = true;
  int key = 0;
  while (get_rec* f = form->current) {
    if (f->window > 0 && w_is_open(f->window) && f->window != current_window) w_select(f->window);
    show_hint(f, ctx);
    if (f->help_topic) help_keyword = f->help_topic;
    // 0 marks a field neither seen nor edited, which is passed over with Up when moving back and
    // Enter otherwise. On the first field it is Enter in both cases, since Up would stay there and
    // loop for good.
    key = get_read(form, f);
    help_keyword = keyword;
    if (f->hint && st_get_window() > 0) st_say("", -1);
    // An unreadable field is passed in the direction of the last move.
    if (key == 0) key = forward || !f->prev_field ? key::enter : key::up;
    form->last_key = int16_t(key);
    if (key == key::esc || key == key::ctrl_enter) {
      form->current = nullptr;
    } else if (key == key::up) {
      if (f->prev_field) form->current = f->prev_field, forward = false;
    } else if (key == key::enter) {
      form->current = f->next_field, forward = true;
    } else if (key == key::down) {
      // Unlike Enter, Down on the last field stays in the form.
      if (f->next_field) form->current = f->next_field;
      forward = true;
    } else if (key == key::pgdn) {
      if (get_rec* g = next_window_field(f)) form->current = g, forward = true;
      else field_refuse();
    } else if (key == key::pgup) {
      if (get_rec* g = prev_window_group(f)) form->current = g, forward = false;
      else field_refuse();
    }
  }
  field_settle();
  ++form->reads;
  if (key != key::esc)
    for (get_rec* f = form->first; f; f = f->next) copy_back(f);
  if (start_window > 0 && w_is_open(start_window) && start_window != current_window)
    w_select(start_window);
  if (ctx) ctx_pop();
  return key;
}

int gets_read_current() {
  if (!gets_implicit) {
    kz_errno = 35;
    return -1;
  }
  int key = gets_read(gets_implicit);
  // gets_free leaves the record itself, so that is released separately; clearing the pointer lets
  // the next get_add start a new form.
  gets_free(gets_implicit);
  kz_free(gets_implicit);
  gets_implicit = nullptr;
  return key;
}
