// The layout, panel selection with its colours, the data window, the labels
// and the curves, checked against the pixels of the framebuffer.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/plot.h"
#include "graphics_test_support.h"
#include "tui/window.h"

namespace {
// Checks the plotting module on a fixed 640 x 480 screen by comparing panel rectangles, window
// limits and framebuffer pixels with values worked out by hand. Drawing tests follow one order:
// select a panel, gather the data limits with plot_scale, align them to whole divisions with
// plot_digits(0), then draw with plot_curve or plot_digits(1). Each step leaves its result in the
// shared plot_ctx for the next, so the order matters. Expected pixels are absolute, which is why
// panel offsets such as 75 and 38 are added to coordinates inside a viewport.
struct Rect {
  int left, top, right, bottom, clip, tx, ty, frame;
  bool operator==(const Rect&) const = default;
};
// Lets gtest print readable coordinates when two rectangles differ; it must stay in the namespace
// of Rect to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ") clip "
            << r.clip << " text " << r.tx << "," << r.ty << " frame " << r.frame;
}
// Takes the geometry only. The panel colours are left out, so the layout test compares them
// separately.
Rect rect_of(const PlotPanel& p) {
  return {p.left, p.top, p.right, p.bottom, p.clip, p.text_x, p.text_y, p.frame};
}

// The 640 x 480 screen with the 8 x 8 font: H = W = 8, X = 639, Y = 479.
const Rect layout_9[PLOT_PANELS] = {
    {0, 0, 639, 479, 1, 164, 4, 0},      // 0: 20W+4
    {566, 1, 638, 18, 1, 16, 4, 1},      // 1: X-9W-1 .. X-1, 1 .. 2H+2
    {492, 1, 564, 18, 1, 16, 4, 1},      // 2: X-18W-3 .. X-9W-3
    {1, 1, 147, 18, 1, 8, 4, 1},         // 3: 1 .. 18W+3
    {492, 20, 638, 36, 1, 8, 4, 1},      // 4: 2H+4 .. 4H+4
    {75, 20, 490, 36, 1, 8, 4, 0},       // 5: 9W+3 .. X-18W-5
    {1, 461, 427, 478, 0, 8, 4, 1},      // 6: 1 .. 2X/3+1, Y-2H-2 .. Y-1
    {429, 461, 638, 478, 0, 8, 4, 1},    // 7: 2X/3+3 .. X-1
    {75, 443, 564, 459, 0, 8, 4, 0},     // 8: Y-4H-4 .. Y-2H-4
    {1, 38, 73, 441, 1, 8, 4, 0},        // 9: 1 .. 9W+1, 4H+6 .. Y-4H-6
    {75, 38, 564, 441, 1, 8, 4, 0},      // 10
    {566, 38, 638, 459, 1, 8, 4, 0},     // 11: X-9W-1 .. X-1, 4H+6 .. Y-2H-4
};

class Plot : public testing::Test {
 protected:
  void SetUp() override { fresh_plot(); }
  // colour_switch is global and the monochrome test sets it to 0; without this reset the tests
  // after it would draw without colours.
  void TearDown() override { colour_switch = 1; }
};

TEST_F(Plot, ParamsReadTheScreen) {
  EXPECT_EQ(plot_ctx->maxx, 639);
  EXPECT_EQ(plot_ctx->maxy, 479);
  EXPECT_EQ(plot_ctx->maxcolor, 15);
  EXPECT_EQ(plot_ctx->color1, 15);
  EXPECT_EQ(plot_ctx->color2, 1);
  EXPECT_EQ(plot_ctx->ch_height, 8);
  EXPECT_EQ(plot_ctx->ch_width, 8);
  EXPECT_DOUBLE_EQ(plot_ctx->aspect, 1.0);
  // With left and top justification a text position is the upper left corner of its first
  // character, which the pixel checks below rely on.
  EXPECT_EQ(gr_state().h_justify, GR_LEFT_TEXT);
  EXPECT_EQ(gr_state().v_justify, GR_TOP_TEXT);
  EXPECT_EQ(gr_state().fill_style, GR_EMPTY_FILL);
}

