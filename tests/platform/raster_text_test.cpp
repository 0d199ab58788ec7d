// Text on the graphics screen: placement, justification, scaling, fonts.
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <set>
#include <string>
#include <utility>

#include "platform/cp866.h"
#include "platform/hershey.h"
#include "platform/psf.h"
#include "platform/raster.h"

namespace {
using PixelSet = std::set<std::pair<int, int>>;

PixelSet lit() {
  PixelSet out;
  // Non-zero pixels of any colour count, so shapes can be compared whatever the drawing colour.
  const uint8_t* p = raster_pixels();
  for (int y = 0; y < GR_HEIGHT; ++y)
    for (int x = 0; x < GR_WIDTH; ++x)
      if (p[y * GR_WIDTH + x]) out.insert({x, y});
  return out;
}

// The pixels glyph c of the 8 x 8 font sets when its cell starts at (x, y), scaled by n.
PixelSet glyph_pixels(unsigned char c, int x, int y, int n = 1) {
  // Each font pixel becomes an n x n block: at size 2 with the cell at x = 20, font column 3
  // covers screen columns 26 and 27.
  PixelSet out;
  const CpFont* f = font_vga8();
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx)
      if (f->pixel(c, gx, gy))
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j) out.insert({x + gx * n + i, y + gy * n + j});
  return out;
}

struct Box {
  // The box starts inside out, so the first lit pixel sets all four sides; a blank screen leaves
  // x2 below x1.
  int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
};
Box ink_box() {
  Box b;
  for (auto [x, y] : lit()) {
    b.x1 = std::min(b.x1, x), b.x2 = std::max(b.x2, x);
    b.y1 = std::min(b.y1, y), b.y2 = std::max(b.y2, y);
  }
  return b;
}

class RasterText : public ::testing::Test {
 protected:
  void SetUp() override {
    // glyph_pixels uses the 8 x 8 font without a null check, so the tests must not run when it is
    // missing.
    if (!font_vga8()) GTEST_SKIP() << "8 x 8 console font not installed";
    gr_init();
  }
};

TEST_F(RasterText, WidthAndHeightOfTheDefaultFont) {
  struct Case {
    int size, width, height;
  };
  // Five letters of eight pixels times the size: 5 * 8 * 2 = 80 wide and 8 * 2 = 16 high at size
  // 2.
  for (Case c : {Case{1, 40, 8}, Case{2, 80, 16}, Case{5, 200, 40}}) {
    gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, c.size);
    EXPECT_EQ(gr_text_width("Hello"), c.width) << c.size;
    EXPECT_EQ(gr_text_height("Hello"), c.height) << c.size;
    EXPECT_EQ(gr_text_width(""), 0);
  }
}

TEST_F(RasterText, EachJustificationPlacesTheTextBox) {
  const int x = 100, y = 100;
  struct Case {
    int h, v, left, top;
  };
  // The letter is 8 x 8, so centring moves its corner back by 4 to 96, and right or bottom
  // justification by 8 to 92.
  for (Case c : {Case{GR_LEFT_TEXT, GR_TOP_TEXT, 100, 100}, Case{GR_CENTER_TEXT, GR_TOP_TEXT, 96, 100},
                 Case{GR_RIGHT_TEXT, GR_TOP_TEXT, 92, 100}, Case{GR_LEFT_TEXT, GR_CENTER_TEXT, 100, 96},
                 Case{GR_LEFT_TEXT, GR_BOTTOM_TEXT, 100, 92}, Case{GR_RIGHT_TEXT, GR_BOTTOM_TEXT, 92, 92},
                 Case{GR_CENTER_TEXT, GR_CENTER_TEXT, 96, 96}}) {
    gr_clear_device();
    gr_set_text_justify(c.h, c.v);
    gr_out_text_xy(x, y, "H");
    EXPECT_EQ(lit(), glyph_pixels('H', c.left, c.top)) << c.h << "/" << c.v;
  }
}

TEST_F(RasterText, TextIsViewportRelativeAndUsesTheColour) {
  gr_set_viewport(50, 60, 300, 300, true);
  gr_set_color(62);
  gr_out_text_xy(10, 5, "AB");
  // The viewport's corner is added to the text position, (50 + 10, 60 + 5), and the second letter
  // stands eight pixels further on.
  PixelSet expected = glyph_pixels('A', 60, 65);
  for (auto p : glyph_pixels('B', 68, 65)) expected.insert(p);
  EXPECT_EQ(lit(), expected);
  // The framebuffer holds the palette index 14 where EGA colour 62 is found, not 62 itself.
  for (auto [px, py] : expected) EXPECT_EQ(raster_pixels()[py * GR_WIDTH + px], 14);
}

TEST_F(RasterText, SizeTwoDoublesEveryFontPixel) {
  gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 2);
  gr_out_text_xy(20, 30, "Hi");
  PixelSet expected = glyph_pixels('H', 20, 30, 2);
  // At size 2 a letter is 16 pixels wide, so the second starts at 20 + 16 = 36.
  for (auto p : glyph_pixels('i', 36, 30, 2)) expected.insert(p);
  EXPECT_EQ(lit(), expected);
}

