// The resonance report of a Harmonics run: every peak of |X| per curve set
// and coordinate, refined, with its half-power bandwidth, its Q and the
// nearest eigen frequency, and a note when the range holds no eigen
// frequency at all.
#pragma once
#include <cstdio>

struct menu_rec;

struct ResonanceRow {
  int set, coord, peak;  // from 0; peak -1: this coordinate has none
  double omega, amplitude, low, high, bandwidth, q;  // see ResonancePeak
  double eigen, distance;  // nearest eigen frequency (NaN: none), (omega - eigen) / eigen
};

struct ResonanceTable {
  static constexpr int MAX_ROWS = 5 * 3 * 16;
  ResonanceRow rows[MAX_ROWS];
  int count = 0;
  bool none_in_range = false;  // no eigen frequency of any set lies in the range
  double eigen[3];             // the first set's eigen frequencies (> 0), for the note
  int eigen_count = 0;
};

// From the Harmonics results (more than one point): fetches the matrices of
// every completed set; false when there are no such results.
bool resonance_table(ResonanceTable& t);

// The one-line note "none of the eigen frequencies ... in the range" in the
// current language, or an empty text when some lies in it.
void resonance_note(const ResonanceTable& t, char* line, int size);

// The short form of the note for a picture's status panel; false (line
// untouched) when the range holds an eigen frequency or there are no results.
bool resonance_status_note(char* line, int size);

// One row of the listing under resonance_header(), in the current language:
// 75 characters for a peak, every figure in its column whatever its size
// (fixed or exponent form); at most size - 1 characters in any case.
void resonance_row(const ResonanceRow& r, char* line, int size);
const char* resonance_header();

// The listing window (the Harmonics menu item). -> 256
int resonance_list(menu_rec* menu);

// The table as CSV: "set,coordinate,peak,omega,amplitude,low,high,bandwidth,q,eigen,distance"
// (set and peak counted from 0, the coordinate from 1 as x1, x2, ... of the
// other tables; empty fields where a figure does not exist). The note goes to
// standard error.
void resonance_csv(std::FILE* out);
