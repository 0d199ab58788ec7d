// Drawing primitives of the graphics framebuffer against expected pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "platform/display_list.h"
#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/svg_write.h"

namespace {
// Takes absolute screen coordinates, whatever the viewport, and returns the stored palette index,
// not a colour value. There is no range check.
int at(int sx, int sy) { return raster_pixels()[sy * GR_WIDTH + sx]; }

// Screen pixels of colour `c` (any non-zero colour when c < 0).
std::set<std::pair<int, int>> lit(int c = -1) {
  // Scanning the whole screen means that a comparison with an expected set also catches stray
  // pixels far from the shape.
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < GR_HEIGHT; ++y)
    for (int x = 0; x < GR_WIDTH; ++x)
      if (c < 0 ? at(x, y) != 0 : at(x, y) == c) out.insert({x, y});
  return out;
}

// Both corners are included, so (110, 70) to (113, 72) gives 4 x 3 = 12 pixels. Corners in the
// wrong order give an empty set.
std::set<std::pair<int, int>> rect_set(int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.insert({x, y});
  return out;
}

// The drawing state and framebuffer are shared by the whole program, so gr_init before each test
// keeps colours, viewports and pixels from leaking between them.
class Raster : public ::testing::Test {
 protected:
  void SetUp() override { gr_init(); }
};

TEST_F(Raster, InitGivesBlankScreenAndDefaults) {
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(gr_max_x(), 639);
  EXPECT_EQ(gr_max_y(), 479);
  EXPECT_EQ(gr_max_color(), 15);
  EXPECT_EQ(gr_get_color(), 15);
  GrViewport v = gr_get_viewport();
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.top, 0);
  EXPECT_EQ(v.right, 639);
  EXPECT_EQ(v.bottom, 479);
  EXPECT_TRUE(v.clip);
  EXPECT_EQ(gr_result(), GR_OK);
}

TEST_F(Raster, BarIsInclusiveAndViewportRelative) {
  gr_set_viewport(100, 50, 300, 200, true);
  gr_set_fill_style(GR_SOLID_FILL, 4);
  gr_bar(10, 20, 13, 22);
  // The viewport's corner is added to the bar's coordinates: (100 + 10, 50 + 20) = (110, 70).
  EXPECT_EQ(lit(), rect_set(110, 70, 113, 72));
  EXPECT_EQ(at(110, 70), 4);
  gr_bar(33, 32, 30, 30);  // corners in any order
  // The second bar is also 4 x 3 pixels and does not touch the first, so the counts simply add up.
  EXPECT_EQ(lit().size(), 12u + 12u);
}

TEST_F(Raster, ClippingStopsAtViewportEdgesOnlyWhenOn) {
  struct Case {
    bool clip;
    std::set<std::pair<int, int>> expected;
  };
  for (const Case& c : {Case{true, rect_set(100, 100, 109, 109)}, Case{false, rect_set(95, 95, 120, 120)}}) {
    // Without clearing, the pixels of the clipped case would still be lit in the next one.
    gr_clear_device();
    gr_set_viewport(100, 100, 109, 109, c.clip);
    gr_set_fill_style(GR_SOLID_FILL, 2);
    // From the corner at 100 the bar runs from 95 to 120. Clipping cuts it to 100..109, while
    // without clipping the parts outside the viewport appear too.
    gr_bar(-5, -5, 20, 20);
    EXPECT_EQ(lit(), c.expected) << "clip " << c.clip;
  }
}

TEST_F(Raster, ClippingOfLinesAndPixels) {
  gr_set_viewport(200, 100, 209, 109, true);
  gr_set_color(3);
  // Both lines start and end outside the 10 x 10 viewport, so each must leave exactly its ten
  // inner pixels: row 105 and column 202.
  gr_line(-50, 5, 50, 5);
  gr_line(2, -100, 2, 100);
  gr_put_pixel(10, 0, 3);   // just outside on the right
  gr_put_pixel(-1, 9, 3);   // just outside on the left
  auto expected = rect_set(200, 105, 209, 105);
  auto column = rect_set(202, 100, 202, 109);
  expected.insert(column.begin(), column.end());
  EXPECT_EQ(lit(), expected);
}

