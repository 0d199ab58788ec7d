// Shared by the field, editor and reader files of the form module.
#pragma once
#include "tui/form.h"

// A digit position of a numeric picture ('#', '-', currency_char, '*').
bool pic_digit_pos(char c);
// 1 when the picture's first character is a fill character (not '#' or
// '-'); that position never takes a digit.
int pic_fill_reserved(const char* picture);

// Where the parts of a numeric field live: in the picture (decimal point,
// units digit, fraction digits) and in the edit buffer, whose text keeps the
// integer part right-aligned before the point and `frac` digits after it.
struct NumLayout {
  int len;    // buffer text length
  int frac;   // fraction digit positions of the picture
  int point;  // buffer index of the point (len when there is no fraction)
  int room;   // integer digit positions of the picture
  int dp;     // picture index of the decimal point (picture length when none)
  int units;  // picture index of the units digit, -1 when there is none
  bool sign;  // the picture has a '-' position
  bool valid;
};
NumLayout num_layout(const get_rec* field);
int pic_frac_col(const char* picture, int dp, int k);  // picture index of fraction digit k

// Writes text[start .. start + len) at the field's place in cur_attr.
void field_put(const get_rec* field, const char* text, int start, int len);
// The hardware cursor to picture column `col` of the field.
void field_cursor(const get_rec* field, int col);
bool is_ending_key(int k);  // Up, Down, PgUp, PgDn, Esc, Ctrl+Enter, Enter

// A refused key beeps, but not while more input already waits: a burst of
// keys (a paste) beeps once, when it is over, instead of once per key.
void field_refuse();
// The next key for an editor; a beep owed by the burst before sounds first
// when no key waits.
int field_key();
// Sounds a beep the form still owes (the form ends).
void field_settle();