TEST_F(Plot, LayoutOfTheNineCharacterColumn) {
  for (int n = 0; n < PLOT_PANELS; ++n) {
    EXPECT_EQ(rect_of(plot_ctx->panels[n]), layout_9[n]) << "panel " << n;
    EXPECT_EQ(plot_ctx->panels[n].color1, 15);
    EXPECT_EQ(plot_ctx->panels[n].color2, 1);
  }
}

TEST_F(Plot, WideSideColumnMovesPlotAreaAndDigits) {
  plot_set_side_width(18);
  // X - 18W - 5 = 490 and X - 18W - 3 = 492.
  EXPECT_EQ(plot_ctx->panels[8].right, 490);
  EXPECT_EQ(plot_ctx->panels[10].right, 490);
  EXPECT_EQ(plot_ctx->panels[11].left, 492);
  EXPECT_EQ(plot_ctx->panels[11].right, 638);
  // After a fresh layout and a return to width 9 the whole table must come back, so the wide
  // column may leave no trace in any panel.
  plot_layout();
  plot_set_side_width(9);
  for (int n = 0; n < PLOT_PANELS; ++n) EXPECT_EQ(rect_of(plot_ctx->panels[n]), layout_9[n]);
}

TEST_F(Plot, SelectFillsFramesAndWritesInPanelColours) {
  plot_select_panel(1, 1, "X");
  EXPECT_EQ(plot_ctx->cur_panel, 1);
  EXPECT_EQ(plot_ctx->cur, &plot_ctx->panels[1]);
  // Panel 1: fill 63 (white, index 15), frame and text in 0.
  EXPECT_EQ(pixel_at(566, 1), 0);
  EXPECT_EQ(pixel_at(638, 18), 0);
  EXPECT_EQ(pixel_at(570, 14), 15);
  // The character cell starts at 566 + 16 = 582 and 1 + 4 = 5 and is 8 x 8. One black pixel in it
  // proves the text, since the fill there is 15.
  bool text_pixel = false;
  for (int y = 5; y < 13; ++y)
    for (int x = 582; x < 590; ++x) text_pixel |= pixel_at(x, y) == 0;
  EXPECT_TRUE(text_pixel);
  // Panel 10 fills with 57 (light blue, index 9) and has no frame.
  plot_select_panel(10, 1, nullptr);
  EXPECT_EQ(pixel_at(75, 38), 9);
  EXPECT_EQ(pixel_at(564, 441), 9);
  // Column 565 is the gap between panels 10 and 11, so the fill must stop exactly at the right
  // edge 564.
  EXPECT_EQ(pixel_at(565, 441), 0);
  EXPECT_EQ(gr_get_color(), 14);  // the curve colour 62
  GrViewport v = gr_get_viewport();
  EXPECT_EQ(v.left, 75);
  EXPECT_EQ(v.bottom, 441);
  EXPECT_TRUE(v.clip);
}

TEST_F(Plot, MonochromeDrawsInWhiteOnBlack) {
  colour_switch = 0;
  plot_select_panel(2, 1, nullptr);
  EXPECT_EQ(pixel_at(492, 1), 15);
  EXPECT_EQ(pixel_at(500, 10), 0);
  plot_select_panel(10, 1, nullptr);
  EXPECT_EQ(gr_get_color(), 15);
  EXPECT_EQ(pixel_at(300, 300), 0);
}

TEST_F(Plot, PanelMessageKeepsTheCurrentPanel) {
  plot_select_panel(10, 0, nullptr);
  plot_panel_message(6, "hello");
  EXPECT_EQ(plot_ctx->cur_panel, 10);
  EXPECT_EQ(gr_get_viewport().left, 75);
  EXPECT_EQ(pixel_at(100, 470), 1);  // panel 6 filled in blue
}

