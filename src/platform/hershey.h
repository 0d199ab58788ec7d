// Stroked letters from the Hershey font data of the system (.jhf files),
// read at run time: a Latin font for ASCII and a Cyrillic one whose letters
// sit on ASCII codes in its own order.
#pragma once
#include <string>
#include <vector>

struct HersheyPoint {
  int x, y;  // font units, y down; the capitals span about -12 … 9
};

struct HersheyGlyph {
  int left = 0, right = 0;                          // margins: the advance is right - left
  std::vector<std::vector<HersheyPoint>> strokes;   // each a polyline
};

struct HersheyFont {
  HersheyGlyph glyphs[96];  // ASCII 32 … 127
  int cap_top = -12;        // top and bottom of the letter H
  int baseline = 9;
};

bool hershey_load(const std::string& path, HersheyFont& font);

// The glyph for a CP866 character: Cyrillic letters from the Cyrillic font
// (Ё as Е), printable ASCII from the Latin font, anything else as '?'.
// Null when the Latin font is missing.
const HersheyGlyph* hershey_glyph(unsigned char c);
const HersheyFont* hershey_latin();
bool hershey_available();

// Where the fonts are looked for; a change loads them again on the next use.
extern std::string hershey_dir;
