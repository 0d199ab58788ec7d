// PNG output and the text screen as pixels; a full test picture written and read back.
#include <gtest/gtest.h>
#include "support/temp_dir.h"
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/png_write.h"
#include "platform/psf.h"
#include "platform/raster.h"
#include "platform/text_render.h"

namespace {
// Reads a PNG back with libpng as 0xRRGGBB values.
bool png_read_rgb(const std::string& path, int& w, int& h, std::vector<uint32_t>& out) {
  // libpng's simplified reader works in two steps: the begin call reads the header into the struct
  // and the finish call decodes the pixels. The struct must be zeroed and carry the version before
  // the first call, or libpng refuses it.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format has to be chosen between the two calls, because PNG_IMAGE_SIZE below depends on it:
  // three bytes per pixel here, whatever the file itself stores.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> buf(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for rows packed without padding, which the flat index 3 * i below
  // relies on.
  if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) return false;
  // The outputs are set after both steps have succeeded. On a false return w and h keep whatever
  // they held, so callers that leave them uninitialised must stop there, as the ASSERT_TRUE calls
  // do.
  w = int(image.width), h = int(image.height);
  out.resize(std::size_t(w) * h);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = uint32_t(buf[3 * i]) << 16 | uint32_t(buf[3 * i + 1]) << 8 | buf[3 * i + 2];
  return true;
}

TEST(PngWrite, RoundTrip) {
  // Six different values, so that swapped channels or misplaced pixels show: 0x123456 with red and
  // blue exchanged would come back as 0x563412.
  const uint32_t px[6] = {0x000000, 0xFFFFFF, 0x123456, 0xAA5500, 0x0000AA, 0xFF55FF};
  std::string path = vibe_test_tmp() + "round.png";
  ASSERT_TRUE(png_write_rgb(path, 3, 2, px));
  int w, h;
  std::vector<uint32_t> back;
  ASSERT_TRUE(png_read_rgb(path, w, h, back));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(back, std::vector<uint32_t>(px, px + 6));
}

TEST(PngWrite, FailsCleanly) {
  const uint32_t px[1] = {0};
  EXPECT_FALSE(png_write_rgb("/nonexistent/dir/x.png", 1, 1, px));
  EXPECT_FALSE(png_write_rgb(vibe_test_tmp() + "zero.png", 0, 1, px));
}

// Each test starts from blank cells in light grey on black, changes a few of them, renders, and
// compares whole 8 x 16 cells with the font's own bitmap.
class TextRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so expect_cell can use the font pointer
    // without checking it.
    if (!font_vga16()) GTEST_SKIP() << "8 x 16 console font not installed";
    for (auto& c : screen) c = {' ', 0x07};
    // The buffer starts with a colour that no test expects, so a pixel that the renderer leaves
    // unwritten fails the comparison.
    out.assign(TEXT_PIXEL_W * TEXT_PIXEL_H, 0x123456);
  }
  Cell screen[SCREEN_ROWS * SCREEN_COLS];
  std::vector<uint32_t> out;

  uint32_t at(int x, int y) const { return out[y * TEXT_PIXEL_W + x]; }
  // Checks cell (row, col) against glyph c in the given colours.
  void expect_cell(int row, int col, unsigned char c, uint32_t fg, uint32_t bg) {
    // ASSERT_EQ leaves just this helper at the first wrong pixel; the calling test goes on to its
    // next cell.
    const CpFont* f = font_vga16();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(at(col * 8 + x, row * 16 + y), f->pixel(c, x, y) ? fg : bg)
            << "cell " << row << "," << col << " pixel " << x << "," << y;
  }
};

TEST_F(TextRender, AttributeGivesForegroundAndBackground) {
  // The low four bits of the attribute pick the foreground and the high ones the background: 0x1E
  // is colour 14, 0xFFFF55, on colour 1, 0x0000AA.
  screen[0] = {'A', 0x1E};                     // yellow on blue
  screen[3 * 80 + 79] = {0x80, 0x4F};          // Cyrillic А, white on red
  screen[24 * 80 + 5] = {0xDB, 0x70};          // full block, black on grey
  text_render(screen, out.data());
  expect_cell(0, 0, 'A', 0xFFFF55, 0x0000AA);
  expect_cell(3, 79, 0x80, 0xFFFFFF, 0xAA0000);
  expect_cell(24, 5, 0xDB, 0x000000, 0xAAAAAA);
  // This cell was left as SetUp made it, so attribute 0x07 must give grey on black.
  expect_cell(1, 1, ' ', 0xAAAAAA, 0x000000);
}