TEST_F(Plot, FrameIsDouble) {
  // Panel 3 starts at (1, 1), so a viewport coordinate is one less than the screen coordinate: w =
  // 147 - 1 = 146, and the inner right edge 142 appears at 143.
  plot_select_panel(3, 0, nullptr);  // fill 3 (cyan), draw 20 (brown, index 6)
  plot_frame();
  EXPECT_EQ(pixel_at(1, 10), 6);    // outer rectangle
  EXPECT_EQ(pixel_at(2, 10), 3);
  EXPECT_EQ(pixel_at(3, 10), 6);    // inner rectangle from (2, 2)
  EXPECT_EQ(pixel_at(143, 10), 6);  // inner right edge at w - 4 = 142
  EXPECT_EQ(pixel_at(144, 10), 3);
}

TEST_F(Plot, EqualValuesWidenTheWindowByHalf) {
  // Three equal y values would give a range of 0, and the scale divides by the range; hence 7
  // becomes 6.5..7.5 while x keeps 1..3.
  const double x[3] = {1, 2, 3}, y[3] = {7, 7, 7};
  plot_scale(1, 3, x, y);
  EXPECT_EQ(plot_ctx->scaled, 1);
  EXPECT_DOUBLE_EQ(plot_ctx->ymin, 6.5);
  EXPECT_DOUBLE_EQ(plot_ctx->ymax, 7.5);
  EXPECT_DOUBLE_EQ(plot_ctx->yrange, 1.0);
  EXPECT_DOUBLE_EQ(plot_ctx->xrange, 2.0);
  const double x2[2] = {4, 4}, y2[2] = {1, 2};
  plot_scale(1, 2, x2, y2);
  EXPECT_DOUBLE_EQ(plot_ctx->xmin, 3.5);
  EXPECT_DOUBLE_EQ(plot_ctx->xmax, 4.5);
}

TEST_F(Plot, ScaleAccumulatesUntilReset) {
  const double x1[2] = {0, 1}, y1[2] = {-1, 1};
  const double x2[2] = {-2, 0.5}, y2[2] = {0, 3};
  plot_scale(1, 2, x1, y1);
  // A first argument of 0 merges with the limits so far: x 0..1 and -2..0.5 give -2..1. The later
  // call with 1 forgets the first curve, and xmax falls to 0.5.
  plot_scale(0, 2, x2, y2);
  EXPECT_DOUBLE_EQ(plot_ctx->xmin, -2);
  EXPECT_DOUBLE_EQ(plot_ctx->xmax, 1);
  EXPECT_DOUBLE_EQ(plot_ctx->ymin, -1);
  EXPECT_DOUBLE_EQ(plot_ctx->ymax, 3);
  plot_scale(1, 2, x2, y2);
  EXPECT_DOUBLE_EQ(plot_ctx->xmax, 0.5);
}

TEST_F(Plot, AlignmentMovesTheWindowToWholeDivisions) {
  const double x[2] = {0, 1}, y[2] = {-3.7, 2.2};
  plot_scale(1, 2, x, y);
  // Aligning rewrites the window itself: y -3.7..2.2 in steps of 1 grows to -4..3, while x 0..1
  // already fits five steps of 0.2.
  EXPECT_EQ(plot_digits(0), 0);
  EXPECT_DOUBLE_EQ(plot_ctx->xmin, 0);
  EXPECT_DOUBLE_EQ(plot_ctx->xmax, 1);
  EXPECT_EQ(plot_ctx->x_count, 5);
  EXPECT_DOUBLE_EQ(plot_ctx->ymin, -4);
  EXPECT_DOUBLE_EQ(plot_ctx->ymax, 3);
  EXPECT_DOUBLE_EQ(plot_ctx->yrange, 7);
}

TEST_F(Plot, AlignmentReportsBothAxes) {
  const double x[2] = {0, 5e18}, y[2] = {0, 4e18};
  plot_scale(1, 2, x, y);
  // An axis wider than 1e18 contributes 2, so two of them give 4; with y reduced to 0..1 only the
  // 2 of x remains.
  EXPECT_EQ(plot_digits(0), 4);
  const double y2[2] = {0, 1};
  plot_scale(1, 2, x, y2);
  EXPECT_EQ(plot_digits(0), 2);
}