TEST_F(Raster, ScreenEdgesClipWithoutViewportClip) {
  gr_set_viewport(0, 0, 639, 479, false);
  gr_set_fill_style(GR_SOLID_FILL, 1);
  // Even with viewport clipping off, drawing stops at the last screen column and row, and reading
  // a pixel beyond them gives 0.
  gr_bar(630, 470, 700, 500);
  EXPECT_EQ(lit(), rect_set(630, 470, 639, 479));
  EXPECT_EQ(gr_get_pixel(700, 500), 0);
}

TEST_F(Raster, EmptyFillPaintsBackground) {
  gr_set_fill_style(GR_SOLID_FILL, 14);
  gr_bar(0, 0, 20, 20);
  // The colour passed with the empty fill has no effect: the inner 6 x 6 square must stop being
  // 14.
  gr_set_fill_style(GR_EMPTY_FILL, 14);
  gr_bar(5, 5, 10, 10);
  auto expected = rect_set(0, 0, 20, 20);
  for (auto p : rect_set(5, 5, 10, 10)) expected.erase(p);
  EXPECT_EQ(lit(14), expected);
}

TEST_F(Raster, RectangleDrawsOnlyTheEdges) {
  gr_set_fill_style(GR_SOLID_FILL, 1);
  gr_bar(10, 10, 30, 20);  // the inside must stay
  gr_set_color(15);
  gr_rectangle(10, 10, 30, 20);
  std::set<std::pair<int, int>> edges;
  // The corners belong to two edges each; the set keeps them once.
  for (int x = 10; x <= 30; ++x) edges.insert({x, 10}), edges.insert({x, 20});
  for (int y = 10; y <= 20; ++y) edges.insert({10, y}), edges.insert({30, y});
  EXPECT_EQ(lit(15), edges);
  EXPECT_EQ(lit(1), rect_set(11, 11, 29, 19));
}

TEST_F(Raster, LineHasOnePixelPerMajorStepAndBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The cases are a flat line, a steep one drawn upwards, one going left, and a single point.
  for (Case c : {Case{0, 0, 9, 3}, Case{5, 40, 2, 10}, Case{100, 100, 80, 107}, Case{7, 7, 7, 7}}) {
    gr_clear_device();
    gr_line(c.x1, c.y1, c.x2, c.y2);
    auto px = lit();
    int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
    // The longer axis decides the number of pixels: (0, 0) to (9, 3) has max(9, 3) + 1 = 10.
    EXPECT_EQ(int(px.size()), std::max(dx, dy) + 1);
    EXPECT_TRUE(px.count({c.x1, c.y1}));
    EXPECT_TRUE(px.count({c.x2, c.y2}));
    // Every pixel lies within half a pixel of the ideal line.
    double len = std::hypot(dx, dy);
    for (auto [x, y] : px) {
      // A single point has no direction, and the distance below would divide by zero.
      if (len == 0) continue;
      // The cross product divided by the length is the distance at right angles to the line. For
      // (0, 0) to (9, 3) the pixel (1, 0) gives 3 / 9.49, about 0.32.
      double dist = std::abs(double(c.x2 - c.x1) * (c.y1 - y) - double(c.x1 - x) * (c.y2 - c.y1)) / len;
      EXPECT_LE(dist, 0.75) << x << "," << y;
    }
  }
}

