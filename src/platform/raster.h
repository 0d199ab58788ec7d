// The graphics screen: a 640 x 480 framebuffer of 16 colours and the drawing
// calls of a BGI-like graphics library. The pixels hold colour indexes 0-15;
// a 16-entry palette maps each index to a 6-bit EGA colour value (rgbRGB).
// All coordinates are relative to the viewport; with its clip flag set,
// drawing stops at the viewport's edges, otherwise only at the screen's.
// The pixels stay as they are across switches between text and graphics mode.
#pragma once
#include <cstdint>

constexpr int GR_WIDTH = 640;
constexpr int GR_HEIGHT = 480;

// Line styles and thickness.
constexpr int GR_SOLID_LINE = 0;
constexpr int GR_DOTTED_LINE = 1;  // pattern 0xCCCC: two pixels on, two off
constexpr int GR_CENTER_LINE = 2;  // pattern 0xFC78: long dash, short dash
constexpr int GR_DASHED_LINE = 3;  // pattern 0xF8F8: five on, three off
constexpr int GR_USERBIT_LINE = 4; // the pattern of gr_set_line_pattern
constexpr int GR_NORM_WIDTH = 1;
constexpr int GR_THICK_WIDTH = 3;
// Fill styles: empty fills with the background (index 0), solid with the fill colour.
constexpr int GR_EMPTY_FILL = 0;
constexpr int GR_SOLID_FILL = 1;
// Fonts: the 8 x 8 bitmap font and the stroked font (Hershey data).
constexpr int GR_DEFAULT_FONT = 0;
constexpr int GR_STROKED_FONT = 1;
constexpr int GR_HORIZ_DIR = 0;
constexpr int GR_VERT_DIR = 1;  // read from bottom to top
// Justification: horizontal left/centre/right, vertical bottom/centre/top.
constexpr int GR_LEFT_TEXT = 0;
constexpr int GR_CENTER_TEXT = 1;
constexpr int GR_RIGHT_TEXT = 2;
constexpr int GR_BOTTOM_TEXT = 0;
constexpr int GR_TOP_TEXT = 2;
// Image put operations.
constexpr int GR_COPY_PUT = 0;
constexpr int GR_XOR_PUT = 1;
constexpr int GR_OR_PUT = 2;
constexpr int GR_AND_PUT = 3;
constexpr int GR_NOT_PUT = 4;
// Results of gr_result.
constexpr int GR_OK = 0;
constexpr int GR_ERROR = -11;          // bad parameters (viewport, palette index)
constexpr int GR_FONT_NOT_FOUND = -8;
constexpr int GR_INVALID_FONT = -13;

struct GrViewport {
  int left, top, right, bottom;  // screen pixels, inclusive
  bool clip;
};

struct GrPalette {
  uint8_t size;         // 16
  uint8_t colors[16];   // EGA value of each index
};

struct GrState {
  GrViewport view;
  int color, bk_color;
  int fill_style, fill_color;
  int line_style, thickness;
  uint16_t user_pattern;  // of GR_USERBIT_LINE; bit 15 is the first pixel
  int font, direction, char_size;
  int h_justify, v_justify;
  int cp_x, cp_y;  // current position, viewport relative
  int result;
};

// ---- set-up ------------------------------------------------------------------
// Default state (full-screen viewport with clipping, colour 15, background 0,
// power-on palette, solid fill in 15, solid thin lines, default font size 1
// left-top, position 0,0) and a cleared screen: what a graphics mode switch gives.
void gr_init();
void gr_graph_defaults();              // the same without clearing the pixels
const GrState& gr_state();
int gr_result();                       // the last error code, then GR_OK again
const char* gr_error_msg(int code);
int gr_max_x();                        // 639
int gr_max_y();                        // 479
int gr_max_color();                    // 15
void gr_get_aspect_ratio(int& x_aspect, int& y_aspect);  // square pixels: 10000, 10000