TEST_F(RasterText, CyrillicTextUsesTheCp866Glyphs) {
  // The suffix turns the text into CP866 bytes, one per letter: 0x86 and 0xEF for these two.
  const char* text = "Жя"_cp;
  gr_out_text_xy(0, 0, text);
  PixelSet expected = glyph_pixels(0x86, 0, 0);
  for (auto p : glyph_pixels(0xEF, 8, 0)) expected.insert(p);
  EXPECT_EQ(lit(), expected);
  // If both glyphs were blank, the comparison above would pass without proving anything.
  EXPECT_FALSE(expected.empty());
}

TEST_F(RasterText, TextIsClippedAtTheViewportEdge) {
  gr_set_viewport(100, 100, 111, 140, true);  // room for one and a half letters
  gr_out_text_xy(0, 0, "HH");
  PixelSet expected;
  for (auto p : glyph_pixels('H', 100, 100))
    expected.insert(p);
  // The second letter starts at 108 and the viewport ends at 111, so its first four columns
  // remain: clipping works by pixel, not by letter.
  for (auto p : glyph_pixels('H', 108, 100))
    if (p.first <= 111) expected.insert(p);
  EXPECT_EQ(lit(), expected);
}

TEST_F(RasterText, OutTextMovesThePositionOnlyWhenLeftJustified) {
  gr_moveto(10, 20);
  gr_out_text("AB");
  // Two letters advance the position from 10 to 10 + 2 * 8 = 26, and the next call continues from
  // there.
  EXPECT_EQ(gr_get_x(), 26);
  EXPECT_EQ(gr_get_y(), 20);
  gr_out_text("C");
  EXPECT_EQ(gr_get_x(), 34);
  PixelSet expected = glyph_pixels('A', 10, 20);
  for (auto p : glyph_pixels('B', 18, 20)) expected.insert(p);
  for (auto p : glyph_pixels('C', 26, 20)) expected.insert(p);
  EXPECT_EQ(lit(), expected);
  gr_set_text_justify(GR_CENTER_TEXT, GR_TOP_TEXT);
  // Centred text is drawn, but the position stays at 34.
  gr_out_text("D");
  EXPECT_EQ(gr_get_x(), 34);
}

TEST_F(RasterText, VerticalTextReadsUpwards) {
  gr_set_text_style(GR_DEFAULT_FONT, GR_VERT_DIR, 1);
  gr_out_text_xy(50, 50, "H");
  // The glyph turned a quarter left: its top row becomes the left column.
  PixelSet expected;
  const CpFont* f = font_vga8();
  // Font column gx counts upwards from the bottom of the cell and row gy from its left side: the
  // glyph's top left pixel lands at (50, 57) and its top right at (50, 50).
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx)
      if (f->pixel('H', gx, gy)) expected.insert({50 + gy, 50 + 7 - gx});
  EXPECT_EQ(lit(), expected);
  EXPECT_EQ(gr_text_width("HH"), 16);  // along the text, whatever the direction
}

TEST_F(RasterText, StrokedFontScalesWithSize) {
  if (!hershey_available()) GTEST_SKIP() << "Hershey fonts not installed";
  gr_set_text_style(GR_STROKED_FONT, GR_HORIZ_DIR, 4);
  EXPECT_EQ(gr_result(), GR_OK);
  EXPECT_EQ(gr_state().font, GR_STROKED_FONT);
  const char* title = "* V I B E *";
  int w4 = gr_text_width(title), h4 = gr_text_height(title);
  // Heights of 24 at size 4 and 30 at size 5 mean six pixels per size step here. Widths are
  // compared with a tolerance of one pixel, because they are rounded to whole pixels.
  EXPECT_EQ(h4, 24);
  gr_set_text_style(GR_STROKED_FONT, GR_HORIZ_DIR, 5);
  int w5 = gr_text_width(title), h5 = gr_text_height(title);
  EXPECT_EQ(h5, 30);
  EXPECT_NEAR(w5, w4 * 5.0 / 4.0, 1.0);
  EXPECT_GT(w5, 100);
}

TEST_F(RasterText, StrokedTitleCentredInAPanel) {
  if (!hershey_available()) GTEST_SKIP() << "Hershey fonts not installed";
  gr_set_viewport(83, 38, 556, 441, true);  // a plot area
  gr_set_text_style(GR_STROKED_FONT, GR_HORIZ_DIR, 5);
  gr_set_text_justify(GR_CENTER_TEXT, GR_CENTER_TEXT);
  const char* title = "* V I B E *";
  int w = gr_text_width(title), h = gr_text_height(title);
  gr_out_text_xy((556 - 83) / 2, (441 - 38) / 2, title);
  Box b = ink_box();
  // The viewport is 473 by 403 between its edges, so its halves 236 and 201 put the centre at
  // screen position (319, 239).
  int cx = 83 + (556 - 83) / 2, cy = 38 + (441 - 38) / 2;
  // The ink stays within the text box (strokes may pass its edge by a pixel
  // or two) and is centred on the point.
  EXPECT_GE(b.x1, cx - w / 2 - 3);
  EXPECT_LE(b.x2, cx - w / 2 + w + 3);
  EXPECT_GE(b.y1, cy - h / 2 - 3);
  EXPECT_LE(b.y2, cy - h / 2 + h + 3);
  EXPECT_NEAR((b.x1 + b.x2) / 2.0, cx, 6);
  EXPECT_NEAR((b.y1 + b.y2) / 2.0, cy, 6);
}

