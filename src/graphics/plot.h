// The plot engine: one picture at a time on the graphics screen, laid out
// in twelve fixed panels. Callers enter graphics mode, write the panel
// texts, accumulate the data window over all curves (plot_scale), align it
// to whole axis divisions (plot_digits 0), draw the frame and labels
// (plot_digits 1), the curves (plot_curve), pause and leave.
// Frames: drawing goes into the framebuffer only; it is presented before
// every wait of the pause and after every step of the pause screen.
#pragma once
#include <cstdint>

#include "platform/raster.h"

constexpr int PLOT_PANELS = 12;

// Panels by role.
enum PlotPanelId {
  PANEL_SCREEN = 0,   // whole screen, picture title
  PANEL_PAUSE = 1,    // pause and "O K" box, top right
  PANEL_MESSAGE = 2,  // message box left of the pause box
  PANEL_PRODUCT = 3,  // product box, top left
  PANEL_PROBLEM = 4,  // problem name box
  PANEL_TITLE = 5,    // curve title band
  PANEL_STATUS = 6,   // status line, bottom left
  PANEL_PROMPT = 7,   // prompt box, bottom right
  PANEL_XDIGITS = 8,  // x digits under the plot area
  PANEL_YDIGITS = 9,  // y digits left of the plot area
  PANEL_PLOT = 10,    // plot area
  PANEL_SIDE = 11,    // side column right of the plot area
};

struct PlotPanel {
  int16_t left, top, right, bottom;  // screen pixels
  int16_t clip;
  int16_t text_x, text_y;            // panel relative
  int16_t color1, color2;
  int16_t frame;                     // 1: a rectangle along the edges on selection
};

struct PlotContext {
  int16_t driver;
  int16_t mode;
  int16_t result;
  int16_t cur_panel;
  int16_t mouse_on;
  double aspect;
  int16_t maxx, maxy;
  int16_t maxcolor;
  GrPalette palette;
  int16_t ch_height, ch_width;
  int16_t color1, color2;
  double xmax, xmin, ymax, ymin;
  double xrange, yrange;
  double xscale, yscale;
  int16_t scaled;
  int16_t ticks_ok;
  int16_t x_first, x_count, x_mant, x_exp;
  int16_t y_first, y_count, y_mant, y_exp;
  const char* arg_name;
  const char* fun_name;
  PlotPanel panels[PLOT_PANELS];
  PlotPanel* cur;
  GrViewport view;
};

extern PlotContext plot_record;  // the one picture's record
extern PlotContext* plot_ctx;    // every operation works through this pointer

// (fill colour, draw colour) per panel; a fill of -1 means no fill. The
// draw colour of the plot area is the curve colour: callers may change it.
extern int16_t plot_panel_colors[PLOT_PANELS][2];
constexpr int16_t PLOT_HIGHLIGHT_COLOR = 60;       // a highlighted curve on colour
constexpr int16_t PLOT_HIGHLIGHT_MONO = 15;        // ... and on monochrome displays

extern const char* const plot_press_any_key;  // "  Press Any KEY"

// ---- modes and layout -----------------------------------------------------------
int graphics_enter(int side_width);  // -> the result of call_register_graph
void graphics_leave();
void plot_params();
void plot_layout();
void plot_set_side_width(int side_width);  // moves panels 8, 10 and 11 for the side column

// ---- panels ------------------------------------------------------------------------
void plot_select_panel(int n, int clear, const char* text);
void plot_panel_message(int n, const char* text);
void plot_frame();

// ---- window, axes and curves ---------------------------------------------------------
void plot_scale(int reset, int count, const double* x, const double* y);
// 0 done, 1 empty window, 2 window wider than 1e18; out-parameters untouched on error.
int plot_nice_ticks(double min, double max, int16_t* first, int16_t* count, int16_t* mant,
                    int16_t* exp);
int plot_digits(int mode);
void plot_curve(int count, const double* x, const double* y);

// ---- pause -----------------------------------------------------------------------------
int plot_pause();
// Called with 1 before and 0 after the pause's export key writes the picture,
// so that a picture can add what an export must carry (its legend).
extern void (*plot_export_hook)(int before);
extern int16_t plot_skip_pauses;  // 1: pauses return at once (pictures drawn without a screen)
extern int16_t plot_demo_cycles;
// The next key, if one is to be taken now: a waiting key; while a demo
// plays (it always has one), its next key every `every` calls, counted in
// cycles, so that a moving picture moves between the demo's keys.
bool paced_key(int& key, int16_t& cycles, int every);  // pause cycles counted while a demo plays