// The curve 0..10 x 0..5 aligns to 0..12 (six steps of 2) x 0..6 (six of 1).
// The plot area is 489 x 403 pixels: xscale 40.75, yscale 403/6.
TEST_F(Plot, CurvePointsLandOnTheirPixels) {
  plot_select_panel(10, 1, nullptr);
  const double wx[2] = {0, 10}, wy[2] = {0, 5};
  plot_scale(1, 2, wx, wy);
  const double x[3] = {0, 10, 10}, y[3] = {2.5, 2.5, 5};
  ASSERT_EQ(plot_digits(0), 0);
  EXPECT_DOUBLE_EQ(plot_ctx->xmax, 12);
  EXPECT_DOUBLE_EQ(plot_ctx->ymax, 6);
  plot_curve(3, x, y);
  EXPECT_DOUBLE_EQ(plot_ctx->xscale, 489.0 / 12);
  EXPECT_DOUBLE_EQ(plot_ctx->yscale, 403.0 / 6);
  // y = 2.5 -> trunc(3.5 * 403 / 6) = 235; x = 10 -> trunc(407.5) = 407.
  for (int x_px = 0; x_px <= 407; x_px += 37) EXPECT_EQ(pixel_at(75 + x_px, 38 + 235), 14) << x_px;
  // The end is truncated, not rounded: 407.5 rounded would light this pixel.
  EXPECT_EQ(pixel_at(75 + 408, 38 + 235), 9);
  EXPECT_EQ(pixel_at(75 + 407, 38 + 235 - 1), 14);  // the vertical leg up to y = 5
  // y = 5 -> trunc(67.1666) = 67.
  EXPECT_EQ(pixel_at(75 + 407, 38 + 67), 14);
  EXPECT_EQ(pixel_at(75 + 407, 38 + 66), 9);
}

TEST_F(Plot, OnePointCurveOnlyMoves) {
  plot_select_panel(10, 1, nullptr);
  const double x[2] = {0, 1}, y[2] = {0, 1};
  plot_scale(1, 2, x, y);
  plot_digits(0);
  const double px[1] = {0.5}, py[1] = {0.5};
  plot_curve(1, px, py);
  // ASSERT stops at the first wrong pixel instead of reporting up to 490 x 404 of them.
  for (int sy = 38; sy <= 441; ++sy)
    for (int sx = 75; sx <= 564; ++sx) ASSERT_EQ(pixel_at(sx, sy), 9);
  // The pen position is relative to the viewport and truncated: 244.5 gives 244 and 201.5 gives
  // 201.
  EXPECT_EQ(gr_get_x(), int(0.5 * 489));
  EXPECT_EQ(gr_get_y(), int(0.5 * 403));
}

TEST_F(Plot, PointsFarOutsideAreClipped) {
  plot_select_panel(10, 1, nullptr);
  const double x[2] = {0, 1}, y[2] = {0, 1};
  plot_scale(1, 2, x, y);
  plot_digits(0);
  // The window was scaled from 0..1 alone, so 1e300 does not stretch it; its pixel row would not
  // fit an int and has to be limited before drawing.
  const double cx[2] = {0.5, 0.5}, cy[2] = {0.5, 1e300};
  plot_curve(2, cx, cy);
  EXPECT_EQ(pixel_at(75 + 244, 38), 14);   // reaches the top edge
  EXPECT_EQ(pixel_at(75 + 244, 37), 0);    // and stops there
}