TEST_F(RasterText, StrokedCyrillicComesFromTheCyrillicFont) {
  if (!hershey_available()) GTEST_SKIP() << "Hershey fonts not installed";
  // Characters without a stroked glyph share the one for '?', so comparing pointers tells whether
  // a code has a glyph of its own.
  const HersheyGlyph* q = hershey_glyph('?');
  // The codes are the ends of the CP866 letter ranges: 0x80 to 0x9F are the capitals, 0xA0 and
  // 0xE0 start the two runs of small letters, and 0xEF ends the second.
  for (unsigned char c : {0x80, 0x9F, 0xA0, 0xE0, 0xEF, 0xF0}) EXPECT_NE(hershey_glyph(c), q) << int(c);
  EXPECT_EQ(hershey_glyph(0xC4), q);  // a box-drawing character
  EXPECT_EQ(hershey_glyph(0xF0), hershey_glyph(0x85));  // Ё drawn as Е
  EXPECT_FALSE(hershey_glyph('A')->strokes.empty());
}

TEST_F(RasterText, MissingStrokedFontFallsBackToTheDefaultFont) {
  // hershey_dir is shared by the whole program and must be put back for later tests. The checks
  // below are EXPECTs, which carry on after a failure; an ASSERT could leave before the restore.
  std::string saved = hershey_dir;
  hershey_dir = "/nonexistent/hershey";
  gr_set_text_style(GR_STROKED_FONT, GR_HORIZ_DIR, 5);
  EXPECT_EQ(gr_result(), GR_FONT_NOT_FOUND);
  EXPECT_EQ(gr_state().font, GR_DEFAULT_FONT);
  // The fallback changes the font but keeps the requested size: 8 * 5 = 40.
  EXPECT_EQ(gr_text_height("H"), 40);
  gr_out_text_xy(0, 0, "H");
  EXPECT_EQ(lit(), glyph_pixels('H', 0, 0, 5));
  hershey_dir = saved;
}

TEST(Hershey, LoadRejectsMissingAndShortFiles) {
  HersheyFont f;
  EXPECT_FALSE(hershey_load("/nonexistent.jhf", f));
  std::string path = vibe_test_tmp() + "short.jhf";
  FILE* out = std::fopen(path.c_str(), "w");
  std::fputs("12345  1JZ\n12345  6JZNFNM RVFVM\n", out);
  std::fclose(out);
  EXPECT_FALSE(hershey_load(path, f));  // fewer than 96 glyphs
}

TEST(Hershey, ParsesWrappedRecordsAndPenLifts) {
  std::string path = vibe_test_tmp() + "wrapped.jhf";
  FILE* out = std::fopen(path.c_str(), "w");
  // Glyph 0 is the space; glyph 1 ('!') has two strokes and wraps onto a second line.
  std::fputs("12345  1JZ\n12345  6JZNF\nNM RVFVM\n", out);
  // Empty glyphs bring the file up to the 96 that hershey_load asks for; otherwise it would be
  // refused before the wrapped record could be checked.
  for (int i = 2; i < 96; ++i) std::fputs("12345  1JZ\n", out);
  std::fclose(out);
  HersheyFont f;
  ASSERT_TRUE(hershey_load(path, f));
  const HersheyGlyph& g = f.glyphs[1];
  // Coordinates are letters counted from 'R': 'J' is -8 and 'Z' is 8. The first pair of a record
  // gives the left and right edges and is not part of a stroke.
  EXPECT_EQ(g.left, 'J' - 'R');
  EXPECT_EQ(g.right, 'Z' - 'R');
  // The count 6 in the record covers all its pairs: the edges, NF, NM, the pen lift " R", VF and
  // VM. The lift ends the first stroke and adds no point, which leaves two strokes of two points.
  ASSERT_EQ(g.strokes.size(), 2u);
  ASSERT_EQ(g.strokes[0].size(), 2u);
  EXPECT_EQ(g.strokes[0][0].x, 'N' - 'R');
  EXPECT_EQ(g.strokes[0][0].y, 'F' - 'R');
  // The last pair, VM, lies after both the line break and the pen lift, so it is right only if
  // neither put the reading of pairs out of step.
  EXPECT_EQ(g.strokes[1][1].x, 'V' - 'R');
  EXPECT_EQ(g.strokes[1][1].y, 'M' - 'R');
}
}  // namespace
