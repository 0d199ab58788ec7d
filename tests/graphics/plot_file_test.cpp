// PLOT picture files: the writer's records, the reader's rules, and a curve
// written and read back landing on the pixels and SVG points computed here
// from the page layout.
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/plot.h"
#include "graphics/plot_file.h"
#include "platform/raster.h"

namespace {
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Recorder : PlotSink {
  std::vector<std::string> ops;
  void add(const char* op, double x, double y) {
    char b[96];
    std::snprintf(b, sizeof b, "%s %.4g %.4g", op, x, y);
    ops.push_back(b);
  }
  void move(double x, double y) override { add("move", x, y); }
  void line(double x, double y) override { add("line", x, y); }
  void pen(int p) override { ops.push_back("pen " + std::to_string(p)); }
  void text(double x, double y, const char* t) override {
    add("text", x, y);
    ops.back() += std::string(" ") + t;
  }
  void clear() override { ops.push_back("clear"); }
  void pause() override { ops.push_back("pause"); }
  void dotted(bool on) override { ops.push_back(on ? "dotted" : "solid"); }
};

std::vector<std::string> drawn(const std::string& text, int* errors = nullptr) {
  plot_start("", 1);
  const int e = plot_scan(text);
  if (errors) *errors = e;
  Recorder r;
  plot_draw(text, r);
  r.ops.erase(r.ops.begin());  // the reader's own first pen
  return r.ops;
}

TEST(PlotFile, WriterRecords) {
  const std::string path = vibe_test_tmp() + "w.plo";
  ASSERT_EQ(plot_start(path.c_str(), 0), 0);
  plot_sp(16);  // modulo 16, and 0 becomes 1
  plot_sp(19);
  plot_ma(1.23456, -0.000012345);
  plot_ps(4.9, 7, "say \"hi\"");
  plot_ro(720);
  plot_stop();
  EXPECT_EQ(slurp(path),
            "SP 1 \nTR 0          0         \nSC 1          1         \nPI 0          0         \n"
            "RO 0         \nSP 1 \nSP 3 \nMA 1.235      -1.234e-05\n"
            "PS 4.9        7          0.1   0     \"say 'hi'\"\nRO 720       \n");
  EXPECT_EQ(plot_start("/nonexistent-dir/x.plo", 0), 1);
}

TEST(PlotFile, ReaderRules) {
  struct Case {
    const char* text;
    std::vector<std::string> ops;
    int errors;
  } cases[] = {
      {"sp 3\nma 1 2\npa 3 4\n", {"pen 3", "move 1 2", "line 3 4"}, 0},  // lower case
      {"MA 1 2\nPR 1 1\nMR 1 0\n", {"move 1 2", "line 2 3", "move 3 3"}, 0},
      {"MA 1\nPA 5\n", {}, 0},                 // too few numbers: ignored
      {"MX 1 2\nPQ 1 2\nXX\nSQ 1\n", {}, 4},    // unknown records
      {"\n\nab\n", {}, 3},                      // shorter than three characters
      {"PS 1 2 0.1 0 \"\"\n", {}, 0},           // an empty text: ignored, point and all
      {"PS 1 2 0.1 0 \"a\"b\" c\"\n", {"text 1 2 a"}, 0},
      {"PS 1 2 0.1 0 \"open\n", {"text 1 2 open"}, 0},
      {"PS 1 2 0.1\n", {}, 0},
      {"SS \"note\"\n", {}, 0},
      {"RO 720\nRO -720\nRO 360\nRO -360\n", {"pause", "clear", "dotted", "solid"}, 0},
      {"RO 90\nMA 1 0\n", {"move 6.123e-17 1"}, 0},
      {"TR 1 1\nSC 2 3\nPI 1 0\nMA 2 1\n", {"move 4 6"}, 0},
      {"SP 0\nSP -3\n", {"pen 13"}, 0},         // pen 0 keeps the pen
      {"MA 1e308 1\nSC 10 10\nMA 2e29 1\nMA nan 1\n", {}, 3},  // too far to draw
      {"MA 1 2\nPA 3 4", {"move 1 2", "line 3 4"}, 0},  // the last line has no newline
  };
  for (const Case& c : cases) {
    int errors = -1;
    EXPECT_EQ(drawn(c.text, &errors), c.ops) << c.text;
    EXPECT_EQ(errors, c.errors) << c.text;
  }
}

TEST(PlotFile, LongLinesAndTheWindow) {
  // 300 characters: 128 read, one dropped, 128 read, one dropped, 42 read.
  int errors = -1;
  drawn("MA 1 2" + std::string(294, ' ') + "\n", &errors);
  EXPECT_EQ(errors, 2);
  // All points on one vertical line: the x extent is 1 wide plus margins.
  plot_start("", 1);
  plot_scan("MA 2 0\nPA 2 10\n");
  double xmin, xmax, ymin, ymax;
  plot_window(xmin, xmax, ymin, ymax);
  EXPECT_DOUBLE_EQ(xmax - xmin, 1.05);
  EXPECT_DOUBLE_EQ(ymin, -0.25);
  EXPECT_DOUBLE_EQ(ymax, 10.25);
  // No point at all still gives a usable window.
  plot_scan("SP 2\n");
  plot_window(xmin, xmax, ymin, ymax);
  EXPECT_GT(xmax, xmin);
  EXPECT_GT(ymax, ymin);
}

// A curve through the writer and back: each data point lands where the page
// layout puts it, within the rounding of four significant digits.
TEST(PlotFile, RoundTripPixelsAndSvg) {
  PlotContext ctx{};
  plot_ctx = &ctx;
  ctx.xmin = 0, ctx.xrange = 10, ctx.ymin = -1, ctx.yrange = 2;
  std::vector<double> x, y;
  for (int i = 0; i < 40; ++i) x.push_back(i * 10.0 / 39), y.push_back(std::sin(x.back()));
  const std::string path = vibe_test_tmp() + "rt.plo";
  ASSERT_EQ(plot_start(path.c_str(), 0), 0);
  plot_page_frame();
  plot_sp(4);
  plot_polyline(int(x.size()), x.data(), y.data());
  plot_stop();
  const std::string text = slurp(path);

  // The page 10.2 x 7.5 from (0, 0), widened by 2.5 % on each side, fills 639 x 479.
  const double wx0 = -0.255, wx1 = 10.455, wy0 = -0.1875, wy1 = 7.6875;
  auto px = [&](double u) { return (u - wx0) * 639 / (wx1 - wx0); };
  auto py = [&](double v) { return (wy1 - v) * 479 / (wy1 - wy0); };
  auto page_u = [&](double xv) { return 1.0 + xv * 3.7 / 10; };
  auto page_v = [&](double yv) { return 1.0 + (yv + 1) * 6.0 / 2; };

  EXPECT_EQ(plot_draw_raster(text, 639, 479), 0);
  const uint8_t* pix = raster_pixels();
  for (size_t i = 0; i < x.size(); ++i) {
    const int cx = int(std::lround(px(page_u(x[i])))), cy = int(std::lround(py(page_v(y[i]))));
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy)
      for (int dx = -1; dx <= 1 && !found; ++dx)
        found = pix[(cy + dy) * GR_WIDTH + cx + dx] == 4;
    EXPECT_TRUE(found) << "point " << i << " at " << cx << "," << cy;
  }
  // The page border in pen 1 and the plot area border in pen 2.
  auto near = [&](double u, double v, int colour) {
    const int cx = int(px(u)), cy = int(py(v));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (pix[(cy + dy) * GR_WIDTH + cx + dx] == colour) return true;
    return false;
  };
  EXPECT_TRUE(near(0, 3.0, 1));
  EXPECT_TRUE(near(1.0, 3.0, 2));

  // The SVG: the pen-4 path holds the same points.
  const std::string svg = plot_svg(text, 639, 479);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("<path d=\"([^\"]*)\" stroke=\"#aa0000\"")));
  std::istringstream pts(m[1].str());
  std::vector<std::pair<double, double>> got;
  for (std::string op; pts >> op;) {
    double yy;
    pts >> yy;
    got.emplace_back(std::stod(op.substr(1)), yy);
  }
  ASSERT_GE(got.size(), x.size());
  const size_t off = got.size() - x.size();
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_NEAR(got[off + i].first, px(page_u(x[i])), 0.2) << i;
    EXPECT_NEAR(got[off + i].second, py(page_v(y[i])), 0.2) << i;
  }
}
}  // namespace