// ---- viewport and colours --------------------------------------------------------
void gr_set_viewport(int left, int top, int right, int bottom, bool clip);  // position to 0,0
GrViewport gr_get_viewport();
void gr_clear_viewport();              // fills it with the background, position 0,0
void gr_clear_device();                // the whole screen, position 0,0
// Colours 0-15 are palette indexes. A larger number is taken as an EGA colour
// value and drawn with the index whose palette entry holds it (20 brown,
// 56-63 the bright colours with the power-on palette); without one, its low 4 bits.
void gr_set_color(int color);
int gr_get_color();
int gr_color_index(int color);
void gr_set_bk_color(int color);       // palette entry 0 becomes that colour
int gr_get_bk_color();
void gr_set_palette(int index, int ega_value);
GrPalette gr_get_palette();
GrPalette gr_get_default_palette();

// ---- styles ------------------------------------------------------------------------
void gr_set_fill_style(int style, int color);
void gr_set_line_style(int style, int thickness);  // an unknown style draws solid
void gr_set_line_pattern(uint16_t pattern);        // GR_USERBIT_LINE with this pattern
uint16_t gr_line_pattern();                        // the pattern lines are drawn with

// ---- drawing (current colour, line style and thickness; bar and the inside
// of fill_ellipse use the fill style) ------------------------------------------------------
void gr_put_pixel(int x, int y, int color);
int gr_get_pixel(int x, int y);        // index 0-15; 0 outside the screen
void gr_line(int x1, int y1, int x2, int y2);
void gr_moveto(int x, int y);
void gr_moverel(int dx, int dy);
void gr_lineto(int x, int y);          // draws and moves the current position
void gr_linerel(int dx, int dy);
int gr_get_x();
int gr_get_y();
void gr_rectangle(int left, int top, int right, int bottom);
void gr_bar(int left, int top, int right, int bottom);  // no outline
// Outline in the current colour, inside in the fill style. The ellipse covers
// x - xr … x + xr and y - yr … y + yr.
void gr_fill_ellipse(int x, int y, int x_radius, int y_radius);

// ---- images ------------------------------------------------------------------------
// Layout of an image buffer: bytes 0-1 the width and 2-3 the height in pixels
// (16-bit, host byte order), then width x height bytes, one colour index per
// pixel, row by row from the top. Pixels off the screen read as 0.
unsigned gr_image_size(int left, int top, int right, int bottom);
void gr_get_image(int left, int top, int right, int bottom, void* buffer);
void gr_put_image(int left, int top, const void* buffer, int op);

// ---- text (CP866) --------------------------------------------------------------------
// Size n draws the 8 x 8 font with n x n blocks per font pixel and scales the
// stroked font by n / 4 of its design size. Choosing the stroked font when its
// data is missing keeps the default font and sets GR_FONT_NOT_FOUND.
void gr_set_text_style(int font, int direction, int size);
void gr_set_text_justify(int horizontal, int vertical);
// The text box (width gr_text_width, height gr_text_height) is placed so that
// (x, y) is its left, centre or right end and its top, middle or bottom:
// right and bottom put the box just before x or y.
void gr_out_text_xy(int x, int y, const char* text);
// At the current position; moves it by the text width when the text is
// horizontal and left-justified.
void gr_out_text(const char* text);
int gr_text_width(const char* text);
int gr_text_height(const char* text);

// ---- presentation -----------------------------------------------------------------------
const uint8_t* raster_pixels();        // GR_WIDTH x GR_HEIGHT indexes, row by row
uint32_t raster_index_rgb(int index);  // through the current palette, 0xRRGGBB
void raster_palette_rgb(uint32_t* rgb);  // all 16 entries so, into rgb[0..15]
void raster_to_rgb(uint32_t* out);     // GR_WIDTH x GR_HEIGHT values 0xRRGGBB
// Counts every change of the pixels or the palette, so that a presenter can
// skip unchanged frames.
uint64_t raster_generation();
