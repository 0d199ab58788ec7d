// PC console fonts (PSF1 and PSF2, gzip or plain) turned into CP866 fonts:
// 256 glyphs of 8 pixels width, indexed by the CP866 byte.
#pragma once
#include <cstdint>
#include <string>

struct CpFont {
  int height = 0;           // rows per glyph: 8, 14 or 16
  uint8_t rows[256][32]{};  // one byte per row, bit 7 the leftmost pixel

  const uint8_t* glyph(unsigned char c) const { return rows[c]; }
  bool pixel(unsigned char c, int x, int y) const { return (rows[c][y] >> (7 - x)) & 1; }
};

// Reads a PSF font of width 8 (or less) and height up to 32 and maps it to
// CP866 through its Unicode table; a font without a table is taken in its
// own order. Returns false with a reason in `error`.
bool psf_load(const std::string& path, CpFont& font, std::string* error = nullptr);

// The console fonts of the system, loaded once; null when not installed.
const CpFont* font_vga16();  // 8 x 16, for the text screen
const CpFont* font_vga8();   // 8 x 8, the default graphics font

// Where font_vga16/font_vga8 look (tests point it elsewhere before the first call).
extern std::string psf_font_dir;
