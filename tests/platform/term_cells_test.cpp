// Pictures drawn into terminal cells from the display list and the pixels,
// and the display list itself.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp866.h"
#include "platform/display_list.h"
#include "platform/raster.h"
#include "platform/term/term_cells.h"

namespace {
CellPicture cells_now(int cols, int rows) {
  uint32_t rgb[16];
  for (int i = 0; i < 16; ++i) rgb[i] = raster_index_rgb(i);
  return picture_cells(raster_pixels(), rgb, display_list::ops(), cols, rows);
}

std::string row_text(const CellPicture& p, int row) { return cell_picture_row_text(p, row); }

bool is_braille(char32_t c) { return c > 0x2800 && c <= 0x28FF; }

// A blue panel with a white frame, a yellow curve, a title and a list of
// lines 8 pixels apart: the shapes of a result picture.
void draw_sample() {
  gr_init();
  gr_set_fill_style(GR_SOLID_FILL, 1);
  gr_bar(80, 40, 480, 440);
  gr_set_color(15);
  gr_rectangle(80, 40, 480, 440);
  gr_set_color(14);
  gr_moveto(100, 400);
  for (int x = 100; x <= 460; x += 20) gr_lineto(x, 400 - (x - 100) / 2);
  gr_set_color(15);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  gr_out_text_xy(160, 8, "* FREE VIBRATIONS *");
  for (int i = 0; i < 6; ++i)
    gr_out_text_xy(496, 100 + 8 * i, ("M" + std::to_string(i) + " = 0.5").c_str());
}
}  // namespace

TEST(DisplayList, LinetoCurveIsOnePolylineAndClearEmptiesIt) {
  draw_sample();
  int polylines_of_14 = 0;
  std::size_t points = 0;
  for (const GrOp& op : display_list::ops())
    if (op.kind == GrOp::polyline && op.color == 14) ++polylines_of_14, points = op.points.size();
  EXPECT_EQ(polylines_of_14, 1);
  EXPECT_EQ(points, 20u);  // the start and 19 segments
  gr_clear_device();
  EXPECT_TRUE(display_list::ops().empty());
}

TEST(DisplayList, AFillDropsWhatItCovers) {
  draw_sample();
  std::size_t before = display_list::ops().size();
  gr_set_fill_style(GR_SOLID_FILL, 0);
  gr_bar(490, 90, 639, 200);  // over the list of lines
  int texts = 0;
  for (const GrOp& op : display_list::ops())
    if (op.kind == GrOp::text && op.box.x1 >= 490) ++texts;
  EXPECT_EQ(texts, 0);
  EXPECT_LT(display_list::ops().size(), before);
  // Redrawing the same thing again and again keeps the list as it was.
  for (int i = 0; i < 1000; ++i) {
    gr_bar(490, 90, 639, 200);
    gr_out_text_xy(496, 100, "Time");
  }
  EXPECT_LE(display_list::ops().size(), before);
}

TEST(TermCells, TextsAsCharactersLinesAsBrailleFillsAsBackground) {
  draw_sample();
  for (auto [cols, rows] : {std::pair{80, 25}, std::pair{160, 50}, std::pair{120, 40}}) {
    CellPicture p = cells_now(cols, rows);
    ASSERT_EQ(p.cols, cols);
    EXPECT_NE(row_text(p, 11 * rows / GR_HEIGHT).find("* FREE VIBRATIONS *"), std::string::npos)
        << cols;
    // Every line of the list is readable, in its order, even where the
    // lines are closer than a cell row.
    std::string all;
    for (int r = 0; r < rows; ++r) all += row_text(p, r) + "\n";
    std::size_t at = 0;
    for (int i = 0; i < 6; ++i) {
      std::size_t f = all.find("M" + std::to_string(i) + " = 0.5", at);
      ASSERT_NE(f, std::string::npos) << cols << "x" << rows << " line " << i << "\n" << all;
      at = f + 1;
    }
    // The curve: Braille cells in its own colour inside the panel.
    int curve = 0;
    for (const PictureCell& c : p.cells)
      if (is_braille(c.glyph) && c.fg == raster_index_rgb(14)) ++curve;
    EXPECT_GE(curve, cols / 8) << cols;
    // The panel's inside has the panel colour as background.
    EXPECT_EQ(p.at(rows / 2, cols / 4).bg, raster_index_rgb(1)) << cols;
  }
}

TEST(TermCells, TextTakesNoDotsAndALaterTextWins) {
  gr_init();
  gr_set_color(15);
  gr_out_text_xy(0, 0, "AAAA");
  gr_out_text_xy(0, 0, "BB");  // drawn over, at the same place
  CellPicture p = cells_now(80, 25);
  EXPECT_EQ(row_text(p, 0).substr(0, 4), "BB  ");
}

