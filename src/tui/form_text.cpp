// The text editor of a field: left to right over the editable positions of
// its picture, with insert and overwrite.
#include <algorithm>
#include <cstring>

#include "platform/keycodes.h"
#include "tui/core.h"
#include "tui/form_internal.h"
#include "tui/window.h"

// Edits a text field in its buffer, where index i of the buffer belongs to index i of the picture.
// get_edit_text turns keys into TextEdit's moves and changes, stepping over the picture's
// literals, and shows the result before it waits again; an ending key goes back to the caller.
// insert_mode lives outside the editor, so Ins carries from one field to the next until gets_read
// resets it.
int16_t insert_mode = 0;

namespace {
// strchr also finds the closing zero, so '\0' must be ruled out.
bool editable_pos(char p) { return std::strchr("9XxAa", p) != nullptr && p != '\0'; }

bool latin(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool cyrillic(int c) { return is_cyr_letter(c) || c == 240 || c == 241; }

// The character as the picture position takes it, or -1 when refused.
int fit(char p, int c) {
  switch (p) {
    case '9': return c >= '0' && c <= '9' ? c : -1;
    case 'X': return c == 241 ? 240 : kz_toupper(c);
    case 'x': return c;
    case 'A': return latin(c) ? kz_toupper(c) : -1;
    case 'a': return latin(c) ? c : -1;
    default: return -1;
  }
}

struct TextEdit {
  get_rec* f;
  int limit;  // positions inside both buffer and picture
  int first = -1, last = -1;
  int pos = 0, view = 0;

  int prev(int i) const {
    for (--i; i >= first; --i)
      if (editable_pos(f->pic[i])) return i;
    return -1;
  }
  int next(int i) const {
    for (++i; i <= last; ++i)
      if (editable_pos(f->pic[i])) return i;
    return -1;
  }
  // One past the run of equal picture characters that starts at `at`.
  int run_end(int at) const {
    int e = at;
    while (e < limit && f->pic[e] == f->pic[at]) ++e;
    return e;
  }
  // Shifts inside one run of equal picture characters: in "99/99" deleting at 0 turns "12/34" into
  // "2 /34".
  void del(int at) {
    int e = run_end(at);
    for (int j = at; j + 1 < e; ++j) f->buffer[j] = f->buffer[j + 1];
    f->buffer[e - 1] = ' ';
  }
  // The last character of the run is lost: inserting 9 at the start of "12/34" under "99/99" gives
  // "91/34".
  void insert_gap(int at) {
    for (int j = run_end(at) - 1; j > at; --j) f->buffer[j] = f->buffer[j - 1];
  }
  void clear() {
    for (int i = 0; i < f->buf_size - 1; ++i) f->buffer[i] = ' ';
  }
  void show() {
    if (pos < view) view = pos;
    // With width 10, a cursor moving on to 12 sets the view to 3, which puts it in the last
    // column.
    if (f->width > 0 && pos >= view + f->width) view = pos - f->width + 1;
    // get_show draws from the start of the text, so a scrolled view has to be drawn over it
    // afterwards.
    get_show(f);
    if (view > 0) field_put(f, f->buffer, view, f->width);
    field_cursor(f, pos - view);
  }
};
}  // namespace

int get_edit_text(get_rec* f, int start_pos) {
  TextEdit e{f, std::min(int(std::strlen(f->pic)), f->buf_size - 1)};
  for (int i = 0; i < e.limit; ++i)
    if (editable_pos(f->pic[i])) {
      if (e.first < 0) e.first = i;
      e.last = i;
    }
  const bool editable = get_editable(f) && e.first >= 0;
  e.pos = editable ? e.first : 0;
  if (editable && start_pos >= e.first && start_pos <= e.last && editable_pos(f->pic[start_pos]))
    e.pos = start_pos;
  // typed_last keeps further typing from overwriting a just filled last position; moving left or
  // deleting lifts it.
  bool typed_last = false, first_key = true;
  for (;;) {
    e.show();
    int k = field_key();
    if (is_ending_key(k)) {
      if (e.view) field_put(f, f->buffer, 0, f->width);
      return k;
    }
    bool was_first = first_key;
    first_key = false;
    if (k == key::ins) {
      insert_mode = int16_t(!insert_mode);
      continue;
    }
    if (!editable) {
      field_refuse();
      continue;
    }
    if (k == key::left || k == key::right) {
      int to = k == key::left ? e.prev(e.pos) : e.next(e.pos);
      if (to < 0) field_refuse();
      else e.pos = to, typed_last = false;
    } else if (k == key::bksp) {
      if (e.pos == e.first) {
        field_refuse();
      } else if (e.pos == e.last && f->buffer[e.pos] != ' ') {
        // A filled last position is blanked where the cursor stands, since typing there did not
        // move it on.
        f->buffer[e.pos] = ' ';
        typed_last = false;
      } else {
        e.pos = e.prev(e.pos);
        e.del(e.pos);
        typed_last = false;
      }
    } else if (k == key::del) {
      e.del(e.pos);
      typed_last = false;
    } else if ((k >= 32 && k <= 127) || cyrillic(k)) {
      int c = fit(f->pic[e.pos], k);
      if (c < 0 || typed_last) {
        field_refuse();
        continue;
      }
      // Reached once a character fits, so a refused first key leaves the old text, and also uses
      // up the chance to clear it.
      if (was_first && (f->flags & GF_CLEAR) && !txt_is_blank(f->buffer)) e.clear();
      if (insert_mode) e.insert_gap(e.pos);
      f->buffer[e.pos] = char(c);
      if (e.pos == e.last) {
        typed_last = true;
        if (f->flags & GF_AUTO_EXIT) {
          e.show();
          return key::enter;
        }
      } else {
        e.pos = e.next(e.pos);
      }
    } else {
      field_refuse();
    }
  }
}