// Labels of the 0..1 x -3.7..2.2 picture: x "0 2 4 6 8" and "*E-1", y from
// the top "*E0", "     2" ... "    -3"; the frame and the tick marks.
TEST_F(Plot, DigitsAndTicksOfAPicture) {
  const double x[2] = {0, 1}, y[2] = {-3.7, 2.2};
  plot_select_panel(10, 1, nullptr);
  plot_scale(1, 2, x, y);
  ASSERT_EQ(plot_digits(0), 0);
  // The names must be set before plot_digits(1), which writes them into the title panel.
  plot_ctx->fun_name = "Y";
  plot_ctx->arg_name = "T";
  EXPECT_EQ(plot_digits(1), 0);
  EXPECT_EQ(plot_ctx->cur_panel, 10);
  // A copy is needed because the reference picture is drawn into the same framebuffer.
  std::vector<uint8_t> drawn(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);

  // The same picture written by hand on a clean screen.
  fresh_plot();
  plot_select_panel(10, 1, nullptr);
  gr_rectangle(0, 0, 489, 403);
  // (u, v) -> (u * 489 / 1, (3 - v) * 403 / 7); ticks a fifth of a step long.
  auto line = [](double u1, double v1, double u2, double v2) {
    const double xs = 489.0 / 1, ys = 403.0 / 7;
    gr_line(int(u1 * xs), int((3 - v1) * ys), int(u2 * xs), int((3 - v2) * ys));
  };
  // Only inner divisions get ticks, as the outer ones coincide with the frame. A fifth of a step
  // is 0.2 on y (step 1) and 0.04 on x (step 0.2).
  for (int i = 1; i < 5; ++i) {
    const double u = i * 0.2;
    line(u, -4, u, -4 + 0.2);
    line(u, 3, u, 3 - 0.2);
  }
  for (int i = 1; i < 7; ++i) {
    const double v = -4 + i * 1.0;
    line(0, v, 0.04, v);
    line(1, v, 1 - 0.04, v);
  }
  // No clipping here: the exponent at y = 10 covers rows 10..17, one row below the bar, which ends
  // at 16.
  gr_set_viewport(75, 443, 564, 459, false);
  gr_set_fill_style(GR_SOLID_FILL, 7);
  gr_bar(0, 0, 489, 16);
  gr_set_color(0);
  const char* xl[5] = {"0", "2", "4", "6", "8"};
  // Five labels mark the left ends of five intervals, at 0, 97, 195, 293 and 391; the right end
  // gets none.
  for (int i = 0; i < 5; ++i) gr_out_text_xy(i * 489 / 5, 0, xl[i]);
  gr_out_text_xy(4 * 489 / 5, 10, "*E-1");
  // The fill 7 and colour 0 set for the x digits still apply to this column.
  gr_set_viewport(1, 38, 73, 441, true);
  gr_bar(0, 0, 72, 403);
  // The exponent takes the place of the top value 3, and the bottom value -4 has no label. Numbers
  // are padded to six characters so that their last digits line up.
  const char* yl[7] = {"*E0", "     2", "     1", "     0", "    -1", "    -2", "    -3"};
  for (int i = 0; i < 7; ++i) gr_out_text_xy(8, i * 403 / 7, yl[i]);
  gr_set_viewport(75, 20, 490, 36, true);
  gr_set_fill_style(GR_SOLID_FILL, 4);
  gr_bar(0, 0, 415, 16);
  gr_set_color(14);
  gr_out_text_xy(8, 4, " Y = F( T )");
  const uint8_t* want = raster_pixels();
  int differ = 0;
  // The whole screen is compared, so a stray pixel outside the panels fails too.
  for (int i = 0; i < GR_WIDTH * GR_HEIGHT; ++i) differ += drawn[i] != want[i];
  EXPECT_EQ(differ, 0);
}

TEST_F(Plot, TitleWithFunctionOnly) {
  plot_ctx->fun_name = "Ampl";
  // Without an argument name the title is the bare function name, with no "= F( )" around it.
  plot_ctx->arg_name = nullptr;
  const double x[2] = {0, 1}, y[2] = {0, 1};
  plot_scale(1, 2, x, y);
  plot_digits(0);
  plot_digits(1);
  std::vector<uint8_t> drawn(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
  // The expected title is painted over the finished picture: the bar covers panel 5 completely,
  // and only that panel is compared.
  gr_set_viewport(75, 20, 490, 36, true);
  gr_set_fill_style(GR_SOLID_FILL, 4);
  gr_bar(0, 0, 415, 16);
  gr_set_color(14);
  gr_out_text_xy(8, 4, "Ampl");
  for (int sy = 20; sy <= 36; ++sy)
    for (int sx = 75; sx <= 490; ++sx) ASSERT_EQ(drawn[sy * GR_WIDTH + sx], pixel_at(sx, sy));
}
}  // namespace