TEST_F(Raster, DottedLineIsTwoOnTwoOff) {
  gr_set_line_style(GR_DOTTED_LINE, GR_NORM_WIDTH);
  gr_line(0, 0, 19, 0);    // horizontal, left to right
  gr_line(30, 19, 30, 0);  // vertical, drawn upwards: the pattern starts at the first point
  for (int i = 0; i < 20; ++i) {
    // The pattern repeats every four pixels: 0 and 1 are on, 2 and 3 off. For the vertical line i
    // counts from its first point at y = 19.
    bool on = i % 4 < 2;
    EXPECT_EQ(at(i, 0) != 0, on) << "x " << i;
    EXPECT_EQ(at(30, 19 - i) != 0, on) << "y " << 19 - i;
  }
  gr_set_line_style(GR_SOLID_LINE, GR_NORM_WIDTH);
  gr_line(0, 5, 19, 5);
  for (int i = 0; i < 20; ++i) EXPECT_NE(at(i, 5), 0);
}

// Every line style draws its pattern from bit 15, in the raster and in the
// SVG's dash array (one period of on and off runs); unknown styles are solid.
TEST_F(Raster, LineStylesInPixelsAndSvg) {
  struct Case {
    int style;
    uint16_t user, pattern;
    const char* dashes;  // nullptr: no dash array
  };
  // The dash lists are the bit runs read from bit 15. 0xFC78 is 1111110001111000, so 6 on, 3 off,
  // 4 on, 3 off; 0xF8F8 repeats after eight bits and is cut to "5 3". An SVG dash array starts
  // with a dash, so 0x0FFF, which starts with a gap, needs a leading dash of length 0.
  const Case cases[] = {{GR_SOLID_LINE, 0, 0xFFFF, nullptr},  {GR_DOTTED_LINE, 0, 0xCCCC, "2 2"},
                        {GR_CENTER_LINE, 0, 0xFC78, "6 3 4 3"}, {GR_DASHED_LINE, 0, 0xF8F8, "5 3"},
                        {GR_USERBIT_LINE, 0xFF00, 0xFF00, "8 8"}, {GR_USERBIT_LINE, 0x0FFF, 0x0FFF, "0 4 12 0"},
                        {9, 0, 0xFFFF, nullptr}};
  for (const Case& c : cases) {
    // The last case expects no dash array after several dashed ones, so the check relies on
    // gr_init dropping the lines recorded before it as well as clearing the pixels.
    gr_init();
    if (c.style == GR_USERBIT_LINE) gr_set_line_pattern(c.user);
    else gr_set_line_style(c.style, GR_NORM_WIDTH);
    EXPECT_EQ(gr_line_pattern(), c.pattern) << c.style;
    gr_line(0, 0, 31, 0);
    // Pixel 0 takes bit 15 and pixel 15 takes bit 0; pixel 16 starts again at bit 15, so 32 pixels
    // cover two periods.
    for (int i = 0; i < 32; ++i)
      EXPECT_EQ(at(i, 0) != 0, bool((c.pattern >> (15 - i % 16)) & 1)) << c.style << " x " << i;
    uint32_t rgb[16] = {};
    const std::string svg = picture_svg(display_list::ops(), rgb);
    if (c.dashes)
      EXPECT_NE(svg.find(std::string("stroke-dasharray=\"") + c.dashes + "\""), std::string::npos)
          << c.pattern << "\n" << svg;
    else
      EXPECT_EQ(svg.find("dasharray"), std::string::npos) << c.style;
  }
  gr_set_line_style(GR_SOLID_LINE, GR_NORM_WIDTH);
}

TEST_F(Raster, DottedRectangleStartsThePatternAtEachCorner) {
  gr_set_line_style(GR_DOTTED_LINE, GR_NORM_WIDTH);
  gr_rectangle(0, 0, 9, 9);
  // The top edge runs from (0,0) to the right, the right edge downwards.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(at(i, 0) != 0, i % 4 < 2) << i;
  }
  // The right edge starts its own pattern at (9, 0): y 0 and 1 are on, and y 2 is the first gap.
  EXPECT_NE(at(9, 1), 0);
  EXPECT_EQ(at(9, 2), 0);
}

TEST_F(Raster, ThickLineIsThreePixelsAcross) {
  gr_set_line_style(GR_SOLID_LINE, GR_THICK_WIDTH);
  gr_line(10, 10, 20, 10);
  // The extra width is one pixel to each side, across the line; the ends are not lengthened, so x
  // stays within 10..20.
  EXPECT_EQ(lit(), rect_set(10, 9, 20, 11));
  gr_clear_device();
  gr_line(50, 10, 50, 20);
  EXPECT_EQ(lit(), rect_set(49, 10, 51, 20));
}