TEST(TermCells, UpdateSendsOnlyChangedCells) {
  draw_sample();
  CellPicture a = cells_now(80, 25);
  std::string first = cell_picture_update(nullptr, a, true);
  EXPECT_GT(first.size(), 2000u);
  EXPECT_EQ(cell_picture_update(&a, a, true), "");
  gr_set_color(12);
  gr_out_text_xy(8, 460, "X");
  CellPicture b = cells_now(80, 25);
  std::string change = cell_picture_update(&a, b, false);
  EXPECT_LT(change.size(), 40u);
  EXPECT_NE(change.find("\x1b[25;2H"), std::string::npos) << change;
  EXPECT_NE(change.find("X"), std::string::npos);
  // A picture of another size is sent whole.
  EXPECT_GT(cell_picture_update(&a, cells_now(100, 30), true).size(), 2000u);
}

// Looking again only at the cells over changed pixels gives the same cells
// as looking at all of them.
TEST(TermCells, ChangedCellsOnlyGiveTheSamePicture) {
  draw_sample();
  CellPicture before = cells_now(80, 25);
  gr_set_fill_style(GR_SOLID_FILL, 4);
  gr_bar(300, 200, 340, 230);
  gr_set_color(15);
  gr_out_text_xy(300, 210, "OK");
  uint32_t rgb[16];
  for (int i = 0; i < 16; ++i) rgb[i] = raster_index_rgb(i);
  GrRect changed{300, 200, 340, 230};
  CellPicture part = picture_cells(raster_pixels(), rgb, display_list::ops(), 80, 25, &before,
                                   &changed);
  CellPicture all = cells_now(80, 25);
  for (std::size_t i = 0; i < all.cells.size(); ++i)
    EXPECT_TRUE(part.cells[i] == all.cells[i]) << "row " << i / 80 << " col " << i % 80 << ": "
                                              << int(part.cells[i].glyph) << " vs " << int(all.cells[i].glyph);
  EXPECT_FALSE(part.cells == before.cells);
}

// Black texts on a yellow side panel, in lines 8 pixels apart: at 160 x 50
// a cell row is 9.6 pixels, so many cells lie wholly under text boxes and
// have no pixel of their own to take a colour from. Each text keeps the
// panel's colour behind it, whatever the grid and wherever the text lands.
TEST(TermCells, TextsStandOnThePanelTheyAreDrawnIn) {
  gr_init();
  gr_set_fill_style(GR_SOLID_FILL, 14);
  gr_bar(480, 40, 639, 440);
  gr_set_color(0);
  gr_rectangle(480, 40, 639, 440);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  for (int i = 0; i < 20; ++i)
    gr_out_text_xy(488, 48 + 8 * i, ("C" + std::to_string(i) + " is ARGUMENT.").c_str());
  for (auto [cols, rows] : {std::pair{80, 25}, std::pair{100, 30}, std::pair{160, 50}}) {
    CellPicture p = cells_now(cols, rows);
    int letters = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const PictureCell& cell = p.at(r, c);
        if (cell.glyph < U'0' || cell.glyph > U'z') continue;
        ++letters;
        EXPECT_EQ(cell.fg, raster_index_rgb(0)) << cols << "x" << rows << " at " << r << "," << c;
        EXPECT_EQ(cell.bg, raster_index_rgb(14)) << cols << "x" << rows << " at " << r << "," << c
                                                 << ": " << row_text(p, r);
      }
    EXPECT_GT(letters, 100) << cols << "x" << rows;
  }
}

// The bottom of a result picture at 80 x 25: the x-axis digits, the axis
// unit label just below them (one cell row holds both, so it moves down a
// row) and the prompt of the status panel in the last row. The prompt
// stays, whichever is drawn first; so do the digits.
TEST(TermCells, APromptWinsOverALabelMovedIntoItsRow) {
  for (bool prompt_first : {false, true}) {
    SCOPED_TRACE(prompt_first ? "prompt first" : "label first");
    gr_init();
    gr_set_color(15);
    gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
    // Where a Dynamics picture has them.
    // Where a Dynamics picture has them, each on its panel.
    gr_set_fill_style(GR_SOLID_FILL, 7);
    gr_bar(0, 0, 639, 461);
    auto prompt = [] {
      gr_set_fill_style(GR_SOLID_FILL, 15);
      gr_bar(432, 462, 639, 479);
      gr_set_color(0);
      gr_out_text_xy(437, 466, "  Press Any KEY");
      gr_set_color(15);
    };
    if (prompt_first) prompt();
    gr_out_text_xy(386, 444, "40");
    gr_out_text_xy(438, 444, "45");
    gr_out_text_xy(438, 454, "*E-1");
    if (!prompt_first) prompt();
    CellPicture p = cells_now(80, 25);
    EXPECT_NE(row_text(p, 24).find("Press Any KEY"), std::string::npos) << row_text(p, 24);
    EXPECT_NE(row_text(p, 23).find("45"), std::string::npos) << row_text(p, 23);
    EXPECT_NE(row_text(p, 23).find("40"), std::string::npos) << row_text(p, 23);
  }
}

