#include "platform/svg_write.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "platform/cp866.h"
#include "platform/raster.h"

namespace {
std::string colour(uint32_t rgb) {
  // Room for '#', six digits and the terminator; the mask below keeps a set top byte from making
  // the number longer than that.
  char s[8];
  std::snprintf(s, sizeof s, "#%06x", unsigned(rgb & 0xFFFFFF));
  return s;
}

std::string escaped(const std::string& cp866_text) {
  std::string out;
  for (unsigned char c : cp866_text) {
    if (c < 32) c = ' ';  // control characters are not allowed in XML
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: cp866::append_utf8(out, cp866::to_unicode(c));
    }
  }
  return out;
}

// Clip rectangles are few (one per panel): each becomes one clipPath.
struct Clips {
  std::map<std::tuple<int, int, int, int>, int> ids;
  std::string defs;
  std::string ref(const GrRect& r) {
    auto key = std::make_tuple(r.x1, r.y1, r.x2, r.y2);
    // The size is read before the insertion, so ids run 0, 1, 2 and so on; a rectangle seen before
    // keeps its id and adds no second definition.
    auto [it, fresh] = ids.emplace(key, int(ids.size()));
    if (fresh)
      defs += "<clipPath id=\"c" + std::to_string(it->second) + "\"><rect x=\"" +
              std::to_string(r.x1) + "\" y=\"" + std::to_string(r.y1) + "\" width=\"" +
              std::to_string(r.x2 - r.x1 + 1) + "\" height=\"" + std::to_string(r.y2 - r.y1 + 1) +
              "\"/></clipPath>\n";
    return " clip-path=\"url(#c" + std::to_string(it->second) + ")\"";
  }
};

std::string rect_of(const GrOp& op, const uint32_t* rgb) {
  // Box edges are inclusive, hence the + 1: x1 = 10 and x2 = 19 give a width of 10.
  const GrRect& b = op.box;
  return "<rect x=\"" + std::to_string(b.x1) + "\" y=\"" + std::to_string(b.y1) + "\" width=\"" +
         std::to_string(b.x2 - b.x1 + 1) + "\" height=\"" + std::to_string(b.y2 - b.y1 + 1) +
         "\" fill=\"" + colour(rgb[op.color & 15]) + "\"/>\n";
}

// The runs of a line pattern from bit 15, on and off in turn, one period
// of them ("2 2" for 0xCCCC); a pattern that starts off begins with an empty
// dash, one that ends on with an empty gap, so the pairs stay on and off.
std::string dash_array(uint16_t pattern) {
  std::vector<int> runs;
  bool on = true;
  int run = 0;
  for (int bit = 15; bit >= 0; --bit) {
    if (bool((pattern >> bit) & 1) != on) {
      runs.push_back(run);
      on = !on;
      run = 0;
    }
    ++run;
  }
  runs.push_back(run);
  if (on) runs.push_back(0);
  while (runs.size() % 4 == 0 &&
         std::equal(runs.begin(), runs.begin() + long(runs.size() / 2), runs.begin() + long(runs.size() / 2)))
    runs.resize(runs.size() / 2);
  std::string s;
  for (int r : runs) s += (s.empty() ? "" : " ") + std::to_string(r);
  return s;
}

// Pixel centres, so that a one-pixel line covers the pixels the raster has.
std::string polyline_of(const GrOp& op, const uint32_t* rgb, Clips& clips) {
  std::string s = "<polyline fill=\"none\" stroke=\"" + colour(rgb[op.color & 15]) +
                  "\" stroke-width=\"" + std::to_string(op.thickness) + "\"";
  if (op.pattern != 0xFFFF) s += " stroke-dasharray=\"" + dash_array(op.pattern) + "\"";
  s += clips.ref(op.clip) + " points=\"";
  for (std::size_t i = 0; i < op.points.size(); ++i) {
    if (i) s += ' ';
    s += std::to_string(op.points[i].first) + ".5," + std::to_string(op.points[i].second) + ".5";
  }
  return s + "\"/>\n";
}

// The text's box as the raster drew it; the glyphs are stretched to its
// length so that columns of text line up as in the picture.
std::string text_of(const GrOp& op, const uint32_t* rgb, Clips& clips) {
  const GrRect& b = op.box;
  // Length in reading direction and glyph height: a vertical box 8 wide and 80 high gives along =
  // 80 and across = 8.
  int along = op.vertical ? b.y2 - b.y1 + 1 : b.x2 - b.x1 + 1;
  int across = op.vertical ? b.x2 - b.x1 + 1 : b.y2 - b.y1 + 1;
  // The clip sits on a group around the text because a clip on the text itself would be turned
  // along with its rotation.
  std::string s = "<g" + clips.ref(op.clip) + "><text";
  // Vertical text starts at the bottom right corner and reads upwards, its baseline on the right
  // edge of the box.
  if (op.vertical)
    s += " transform=\"translate(" + std::to_string(b.x2 + 1) + "," + std::to_string(b.y2 + 1) +
         ") rotate(-90)\" x=\"0\" y=\"0\"";
  else
    s += " x=\"" + std::to_string(b.x1) + "\" y=\"" + std::to_string(b.y2 + 1) + "\"";
  s += " font-family=\"monospace\" font-size=\"" + std::to_string(across) + "\" textLength=\"" +
       std::to_string(along) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
       colour(rgb[op.color & 15]) + "\" xml:space=\"preserve\">" + escaped(op.chars) + "</text></g>\n";
  return s;
}

std::string ellipse_of(const GrOp& op, const uint32_t* rgb, Clips& clips) {
  // points[0] holds the centre and points[1] the two radii, so both must be present. A negative
  // fill colour is painted as entry 0, the one picture_svg uses for the background.
  const auto [cx, cy] = op.points[0];
  const auto [rx, ry] = op.points[1];
  return "<ellipse cx=\"" + std::to_string(cx) + ".5\" cy=\"" + std::to_string(cy) +
         ".5\" rx=\"" + std::to_string(rx) + "\" ry=\"" + std::to_string(ry) + "\" fill=\"" +
         colour(rgb[(op.fill_color < 0 ? 0 : op.fill_color) & 15]) + "\" stroke=\"" +
         colour(rgb[op.color & 15]) + "\"" + clips.ref(op.clip) + "/>\n";
}
}  // namespace

std::string picture_svg(const std::vector<GrOp>& ops, const uint32_t* rgb) {
  Clips clips;
  std::string body = "<rect width=\"640\" height=\"480\" fill=\"" + colour(rgb[0]) + "\"/>\n";
  for (const GrOp& op : ops) {
    switch (op.kind) {
      case GrOp::fill: body += rect_of(op, rgb); break;
      case GrOp::polyline: body += polyline_of(op, rgb, clips); break;
      case GrOp::text: body += text_of(op, rgb, clips); break;
      case GrOp::ellipse: body += ellipse_of(op, rgb, clips); break;
      case GrOp::image: break;
    }
  }
  // clips.defs is complete only after the loop, which is why the body is gathered separately and
  // joined here.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         std::to_string(GR_WIDTH) + "\" height=\"" + std::to_string(GR_HEIGHT) +
         "\" viewBox=\"0 0 640 480\">\n<defs>\n" + clips.defs + "</defs>\n" + body + "</svg>\n";
}
