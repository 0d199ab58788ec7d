// The batch mode's --picture: the SVG holds each curve of the run as one
// polyline whose points are the run's values through the picture's scale;
// the PNG is the framebuffer.
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/plot.h"
#include "test_support.h"

namespace {
// Binary mode keeps PNG bytes unchanged. A file that cannot be opened gives an empty string, so a
// missing picture shows up in the caller's checks on the contents.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using Points = std::vector<std::pair<double, double>>;

// Polylines drawn in the plot area with exactly `count` points.
std::vector<Points> curves_in(const std::string& svg, std::size_t count) {
  std::vector<Points> curves;
  std::regex poly("<polyline [^>]*points=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), poly); it != std::sregex_iterator();
       ++it) {
    Points p;
    std::istringstream in((*it)[1].str());
    double x, y;
    // Takes the comma inside each "x,y" pair; the blanks between pairs are skipped by >> itself.
    char comma;
    while (in >> x >> comma >> y) p.emplace_back(x, y);
    if (p.size() == count) curves.push_back(p);
  }
  return curves;
}
}  // namespace

// The order of the polylines in the file is not assumed: each result column is looked up among all
// the curves by its points.
TEST(PictureExport, SvgCurvesAreTheRunsValues) {
  const std::string svg_path = vibe_test_tmp() + "eigens.svg";
  const BatchResult r = run_batch("eigens", {"--variant=mech:1", "--range=1:3:25",
                                             "--picture=" + svg_path});
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string svg = read_all(svg_path);
  ASSERT_NE(svg.find("<svg"), std::string::npos);
  // Column 2 is the abscissa and the results start at column 3, two per coordinate: a row of 9
  // columns gives n = 3.
  const int n = (int(r.header.size()) > 0) ? (int(r.rows[0].size()) - 3) / 2 : 0;
  ASSERT_GT(n, 0);
  std::vector<Points> curves = curves_in(svg, 25);
  // Frequencies and dampings of every coordinate: two curves each.
  ASSERT_EQ(int(curves.size()), 2 * n);
  // The scale is the one the run left in the plot context, so it has to be read before another
  // picture changes it.
  const PlotContext& c = *plot_ctx;
  const PlotPanel& area = c.panels[PANEL_PLOT];
  int matched = 0;
  for (int j = 0; j < 2 * n; ++j) {
    // Which curve is result j: the one whose points all agree to a pixel.
    for (const Points& p : curves) {
      bool all = true;
      for (int i = 0; i < 25 && all; ++i) {
        const std::vector<double>& row = r.rows[std::size_t(i)];
        // The offset is cut to a whole pixel and 0.5 moves it to the pixel's centre: left 100 and
        // offset 37.8 give 137.5. Below, y is measured from ymax because rows grow downwards.
        double want_x = area.left + int((row[2] - c.xmin) * c.xscale) + 0.5;
        double want_y = area.top + int((c.ymax - row[3 + j]) * c.yscale) + 0.5;
        all = std::abs(p[std::size_t(i)].first - want_x) <= 1e-9 &&
              std::abs(p[std::size_t(i)].second - want_y) <= 1e-9;
      }
      if (all) {
        ++matched;
        break;
      }
    }
  }
  EXPECT_EQ(matched, 2 * n);
  std::remove(svg_path.c_str());
}

TEST(PictureExport, PngIsTheFramebufferAndErrorsSaySo) {
  // The capital extension checks that the format is chosen without regard to case.
  const std::string png_path = vibe_test_tmp() + "dyn.PNG";
  BatchResult r = run_batch("dynamics", {"--picture=" + png_path});
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string png = read_all(png_path);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Width and height are big-endian words after the 8-byte signature and the chunk's length and
  // type; the explicit length keeps the literal's zero bytes.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));  // 640 x 480
  std::remove(png_path.c_str());

  // A folder under the picture's name passes the extension check, so the failure comes from the
  // writing.
  std::filesystem::create_directory(vibe_test_tmp() + "folder.svg");
  struct Case {
    std::vector<std::string> options;
    const char* says;
  };
  const Case cases[] = {
      {{"--picture=x.gif"}, ".png or .svg"},
      {{"--picture=.svg"}, ".png or .svg"},
      {{"--range=1:1:1", "--picture=x.svg"}, "2 points or more"},
      {{"--picture=/nonexistent-dir/x.svg"}, "cannot write"},
      {{"--picture=" + vibe_test_tmp() + "folder.svg"}, "cannot write"},  // never replaced
  };
  for (const Case& c : cases) {
    r = run_batch("eigens", c.options);
    EXPECT_EQ(r.status, 2) << c.options.back();
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
  }
}
