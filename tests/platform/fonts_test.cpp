// PSF console fonts read into CP866 order.
#include <gtest/gtest.h>
#include "support/temp_dir.h"
#include <zlib.h>

#include <bit>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/psf.h"

namespace {
std::string temp_path(const char* name) { return vibe_test_tmp() + name; }

void write_gz(const std::string& path, const std::vector<unsigned char>& bytes) {
  gzFile f = gzopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  gzwrite(f, bytes.data(), unsigned(bytes.size()));
  gzclose(f);
}

void put16(std::vector<unsigned char>& v, unsigned x) {
  v.push_back(x & 0xFF);
  v.push_back(x >> 8);
}
void put32(std::vector<unsigned char>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
}

// Glyph g of the test fonts has every row equal to g + 1.
std::vector<unsigned char> glyph_block(int count, int height) {
  std::vector<unsigned char> v;
  for (int g = 0; g < count; ++g)
    for (int r = 0; r < height; ++r) v.push_back(static_cast<unsigned char>(g + 1));
  return v;
}

// A PSF1 font of 256 glyphs, 8 rows, with a Unicode table: glyph 5 is А
// (U+0410), glyph 7 is ▶ (U+25B6, for CP866 0x10), glyph 9 is 'A' and also
// carries a combining sequence, glyph 11 is ◀ (U+25C0).
std::vector<unsigned char> psf1_font() {
  std::vector<unsigned char> v = {0x36, 0x04, 0x02, 8};
  auto glyphs = glyph_block(256, 8);
  v.insert(v.end(), glyphs.begin(), glyphs.end());
  for (int g = 0; g < 256; ++g) {
    if (g == 5) put16(v, 0x0410);
    if (g == 7) put16(v, 0x25B6);
    if (g == 9) put16(v, 'A'), put16(v, 0xFFFE), put16(v, 0x0410), put16(v, 0x0301);
    if (g == 11) put16(v, 0x25C0);
    put16(v, 0xFFFF);
  }
  return v;
}

TEST(Psf, Psf1UnicodeTableMapsCp866Codes) {
  std::string path = temp_path("test1.psf.gz");
  write_gz(path, psf1_font());
  CpFont f;
  std::string error;
  ASSERT_TRUE(psf_load(path, f, &error)) << error;
  EXPECT_EQ(f.height, 8);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(f.rows[0x80][r], 6);   // А from glyph 5, not from the sequence of glyph 9
    EXPECT_EQ(f.rows[0x10][r], 8);   // the alias U+25B6
    EXPECT_EQ(f.rows[0x11][r], 12);  // the alias U+25C0
    EXPECT_EQ(f.rows['A'][r], 10);
    EXPECT_EQ(f.rows['B'][r], 0);    // not in the table: blank
  }
}

TEST(Psf, Psf2WithUtf8TableAndPlainFile) {
  std::vector<unsigned char> v;
  put32(v, 0x864AB572);
  put32(v, 0);       // version
  put32(v, 32);      // header size
  put32(v, 1);       // has a table
  put32(v, 4);       // glyphs
  put32(v, 16);      // bytes per glyph
  put32(v, 16);      // height
  put32(v, 8);       // width
  auto glyphs = glyph_block(4, 16);
  v.insert(v.end(), glyphs.begin(), glyphs.end());
  const unsigned char table[] = {
      'x', 0xFF,                          // glyph 0
      0xD0, 0xAF, 0xFE, 'y', 0xFF,        // glyph 1: Я, then a sequence
      0xE2, 0x96, 0x91, 0xFF,             // glyph 2: ░
      'y', 0xFF};                         // glyph 3
  v.insert(v.end(), std::begin(table), std::end(table));
  std::string path = temp_path("test2.psf");  // not compressed: read as it is
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(v.data(), 1, v.size(), out);
  std::fclose(out);
  CpFont f;
  std::string error;
  ASSERT_TRUE(psf_load(path, f, &error)) << error;
  EXPECT_EQ(f.height, 16);
  EXPECT_EQ(f.rows['x'][15], 1);
  EXPECT_EQ(f.rows[0x9F][0], 2);  // Я
  EXPECT_EQ(f.rows[0xB0][7], 3);  // ░
  EXPECT_EQ(f.rows['y'][0], 4);   // the sequence of glyph 1 does not count
}

TEST(Psf, RejectsBadFiles) {
  CpFont f;
  std::string error;
  EXPECT_FALSE(psf_load("/nonexistent/font.psf.gz", f, &error));
  EXPECT_FALSE(error.empty());
  std::string path = temp_path("truncated.psf.gz");
  auto v = psf1_font();
  v.resize(1000);
  write_gz(path, v);
  EXPECT_FALSE(psf_load(path, f, &error));
  write_gz(path, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
  EXPECT_FALSE(psf_load(path, f, &error));
}

bool blank(const CpFont& f, int c) {
  for (int r = 0; r < f.height; ++r)
    if (f.rows[c][r]) return false;
  return true;
}

int distance(const CpFont& f, int a, int b) {
  int d = 0;
  for (int r = 0; r < f.height; ++r) d += std::popcount(unsigned(f.rows[a][r] ^ f.rows[b][r]));
  return d;
}

struct Twin {
  int cp866, latin;
};
// Cyrillic letters that look like Latin ones: the 8 x 16 VGA font shares the
// bitmaps; the 8 x 8 one draws its own, whose nearest Latin letter is still the twin.
void check_system_font(const CpFont* f, int height) {
  ASSERT_EQ(f->height, height);
  if (height == 16) {
    for (Twin p : {Twin{0x80, 'A'}, Twin{0x8E, 'O'}, Twin{0x90, 'P'}, Twin{0x91, 'C'}, Twin{0xE0, 'p'},
                   Twin{0xAE, 'o'}}) {
      EXPECT_FALSE(blank(*f, p.cp866)) << std::hex << p.cp866;
      EXPECT_EQ(std::memcmp(f->rows[p.cp866], f->rows[p.latin], height), 0) << std::hex << p.cp866;
    }
  } else {
    for (Twin p : {Twin{0x8E, 'O'}, Twin{0x92, 'T'}, Twin{0xAE, 'o'}, Twin{0xA5, 'e'}, Twin{0xE1, 'c'},
                   Twin{0xE5, 'x'}}) {
      int own = distance(*f, p.cp866, p.latin);
      for (int c = 'A'; c <= 'z'; ++c)
        if (std::isalpha(c) && c != p.latin) {
          EXPECT_LT(own, distance(*f, p.cp866, c)) << std::hex << p.cp866 << " " << char(c);
        }
    }
  }
  // The two aliased triangles and a few other non-Latin glyphs are present.
  for (int c : {0x10, 0x11, 0x80, 0x86, 0x9F, 0xB0, 0xC4, 0xDB, 0xF0, 0xFC})
    EXPECT_FALSE(blank(*f, c)) << std::hex << c;
  EXPECT_TRUE(blank(*f, ' '));
  for (int r = 0; r < height; ++r) EXPECT_EQ(f->rows[0xDB][r], 0xFF);  // full block
}

TEST(Psf, SystemFont8x16) {
  const CpFont* f = font_vga16();
  if (!f) GTEST_SKIP() << "console font not installed";
  check_system_font(f, 16);
  EXPECT_EQ(font_vga16(), f);  // loaded once
}

TEST(Psf, SystemFont8x8) {
  const CpFont* f = font_vga8();
  if (!f) GTEST_SKIP() << "console font not installed";
  check_system_font(f, 8);
}
}  // namespace
