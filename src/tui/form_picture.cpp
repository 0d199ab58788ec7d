// Numeric pictures: laying a number text into a picture, and where the
// integer and fraction parts of a numeric field sit.
#include <cstring>
#include <string>

#include "tui/form_internal.h"

// Matches number texts to numeric pictures. pic_format fills a copy of the picture from the point
// outwards, integer digits leftwards and fraction digits rightwards, while num_layout measures the
// picture against the edit buffer for the editors. Both take their positions from pic_digit_pos,
// pic_fill_reserved and decimal_point, so a change to one of these affects display and editing
// together.
char currency_char = '$';
char decimal_point = '.';

bool pic_digit_pos(char c) { return c == '#' || c == '-' || c == '*' || c == currency_char; }

int pic_fill_reserved(const char* picture) {
  char c = picture[0];
  return c != '\0' && c != '#' && c != '-' && c != decimal_point ? 1 : 0;
}

namespace {
int point_index(const char* picture) {
  const char* p = std::strchr(picture, decimal_point);
  return p ? int(p - picture) : int(std::strlen(picture));
}

// The integer and fraction texts of a number text, blanks around removed.
void split_number(const char* number, std::string& integer, std::string& fraction) {
  std::string s = number ? number : "";
  size_t point = s.find(decimal_point);
  integer = s.substr(0, point);
  fraction = point == std::string::npos ? "" : s.substr(point + 1);
  size_t a = integer.find_first_not_of(' ');
  integer = a == std::string::npos ? "" : integer.substr(a, integer.find_last_not_of(' ') - a + 1);
}
}  // namespace

int pic_format(const char* number, const char* picture, char* out) {
  const int n = int(std::strlen(picture));
  std::memcpy(out, picture, size_t(n) + 1);
  const int dp = point_index(picture);
  const int lo = dp > 0 ? pic_fill_reserved(picture) : 0;
  const char fill = lo ? picture[0] : ' ';
  // "$####" with 12 gives "  $12", the fill character standing once before the number; the doubled
  // "$$###" repeats it and gives "$$$12".
  const bool repeat = lo && n >= 2 && picture[0] == picture[1];
  std::string integer, fraction;
  split_number(number, integer, fraction);

  int positions = 0;
  for (int i = lo; i < dp; ++i) positions += pic_digit_pos(picture[i]);
  int used = 1;
  // A text too long for the positions, or one already holding '*', turns the integer positions
  // into '*' while other literals stay.
  if (int(integer.size()) > positions || integer.find('*') != std::string::npos) {
    for (int i = lo; i < dp; ++i)
      if (pic_digit_pos(picture[i])) out[i] = '*';
    if (lo) out[0] = fill;
  } else {
    int k = int(integer.size()) - 1, i = dp - 1, placed = 0;
    while (i >= lo && k >= 0) {
      char c = integer[size_t(k)];
      if (pic_digit_pos(picture[i])) {
        out[i--] = c, --k, ++placed;
      } else if (c == '-' || c == '+') {  // a sign meets a literal: the number ends there
        out[i--] = c, k = -1;
      } else {
        --i;  // the literal stays: more digits follow on its left
      }
    }
    used = placed == positions;
    if (i >= 0) out[i--] = fill;
    for (; i >= 0; --i) out[i] = repeat ? fill : ' ';
  }
  size_t f = 0;
  for (int i = dp + 1; i < n; ++i) {
    if (!pic_digit_pos(picture[i])) continue;
    char c = f < fraction.size() ? fraction[f] : '0';
    // Missing or blank digits show as 0, and surplus ones are dropped without rounding.
    out[i] = c == ' ' ? '0' : c;
    ++f;
  }
  return used;
}

int pic_frac_col(const char* picture, int dp, int k) {
  int n = int(std::strlen(picture));
  for (int i = dp + 1; i < n; ++i)
    if (pic_digit_pos(picture[i]) && k-- == 0) return i;
  return n - 1;
}

NumLayout num_layout(const get_rec* f) {
  NumLayout l{};
  const char* pic = f->pic;
  const int n = int(std::strlen(pic));
  l.len = f->buf_size - 1;
  l.dp = point_index(pic);
  const int lo = l.dp > 0 ? pic_fill_reserved(pic) : 0;
  l.units = -1;
  for (int i = lo; i < l.dp; ++i)
    if (pic_digit_pos(pic[i])) ++l.room, l.units = i;
  for (int i = l.dp + 1; i < n; ++i) l.frac += pic_digit_pos(pic[i]);
  l.sign = std::strchr(pic, '-') != nullptr;
  // For "#,###.##" in a 32-character text, two fraction digits put the point at index 29, leaving
  // 0 to 28 for the integer part; room is 4.
  l.point = l.frac > 0 ? l.len - 1 - l.frac : l.len;
  // A text variable may be shorter than its picture, so room is cut to what the buffer holds;
  // push_digit relies on this to stay inside it.
  if (l.room > l.point) l.room = l.point;
  l.valid = l.point >= 1 && l.units >= 0;
  return l;
}