TEST_F(TextRender, BlinkIsSteadyOrDarkPhase) {
  // Bit 7 means blinking and is no part of the background: the attribute is 0xCE, yet the
  // background is colour 4, not 12.
  screen[2 * 80 + 2] = {'B', 0x80 | 0x40 | 0x0E};  // blinking yellow on red
  text_render(screen, out.data());
  expect_cell(2, 2, 'B', 0xFFFF55, 0xAA0000);
  TextRenderOptions opt;
  opt.blink_off = true;
  text_render(screen, out.data(), opt);
  // In the dark phase the glyph takes the background colour, so the whole cell is expected to be
  // plain red.
  expect_cell(2, 2, 'B', 0xAA0000, 0xAA0000);
}

TEST_F(TextRender, CursorUnderlinesItsCell) {
  screen[5 * 80 + 10] = {' ', 0x1F};
  TextRenderOptions opt;
  opt.cursor_row = 5;
  opt.cursor_col = 10;
  text_render(screen, out.data(), opt);
  // Cell (5, 10) starts at pixel (80, 80), as 10 * 8 = 80 and 5 * 16 = 80. The cursor fills its
  // rows 14 and 15 in the foreground colour.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(at(80 + x, 80 + y), y >= 14 ? 0xFFFFFFu : 0x0000AAu) << x << "," << y;
  opt.cursor_row = 25;  // hidden
  // Rendering again into the same buffer must paint over the earlier underline.
  text_render(screen, out.data(), opt);
  EXPECT_EQ(at(80, 80 + 15), 0x0000AAu);
}