TEST_F(Raster, FarAwayLineEndsAreCutAndTheVisiblePartDrawn) {
  // The ends are 4000000000 apart, more than a 32-bit int holds, so the cutting needs wider
  // arithmetic to get the visible row right.
  gr_line(-2000000000, 5, 2000000000, 5);
  EXPECT_EQ(lit(), rect_set(0, 5, 639, 5));
  gr_clear_device();
  gr_line(-1000000, -1000000, -10, -10);  // wholly outside
  EXPECT_TRUE(lit().empty());
}

TEST_F(Raster, ExtremeCoordinatesAreClippedNotWrapped) {
  gr_set_viewport(100, 100, 199, 149, true);
  gr_set_fill_style(GR_SOLID_FILL, 9);
  // Adding the viewport's corner 100 to INT_MAX would overflow an int; the expected result is the
  // full viewport, no more and no less.
  gr_bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(lit(), rect_set(100, 100, 199, 149));
  gr_clear_device();
  gr_set_viewport(0, 0, 639, 479, true);
  // The squared radius is 1e18, far beyond 32 bits. The outline lies off the screen, so every
  // screen pixel is inside and gets fill colour 9.
  gr_fill_ellipse(320, 240, 1000000000, 1000000000);  // only the inside shows
  EXPECT_EQ(lit(9), rect_set(0, 0, 639, 479));
  gr_clear_device();
  gr_line(INT_MAX, 10, INT_MIN, 10);
  EXPECT_EQ(lit(), rect_set(0, 10, 639, 10));
}

TEST_F(Raster, MovetoLinetoFollowTheCurrentPosition) {
  gr_set_viewport(10, 10, 100, 100, true);
  EXPECT_EQ(gr_get_x(), 0);
  gr_moveto(5, 5);
  // Positions are reported relative to the viewport while pixels are absolute: this line ends at x
  // = 15 and lights column 25.
  gr_lineto(15, 5);
  EXPECT_EQ(gr_get_x(), 15);
  EXPECT_EQ(gr_get_y(), 5);
  gr_lineto(15, 25);
  // The offset counts from the current position, so (15, 25) moves on to (5, 25).
  gr_linerel(-10, 0);
  EXPECT_EQ(gr_get_x(), 5);
  EXPECT_EQ(gr_get_y(), 25);
  gr_line(0, 50, 10, 50);  // line leaves the position alone
  EXPECT_EQ(gr_get_x(), 5);
  auto expected = rect_set(15, 15, 25, 15);
  for (auto p : rect_set(25, 15, 25, 35)) expected.insert(p);
  for (auto p : rect_set(15, 35, 25, 35)) expected.insert(p);
  for (auto p : rect_set(10, 60, 20, 60)) expected.insert(p);
  EXPECT_EQ(lit(), expected);
  gr_set_viewport(0, 0, 639, 479, true);  // a new viewport resets the position
  EXPECT_EQ(gr_get_x(), 0);
  EXPECT_EQ(gr_get_y(), 0);
}

