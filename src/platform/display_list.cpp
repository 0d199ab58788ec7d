/*
 * Keeps one global list of drawing records in the order they were drawn. Each add function builds
 * a record and appends it through push, except that a connected line can extend the last record in
 * place. Fills and opaque images first remove records they cover. The counter also moves on
 * clearing and on extending a line, so a reader can compare it with a remembered value to see
 * whether its copy is stale.
 */
#include "platform/display_list.h"

#include <algorithm>

namespace {
std::vector<GrOp> list;
uint64_t gen = 0;
// A picture is a few thousand primitives; past this the oldest go first, so
// a long animation cannot grow without end.
constexpr std::size_t max_ops = 200000;

bool inside(const GrRect& a, const GrRect& b) {
  return a.x1 >= b.x1 && a.y1 >= b.y1 && a.x2 <= b.x2 && a.y2 <= b.y2;
}

GrRect bounds_of(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void push(GrOp&& op) {
  // Dropping a quarter at once, 50000 of 200000 records, means the costly shift of the vector
  // happens once in many pushes, not on each one past the limit.
  if (list.size() >= max_ops) list.erase(list.begin(), list.begin() + max_ops / 4);
  list.push_back(std::move(op));
  ++gen;
}
}  // namespace

namespace display_list {
const std::vector<GrOp>& ops() { return list; }

void clear() {
  list.clear();
  ++gen;
}

void add_fill(const GrRect& r, int color) {
  if (r.x1 > r.x2 || r.y1 > r.y2) return;
  // Only a record whose whole box lies within r goes: a fill of 0..9 removes a box of 2..9 but
  // keeps one of 2..10, which still shows at its edge under the new fill.
  std::erase_if(list, [&](const GrOp& op) { return inside(op.box, r); });
  GrOp op;
  op.kind = GrOp::fill;
  op.color = color;
  op.box = op.clip = r;
  push(std::move(op));
}

// A curve drawn with lineto is one polyline.
void add_line(int x1, int y1, int x2, int y2, int color, uint16_t pattern, int thickness,
              const GrRect& clip, bool continues) {
  if (continues && !list.empty()) {
    GrOp& last = list.back();
    // A polyline starts with two points, so back() has one to read. The new segment must begin
    // exactly there, or the record would gain a stroke that was not drawn.
    if (last.kind == GrOp::polyline && last.color == color && last.pattern == pattern &&
        last.thickness == thickness && last.points.back() == std::pair{x1, y1} &&
        last.clip == clip) {
      last.points.emplace_back(x2, y2);
      GrRect b = bounds_of(x1, y1, x2, y2);
      last.box = {std::min(last.box.x1, b.x1), std::min(last.box.y1, b.y1),
                  std::max(last.box.x2, b.x2), std::max(last.box.y2, b.y2)};
      ++gen;
      return;
    }
  }
  GrOp op;
  op.kind = GrOp::polyline;
  op.color = color;
  op.pattern = pattern;
  op.thickness = thickness;
  op.clip = clip;
  op.box = bounds_of(x1, y1, x2, y2);
  op.points = {{x1, y1}, {x2, y2}};
  push(std::move(op));
}

void add_text(const GrRect& box, const char* chars, int color, int font, int size, bool vertical,
              const GrRect& clip) {
  GrOp op;
  op.kind = GrOp::text;
  op.color = color;
  op.box = box;
  op.clip = clip;
  op.chars = chars;
  op.font = font;
  op.size = size;
  op.vertical = vertical;
  push(std::move(op));
}

void add_ellipse(int cx, int cy, int rx, int ry, int color, int fill_color, const GrRect& clip) {
  GrOp op;
  op.kind = GrOp::ellipse;
  op.color = color;
  op.fill_color = fill_color;
  op.clip = clip;
  op.box = {cx - rx, cy - ry, cx + rx, cy + ry};
  op.points = {{cx, cy}, {rx, ry}};
  push(std::move(op));
}

void add_image(const GrRect& r, bool opaque) {
  if (r.x1 > r.x2 || r.y1 > r.y2) return;
  // Only texts are dropped here; fills, lines and ellipses under the image stay listed.
  if (opaque)
    std::erase_if(list, [&](const GrOp& op) { return op.kind == GrOp::text && inside(op.box, r); });
  GrOp op;
  op.kind = GrOp::image;
  op.box = op.clip = r;
  push(std::move(op));
}

uint64_t generation() { return gen; }
}  // namespace display_list
