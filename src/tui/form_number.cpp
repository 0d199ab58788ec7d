// The numeric editor, which works like a calculator: digits enter at the
// units position and push the integer part to the left; the fraction has an
// editor of its own.
#include <cstring>
#include <string>

#include "platform/keycodes.h"
#include "tui/core.h"
#include "tui/form_internal.h"
#include "tui/window.h"

namespace {
// Edits a numeric field in place, the buffer holding the value throughout. get_edit_number takes
// the keys of the integer part, changes the buffer through NumberEdit and shows it again; the
// decimal point or Del hands over to get_edit_fraction, and the same two keys come back. An ending
// key pressed in either editor is returned to get_read, which does the validation. The layout is
// worked out once per call, so picture and buffer size must stay fixed meanwhile.
struct NumberEdit {
  get_rec* f;
  NumLayout l;

  std::string integer() const {
    std::string s(f->buffer, size_t(l.point));
    size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a);
  }
  void set_integer(const std::string& s) {
    std::memset(f->buffer, ' ', size_t(l.point));
    std::memcpy(f->buffer + l.point - int(s.size()), s.data(), s.size());
  }
  char* fraction() const { return f->buffer + l.point + 1; }
  void clear_fraction() {
    if (l.frac > 0) std::memset(fraction(), '0', size_t(l.frac));
  }
  void clear() {
    set_integer("");
    clear_fraction();
  }
  bool overflowed() const { return f->buffer[0] == '*'; }
  // The digits of the integer part (after a sign) are none or "0".
  static bool zero(const std::string& s) {
    size_t a = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    return s.find_first_not_of('0', a) == std::string::npos;
  }
  // A lone zero is replaced, so "0" then 5 gives "5" and "-0" gives "-5". Otherwise the digit is
  // appended while there is room, a sign counting as a position. When full, a leading zero makes
  // way: in three positions "012" then 5 gives "125".
  bool push_digit(char d) {
    std::string s = integer();
    size_t a = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (s.size() == a + 1 && s[a] == '0') {
      s[a] = d;
    } else if (int(s.size()) < l.room) {
      s += d;
    } else if (a == 0 && !s.empty() && s[0] == '0') {
      s = s.substr(1) + d;
    } else {
      return false;
    }
    set_integer(s);
    return true;
  }
  void drop_units() {
    std::string s = integer();
    if (!s.empty()) s.pop_back();
    set_integer(s);
  }
  // Shows the field; 1 when every integer position is in use.
  int show(int col) {
    get_show(f);
    field_cursor(f, col);
    std::string out(std::strlen(f->pic) + 1, '\0');
    return pic_format(f->buffer, f->pic, out.data());
  }
};

bool is_digit(int k) { return k >= '0' && k <= '9'; }
}  // namespace

bool is_ending_key(int k) {
  return k == key::up || k == key::down || k == key::pgup || k == key::pgdn || k == key::esc ||
         k == key::ctrl_enter || k == key::enter;
}

int get_edit_fraction(get_rec* f) {
  const NumLayout l = num_layout(f);
  if (l.frac <= 0) return key::enter;
  char* d = f->buffer + l.point + 1;
  int p = 0;
  // Starts behind the last nonzero digit: "50" begins at index 1, "00" at 0, and a full "25" is
  // held at the last digit, 1.
  for (int i = 0; i < l.frac; ++i)
    if (d[i] != '0' && d[i] != ' ') p = i + 1;
  if (p > l.frac - 1) p = l.frac - 1;
  for (;;) {
    get_show(f);
    field_cursor(f, pic_frac_col(f->pic, l.dp, p));
    int k = field_key();
    if (is_ending_key(k) || k == key::del || k == decimal_point) return k;
    f->edited = 1;
    if (k == key::bksp) {
      // The last digit, once typed, is taken back where it stands.
      if (p == l.frac - 1 && d[p] != '0') d[p] = '0';
      else if (p > 0) d[--p] = '0';
      else field_refuse();
    } else if (is_digit(k)) {
      // Typing 4, 7, 9 into two places gives "47" and refuses the 9: the last place takes a digit
      // while it holds 0.
      if (p < l.frac - 1) {
        d[p++] = char(k);
      } else if (d[p] == '0') {
        d[p] = char(k);
        if (f->flags & GF_AUTO_EXIT) {
          get_show(f);
          return key::enter;
        }
      } else {
        field_refuse();
      }
    } else {
      field_refuse();
    }
  }
}

int get_edit_number(get_rec* f) {
  NumberEdit e{f, num_layout(f)};
  const bool editable = get_editable(f) && e.l.valid;
  bool first_key = true;
  for (;;) {
    e.show(e.l.units);
    int k = field_key();
    if (is_ending_key(k)) return k;
    if (!editable) {
      field_refuse();
      continue;
    }
    const bool was_first = first_key;
    first_key = false;
    // Clearing is a chance for the first key alone; even a refused key uses it up, and later
    // digits then join the old value.
    const bool clears = was_first && (f->flags & GF_CLEAR);
    f->edited = 1;
    bool changed = true;
    if (is_digit(k)) {
      if (clears || e.overflowed()) e.clear();
      if (!(clears && k == '0') && !e.push_digit(char(k))) field_refuse(), changed = false;
    } else if (k == '+' || k == '-') {
      if (!e.l.sign) {
        field_refuse();
        continue;
      }
      if (clears || e.overflowed()) e.clear();
      std::string s = e.integer();
      // A sign is taken while the integer part is empty or zero, and replaces it: "0" becomes "-",
      // then 5 makes "-5".
      if (NumberEdit::zero(s)) e.set_integer(std::string(1, char(k)));
      else field_refuse(), changed = false;
    } else if (k == key::bksp) {
      if (e.overflowed()) e.clear();
      e.drop_units();
    } else if (k == decimal_point || k == key::del) {
      if (e.l.frac <= 0) {
        field_refuse();
        continue;
      }
      if (e.overflowed()) e.clear();
      // The integer part stays: a point as the first key retypes the fraction alone.
      if (clears) e.clear_fraction();
      int r = get_edit_fraction(f);
      if (r != decimal_point && r != key::del) return r;
    } else {
      field_refuse();
      continue;
    }
    // Tested after a change, so a field already full on entry is not left at once.
    if (changed && e.show(e.l.units) && (f->flags & GF_AUTO_EXIT) && e.l.frac == 0)
      return key::enter;
  }
}