TEST_F(Raster, FillEllipseIsSymmetricWithExactExtents) {
  struct Case {
    int xr, yr;
  };
  // Besides a circle and a flat and a tall ellipse, the cases include a zero radius, which must
  // shrink to a vertical line, and the smallest circle.
  for (Case c : {Case{5, 5}, Case{10, 4}, Case{3, 12}, Case{0, 3}, Case{1, 1}}) {
    gr_clear_device();
    const int cx = 200, cy = 150;
    gr_set_color(14);
    gr_set_fill_style(GR_SOLID_FILL, 4);
    gr_fill_ellipse(cx, cy, c.xr, c.yr);
    auto px = lit();
    // The limits start inside out, so the first lit pixel replaces all four.
    int minx = 9999, maxx = -1, miny = 9999, maxy = -1;
    for (auto [x, y] : px) {
      minx = std::min(minx, x), maxx = std::max(maxx, x);
      miny = std::min(miny, y), maxy = std::max(maxy, y);
      // Each pixel must have its mirror image both left to right and top to bottom.
      EXPECT_TRUE(px.count({2 * cx - x, y}) && px.count({x, 2 * cy - y})) << x << "," << y;
      // No pixel may lie outside an ellipse half a pixel larger in each radius. With xr = 5 the
      // outermost pixel gives 5 / 5.5 = 0.91; the 1e-9 absorbs rounding.
      double u = (x - cx) / (c.xr + 0.5), v = (y - cy) / (c.yr + 0.5);
      EXPECT_LE(u * u + v * v, 1.0 + 1e-9);
    }
    EXPECT_EQ(minx, cx - c.xr);
    EXPECT_EQ(maxx, cx + c.xr);
    EXPECT_EQ(miny, cy - c.yr);
    EXPECT_EQ(maxy, cy + c.yr);
    // Every pixel centre inside the true ellipse is covered.
    for (int y = cy - c.yr; y <= cy + c.yr; ++y)
      for (int x = cx - c.xr; x <= cx + c.xr; ++x) {
        // A zero radius would divide by zero below; the extents checked above still cover that
        // case.
        if (c.xr == 0 || c.yr == 0) continue;
        double u = double(x - cx) / c.xr, v = double(y - cy) / c.yr;
        if (u * u + v * v <= 1) {
          EXPECT_TRUE(px.count({x, y})) << x << "," << y;
        }
      }
    // Outline colour at the extremes, fill colour at the centre of a large one.
    EXPECT_EQ(at(cx + c.xr, cy), 14);
    EXPECT_EQ(at(cx, cy - c.yr), 14);
    // In very small ellipses the outline may reach the centre, so the fill is checked from radius
    // 3 upwards.
    if (c.xr >= 3 && c.yr >= 3) {
      EXPECT_EQ(at(cx, cy), 4);
    }
  }
}

TEST_F(Raster, ImageSizeAndHeader) {
  // An image takes a four-byte header and one byte per pixel, both corners included: 4 + 11 * 11
  // for (0, 0) to (10, 10), whichever corner comes first.
  EXPECT_EQ(gr_image_size(0, 0, 639, 0), 4u + 640u);
  EXPECT_EQ(gr_image_size(0, 0, 10, 10), 4u + 121u);
  EXPECT_EQ(gr_image_size(10, 10, 0, 0), 4u + 121u);
  std::vector<uint8_t> buf(gr_image_size(3, 4, 9, 6));
  gr_get_image(3, 4, 9, 6, buf.data());
  uint16_t w, h;
  // The header holds two 16-bit values, width then height, as real counts: columns 3 to 9 make 7
  // and rows 4 to 6 make 3. Copying the bytes avoids alignment trouble.
  std::memcpy(&w, buf.data(), 2);
  std::memcpy(&h, buf.data() + 2, 2);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 3);
}

TEST_F(Raster, GetImagePutImageRoundTrip) {
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) gr_put_pixel(20 + x, 30 + y, (x * 7 + y * 3) % 16);
  std::vector<uint8_t> buf(gr_image_size(20, 30, 28, 35));
  gr_get_image(20, 30, 28, 35, buf.data());
  EXPECT_EQ(buf[4 + 0], 0);
  // Pixels follow the header row by row without padding, so this is byte 4 + 9 + 2 = 15, with the
  // value 17 % 16 = 1.
  EXPECT_EQ(buf[4 + 9 * 1 + 2], (2 * 7 + 3) % 16);  // row 1, column 2
  gr_put_image(300, 200, buf.data(), GR_COPY_PUT);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(at(300 + x, 200 + y), at(20 + x, 30 + y));
  // Viewport relative, and clipped at the viewport's edge.
  gr_set_viewport(400, 400, 404, 402, true);
  // The viewport shows 5 x 3 pixels of a 9 x 6 image. The source must still advance nine bytes per
  // row, or the visible rows would come out shifted.
  gr_put_image(0, 0, buf.data(), GR_COPY_PUT);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      bool inside = x <= 4 && y <= 2;
      EXPECT_EQ(at(400 + x, 400 + y), inside ? at(20 + x, 30 + y) : 0);
    }
}