// A window drawn over a picture (a lesson's explanation) hides the part of
// an axis digit it covers, even where the digit's box sticks out of it: no
// stray digit stands before the window's first word.
TEST(TermCells, AWindowHidesTheTextsItCovers) {
  gr_init();
  gr_set_color(15);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  gr_out_text_xy(40, 336, "5");
  gr_set_fill_style(GR_SOLID_FILL, 1);
  gr_bar(42, 326, 600, 420);  // the window, over most of the digit
  gr_set_color(14);
  gr_out_text_xy(56, 336, "argument");
  CellPicture p = cells_now(80, 25);
  int row = 17;  // (336 + 343) / 2 at 19.2 pixels a row
  EXPECT_EQ(row_text(p, row).find('5'), std::string::npos) << row_text(p, row);
  EXPECT_NE(row_text(p, row).find("argument"), std::string::npos) << row_text(p, row);
}

// A side column longer than the rows of a small terminal (lines 8 pixels
// apart, a cell row 19.2 pixels at 80 x 25): the lines that find no row
// below go on in a second column to the left, so every line shows.
TEST(TermCells, ALongSideColumnFlowsIntoASecondColumn) {
  gr_init();
  gr_set_color(15);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  const int lines = 36;
  for (int i = 0; i < lines; ++i)
    gr_out_text_xy(496, 40 + 8 * i, ("v" + std::to_string(100 + i) + " = 0.5").c_str());
  CellPicture p = cells_now(80, 25);
  std::string all;
  for (int r = 0; r < 25; ++r) all += row_text(p, r) + "\n";
  for (int i = 0; i < lines; ++i)
    EXPECT_NE(all.find("v" + std::to_string(100 + i) + " = 0.5"), std::string::npos) << i << "\n" << all;
  // Two columns, not more: every line starts at one of two places.
  std::set<std::size_t> starts;
  for (int r = 0; r < 25; ++r)
    for (std::size_t at = row_text(p, r).find('v'); at != std::string::npos;
         at = row_text(p, r).find('v', at + 1))
      starts.insert(at);
  EXPECT_EQ(starts.size(), 2u) << all;
}

// The same in a picture's own shape: the column stands on its panel, drawn
// through the panel's viewport, and the prompt holds the bottom row. The
// lines that go on to the left lie outside that viewport and show all the
// same, also over a panel filled after them (lesson 2's fifth curve-set
// value was missing at 80 x 25).
TEST(TermCells, ASideColumnInItsViewportFlowsIntoASecondColumn) {
  gr_init();
  gr_set_fill_style(GR_SOLID_FILL, 1);
  gr_bar(72, 40, 488, 440);  // the plot
  gr_set_color(0);
  gr_set_text_justify(GR_LEFT_TEXT, GR_TOP_TEXT);
  gr_set_fill_style(GR_SOLID_FILL, 14);
  gr_bar(490, 38, 639, 460);
  gr_set_viewport(490, 38, 639, 460, true);
  // Starting lower, as after the name, date and time: the last lines reach
  // the prompt's row before they give up flowing down.
  const int lines = 22;
  for (int i = 0; i < lines; ++i)
    gr_out_text_xy(2, 68 + 8 * i, ("v" + std::to_string(100 + i) + " = 0.5").c_str());
  gr_set_viewport(0, 0, 639, 479, true);
  // The plot filled again after the column, as a picture does: it stands
  // under the second column but hides none of it.
  gr_set_fill_style(GR_SOLID_FILL, 1);
  gr_bar(72, 40, 488, 440);
  // The prompt drawn after the column too: its row is no room for a line.
  gr_set_fill_style(GR_SOLID_FILL, 15);
  gr_bar(432, 462, 639, 479);
  gr_out_text_xy(437, 466, "  Press Any KEY");
  CellPicture p = cells_now(80, 25);
  std::string all;
  for (int r = 0; r < 25; ++r) all += row_text(p, r) + "\n";
  for (int i = 0; i < lines; ++i)
    EXPECT_NE(all.find("v" + std::to_string(100 + i) + " = 0.5"), std::string::npos) << i << "\n" << all;
  EXPECT_NE(row_text(p, 24).find("Press Any KEY"), std::string::npos) << all;
}
