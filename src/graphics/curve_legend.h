// The curves of a result picture told apart: a colour (or, on a monochrome
// display, a line style) per curve, and a legend box naming each one at the
// top right of the plot area.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 1: the legend is shown when a picture is drawn (configuration line 8);
// the picture's L key toggles it; exported pictures always carry it.
extern int16_t plot_legend_on;

struct CurveStyle {
  int color;         // EGA value or palette index (gr_set_color)
  uint16_t pattern;  // line pattern, bit 15 first
};

// The style of the picture's curve number `curve` (drawing order, from 0),
// of family `family` (a coordinate or mode of one curve set) and part 0 or 1
// (real or imaginary part, frequency or damping, coordinate or velocity).
// In colour: a colour per family that reads on the blue plot area, the
// second part dashed; in monochrome: the plot colour, a pattern per curve.
// The dotted pattern stays free for the exact solution's overlay.
CurveStyle curve_style(int family, int part, int curve);

// Makes s the pen of the next plot_curve; curve_style_reset goes back to
// the plot colour and solid lines.
void curve_style_use(const CurveStyle& s);
void curve_style_reset();

struct LegendEntry {
  CurveStyle style;
  std::string label;  // CP866
};

// The legend of the entries over the plot area's top right corner: a box
// with a sample line and the label per row (two or more columns when the
// rows do not fit the height). Nothing for no entries.
void legend_draw(const std::vector<LegendEntry>& entries);