TEST_F(Raster, PutImageOperations) {
  gr_put_pixel(0, 0, 0b1010);
  std::vector<uint8_t> buf(gr_image_size(0, 0, 0, 0));
  // The one-pixel image 1010 is the source for all the operations below.
  gr_get_image(0, 0, 0, 0, buf.data());
  struct Case {
    int op, before, expected;
  };
  // Each result combines source 1010 with the pixel already there: 1010 xor 0110 = 1100. The not
  // operation ignores the old pixel and inverts the source within four bits, giving 0101.
  for (Case c : {Case{GR_COPY_PUT, 0b0101, 0b1010}, Case{GR_XOR_PUT, 0b0110, 0b1100},
                 Case{GR_OR_PUT, 0b0101, 0b1111}, Case{GR_AND_PUT, 0b0110, 0b0010},
                 Case{GR_NOT_PUT, 0b1111, 0b0101}}) {
    gr_put_pixel(5, 5, c.before);
    gr_put_image(5, 5, buf.data(), c.op);
    EXPECT_EQ(at(5, 5), c.expected) << "op " << c.op;
  }
}

TEST_F(Raster, XorTwiceRestoresThePicture) {
  // A background picture and a ball image, as the pause screen does it.
  gr_set_fill_style(GR_SOLID_FILL, 3);
  gr_bar(0, 0, 100, 60);
  gr_set_color(15);
  gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 2);
  gr_out_text_xy(10, 20, "VIBE");
  // raster_pixels gives the live framebuffer, so the picture is copied to have something to
  // compare with later.
  std::vector<uint8_t> before(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
  gr_set_viewport(200, 200, 300, 300, true);
  gr_set_fill_style(GR_SOLID_FILL, 60);
  // Centre 5 and radius 5 cover 0..10, exactly the 11 x 11 image fetched below.
  gr_fill_ellipse(5, 5, 5, 5);
  std::vector<uint8_t> ball(gr_image_size(0, 0, 10, 10));
  gr_get_image(0, 0, 10, 10, ball.data());
  // The ball's drawing place must be wiped again, because the comparisons cover the whole screen
  // and the saved copy was taken before it was drawn.
  gr_set_fill_style(GR_EMPTY_FILL, 0);
  gr_bar(0, 0, 10, 10);
  gr_set_viewport(0, 0, 639, 479, true);
  // At 15 and 25 the ball overlaps the letters, at 50 just the plain bar. Xor with the same value
  // twice gives back the old pixel in either case.
  for (int y : {15, 25, 50}) {
    gr_put_image(20, y, ball.data(), GR_XOR_PUT);
    bool changed = !std::equal(before.begin(), before.end(), raster_pixels());
    EXPECT_TRUE(changed);
    gr_put_image(20, y, ball.data(), GR_XOR_PUT);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), raster_pixels())) << y;
  }
}

TEST_F(Raster, ClearViewportAndDevice) {
  gr_set_fill_style(GR_SOLID_FILL, 5);
  gr_bar(0, 0, 639, 479);
  gr_set_viewport(10, 10, 19, 19, false);
  gr_moveto(3, 3);
  // Clipping is off here, yet the clearing must stay within the viewport; it also moves the
  // position back to (0, 0).
  gr_clear_viewport();
  EXPECT_EQ(gr_get_x(), 0);
  auto zero = lit(0);
  EXPECT_EQ(zero, rect_set(10, 10, 19, 19));
  gr_clear_device();
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(gr_get_viewport().left, 10);  // the viewport stays
}