// A picture with panels, dotted lines, curves and text in both fonts,
// written as PNG (to $VIBE_RASTER_PNG when set, to look at) and read back.
void draw_test_picture() {
  gr_init();
  const int W = 8, H = 8, X = 639, Y = 479;
  struct Panel {
    int l, t, r, b, fill, draw;
  } panels[] = {{0, 0, X, Y, 56, 62},
                {X - 9 * W - 1, 1, X - 1, 2 * H + 2, 63, 0},
                {X - 18 * W - 3, 1, X - 9 * W - 3, 2 * H + 2, 4, 62},
                {1, 1, 18 * W + 3, 2 * H + 2, 3, 20},
                {9 * W + 3, 4 * H + 6, X - 9 * W - 3, Y - 4 * H - 6, 57, 62},
                {1, Y - 2 * H - 2, 2 * X / 3 + 1, Y - 1, 1, 62},
                {2 * X / 3 + 3, Y - 2 * H - 2, X - 1, Y - 1, 63, 0}};
  const char* texts[] = {"", "PAUSE", " O K", "VIBE 1993", "", "Статус: готово"_cp, "  Press Any KEY"};
  for (int i = 0; i < 7; ++i) {
    const Panel& p = panels[i];
    // Drawing coordinates count from the viewport's corner, so each panel is filled from (0, 0) to
    // its width and height less one. The fourth panel, 1..147 by 1..18, gives a bar to (146, 17).
    gr_set_viewport(p.l, p.t, p.r, p.b, true);
    gr_set_color(p.draw);
    gr_set_fill_style(GR_SOLID_FILL, p.fill);
    gr_bar(0, 0, p.r - p.l, p.b - p.t);
    if (i) gr_rectangle(0, 0, p.r - p.l, p.b - p.t);
    gr_out_text_xy(W, H / 2, texts[i]);
  }
  // The plot viewport is the fifth panel again. w = 489 and h = 403 are its right and bottom edges
  // in viewport coordinates.
  gr_set_viewport(9 * W + 3, 4 * H + 6, X - 9 * W - 3, Y - 4 * H - 6, true);
  int w = X - 18 * W - 6, h = Y - 8 * H - 12;
  gr_set_color(15);
  gr_set_line_style(GR_DOTTED_LINE, GR_NORM_WIDTH);
  for (int i = 1; i < 5; ++i) gr_line(i * w / 5, 0, i * w / 5, h);
  gr_set_line_style(GR_SOLID_LINE, GR_NORM_WIDTH);
  for (int c = 0; c < 3; ++c) {
    gr_set_color(c == 1 ? 60 : 62);
    for (int k = 0; k <= 100; ++k) {
      int x = k * w / 100;
      // The factor c in the exponent leaves the first curve undamped and makes the third fade
      // faster than the second.
      int y = int(h / 2 - (h / 3) * std::sin(k * 0.12 + c) * std::exp(-k * 0.01 * c));
      // The first point just moves the position; a lineto here would join the curve to the end of
      // the previous one.
      if (k == 0) gr_moveto(x, y);
      else gr_lineto(x, y);
    }
  }
  gr_set_color(15);
  gr_set_fill_style(GR_SOLID_FILL, 60);
  gr_fill_ellipse(40, 40, 5, 5);
  gr_set_fill_style(GR_SOLID_FILL, 2);
  gr_fill_ellipse(70, 40, 5, 5);
  gr_set_color(63);
  gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 1);
  gr_out_text_xy(10, 60, "Size 1: Колебания 123"_cp);
  gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 2);
  gr_out_text_xy(10, 75, "Size 2: Колебания"_cp);
  gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 5);
  gr_out_text_xy(10, 100, "Size 5"_cp);
  gr_set_text_style(GR_STROKED_FONT, GR_HORIZ_DIR, 5);
  gr_set_text_justify(GR_CENTER_TEXT, GR_CENTER_TEXT);
  gr_out_text_xy(w / 2, h / 2, "* V I B E *");
  gr_set_text_style(GR_STROKED_FONT, GR_HORIZ_DIR, 2);
  gr_out_text_xy(w / 2, h / 2 + 50, "Stroked 2: Колебания"_cp);
  gr_set_text_style(GR_STROKED_FONT, GR_HORIZ_DIR, 1);
  gr_out_text_xy(w / 2, h / 2 + 75, "Stroked 1: Ёлка"_cp);
  gr_set_text_style(GR_STROKED_FONT, GR_HORIZ_DIR, 3);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  gr_out_text_xy(10, h - 90, "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_cp);
  gr_out_text_xy(10, h - 50, "абвгдежзийклмнопрстуфхцчшщъыьэюя"_cp);
  gr_set_text_style(GR_DEFAULT_FONT, GR_VERT_DIR, 1);
  gr_out_text_xy(w - 12, h - 80, "Vertical");
  gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 1);
}

TEST(Picture, FullFrameWrittenAsPngReadsBackIdentical) {
  if (!font_vga8()) GTEST_SKIP() << "console font not installed";
  draw_test_picture();
  std::vector<uint32_t> rgb(GR_WIDTH * GR_HEIGHT);
  raster_to_rgb(rgb.data());
  const char* env = std::getenv("VIBE_RASTER_PNG");
  // An empty variable counts as unset.
  std::string path = env && *env ? env : vibe_test_tmp() + "picture.png";
  ASSERT_TRUE(png_write_rgb(path, GR_WIDTH, GR_HEIGHT, rgb.data()));
  int w, h;
  std::vector<uint32_t> back;
  ASSERT_TRUE(png_read_rgb(path, w, h, back));
  EXPECT_EQ(w, GR_WIDTH);
  EXPECT_EQ(h, GR_HEIGHT);
  EXPECT_TRUE(back == rgb);
  // The panel colours as EGA values: dark grey screen, light blue plot area, brown text on cyan.
  EXPECT_EQ(rgb[GR_WIDTH * 479 + 639], 0x555555u);
  EXPECT_EQ(rgb[GR_WIDTH * 45 + 300], 0x5555FFu);
  EXPECT_EQ(rgb[GR_WIDTH * 10 + 100], 0x00AAAAu);
  int brown = 0;
  // The label starts at (1 + 8, 1 + 4) = (9, 5) and has nine 8-pixel letters, which gives x 9..80
  // and y 5..12. A lower bound on the count avoids depending on exact glyph shapes.
  for (int y = 5; y < 13; ++y)
    for (int x = 9; x < 81; ++x) brown += rgb[GR_WIDTH * y + x] == 0xAA5500u;
  EXPECT_GT(brown, 20);
}
}  // namespace
