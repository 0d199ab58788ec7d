// The picture's drawing as primitives, recorded beside the raster: what a
// terminal without images draws into its cells (texts as characters) and
// what the SVG export writes as vectors. Coordinates are screen pixels of
// the 640 x 480 framebuffer; colours are palette indexes, resolved through
// the palette when the list is rendered. Clearing the screen empties the
// list; an opaque fill drops what it covers, so redraw loops stay bounded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct GrRect {
  int x1, y1, x2, y2;  // inclusive
  bool operator==(const GrRect&) const = default;
};

struct GrOp {
  enum Kind { fill, polyline, text, ellipse, image };
  Kind kind = fill;
  int color = 0;        // fill and image: the fill colour; others: the pen
  GrRect box{};         // fill, image: the area; text: the text box; others: bounds
  GrRect clip{};        // the clip rectangle the primitive was drawn under
  // polyline: the points; ellipse: centre and radii as {cx, cy}, {rx, ry}
  std::vector<std::pair<int, int>> points;
  uint16_t pattern = 0xFFFF;  // polyline: the raster's line pattern, bit 15 first
  int thickness = 1;
  int fill_color = -1;  // ellipse: inside colour, -1 none
  // text
  std::string chars;    // CP866
  int font = 0, size = 1;
  bool vertical = false;
};

namespace display_list {
const std::vector<GrOp>& ops();
void clear();                                   // the whole screen was cleared
void add_fill(const GrRect& r, int color);      // already clipped
// continues: drawn by lineto from the pen's position, so that it extends the
// polyline before it when the pen is the same.
void add_line(int x1, int y1, int x2, int y2, int color, uint16_t pattern, int thickness,
              const GrRect& clip, bool continues);
void add_text(const GrRect& box, const char* chars, int color, int font, int size, bool vertical,
              const GrRect& clip);
void add_ellipse(int cx, int cy, int rx, int ry, int color, int fill_color, const GrRect& clip);
// Pixels put from a saved image; a copy hides the texts beneath it.
void add_image(const GrRect& r, bool opaque);
// Changes with every recorded primitive.
uint64_t generation();
}  // namespace display_list