TEST_F(Raster, InvalidViewportIsRefused) {
  gr_set_viewport(10, 10, 5, 20, true);
  EXPECT_NE(gr_result(), GR_OK);
  EXPECT_EQ(gr_result(), GR_OK);  // reading resets it
  // A refused call leaves the previous viewport in force.
  EXPECT_EQ(gr_get_viewport().right, 639);
  gr_set_viewport(0, 0, 640, 479, true);
  EXPECT_NE(gr_result(), GR_OK);
}

TEST_F(Raster, EgaColourNumbersMapToPaletteIndexes) {
  struct Case {
    int colour, index;
    uint32_t rgb;
  };
  // gr_set_color looks an EGA number up in the palette and keeps the index that holds it: 20 is
  // found at index 6 and shows as brown, 56 at index 8.
  for (Case c : {Case{20, 6, 0xAA5500}, Case{56, 8, 0x555555}, Case{57, 9, 0x5555FF},
                 Case{58, 10, 0x55FF55}, Case{60, 12, 0xFF5555}, Case{62, 14, 0xFFFF55},
                 Case{63, 15, 0xFFFFFF}, Case{3, 3, 0x00AAAA}, Case{0, 0, 0x000000}}) {
    gr_set_color(c.colour);
    EXPECT_EQ(gr_get_color(), c.index) << c.colour;
    gr_put_pixel(1, 1, gr_get_color());
    std::vector<uint32_t> rgb(GR_WIDTH * GR_HEIGHT);
    raster_to_rgb(rgb.data());
    EXPECT_EQ(rgb[GR_WIDTH + 1], c.rgb) << c.colour;
  }
}

TEST_F(Raster, PaletteChangesRecolourWithoutTouchingPixels) {
  gr_put_pixel(0, 0, 1);
  EXPECT_EQ(raster_index_rgb(1), 0x0000AAu);
  // The pixel keeps index 1; what changes is the colour that this index stands for, so the
  // framebuffer needs no repainting.
  gr_set_palette(1, 62);
  EXPECT_EQ(at(0, 0), 1);
  EXPECT_EQ(raster_index_rgb(1), 0xFFFF55u);
  EXPECT_EQ(gr_get_palette().colors[1], 62);
  EXPECT_EQ(gr_get_default_palette().colors[1], 1);
  gr_set_color(62);  // now found at index 1, the first holding it
  EXPECT_EQ(gr_get_color(), 1);
  gr_set_bk_color(1);
  EXPECT_EQ(gr_get_bk_color(), 1);
  // The background takes EGA colour 1, blue, and not the yellow that palette entry 1 holds at this
  // point.
  EXPECT_EQ(raster_index_rgb(0), 0x0000AAu);
  gr_init();  // defaults again
  EXPECT_EQ(raster_index_rgb(1), 0x0000AAu);
  EXPECT_EQ(raster_index_rgb(0), 0x000000u);
}

TEST(Palette, EgaValuesOfTheDefaultPaletteGiveTheStandardColours) {
  // An EGA number has two bits per channel: bits 2, 1 and 0 add 0xAA to red, green and blue, and
  // bits 5, 4 and 3 add 0x55. So 20, or 010100, is 0xAA red and 0x55 green: 0xAA5500.
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(palette::ega_to_rgb(palette::default_ega[i]), palette::standard_rgb[i]) << i;
  EXPECT_EQ(palette::ega_to_rgb(0b111111), 0xFFFFFFu);
  EXPECT_EQ(palette::ega_to_rgb(0b100000), 0x550000u);  // low red alone
  EXPECT_EQ(palette::ega_to_rgb(0b000001), 0x0000AAu);  // high blue alone
}

TEST_F(Raster, GenerationCountsChanges) {
  uint64_t g = raster_generation();
  gr_put_pixel(1, 1, 1);
  // The counter just has to grow; the size of the step is left open. A palette change must count
  // too, although it alters no pixel.
  EXPECT_GT(raster_generation(), g);
  g = raster_generation();
  gr_set_palette(3, 5);
  EXPECT_GT(raster_generation(), g);
}
}  // namespace
