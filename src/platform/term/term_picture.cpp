/*
 * Picks the way a 640 x 480 picture is shown in a terminal, works out which cells it covers and
 * builds the escape bytes that draw or remove it. The mode comes from an override or from
 * environment variables, read anew on each call. The area from term_picture_fit goes into both
 * term_picture_frame, which draws a band of its cell rows, and term_picture_rows, which turns
 * changed pixel rows into such a band. The functions return strings and write nothing to the
 * terminal themselves.
 */
#include "platform/term/term_picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef VIBE_HAVE_CHAFA
#include "platform/term/chafa_api.h"
#endif

namespace {
constexpr int pic_w = 640, pic_h = 480;

bool env_is(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}
// A substring match, so TERM=foot-extra counts as foot; an unset variable never matches.
bool env_has(const char* name, const char* part) {
  const char* v = std::getenv(name);
  return v && std::strstr(v, part);
}
}  // namespace

const char* term_picture_name(TermPicture p) {
  switch (p) {
    case TermPicture::sixel: return "sixel";
    case TermPicture::kitty: return "kitty";
    case TermPicture::iterm: return "iterm";
    case TermPicture::blocks: return "blocks";
    default: return "symbols";
  }
}

// Terminals announce themselves only through the environment; inside tmux
// or screen the images would not pass, so symbols are used there.
bool term_takes_truecolor() {
  if (env_is("COLORTERM", "truecolor") || env_is("COLORTERM", "24bit")) return true;
  if (term_picture_multiplexed()) return false;  // only as far as the outer terminal says
  return std::getenv("KITTY_WINDOW_ID") || env_has("TERM", "kitty") || env_has("TERM", "foot") ||
         std::getenv("VTE_VERSION") || std::getenv("XTERM_VERSION") || std::getenv("MLTERM") ||
         env_has("TERM", "mlterm");
}

bool term_picture_multiplexed() {
  return std::getenv("TMUX") || env_has("TERM", "screen") || env_has("TERM", "tmux");
}

// An override wins even inside a multiplexer, and it is the only way to get blocks. An unknown or
// empty name falls through to detection.
TermPicture term_picture_detect(const std::string& override_name) {
  if (override_name == "kitty") return TermPicture::kitty;
  if (override_name == "sixel") return TermPicture::sixel;
  if (override_name == "iterm") return TermPicture::iterm;
  if (override_name == "symbols") return TermPicture::symbols;
  if (override_name == "blocks") return TermPicture::blocks;
  if (term_picture_multiplexed()) return TermPicture::symbols;
  if (env_is("TERM", "xterm-kitty") || std::getenv("KITTY_WINDOW_ID") ||
      env_is("TERM_PROGRAM", "ghostty"))
    return TermPicture::kitty;
  if (env_is("TERM_PROGRAM", "iTerm.app")) return TermPicture::iterm;
  if (env_has("TERM", "foot") || env_has("TERM", "mlterm") || env_is("TERM_PROGRAM", "WezTerm"))
    return TermPicture::sixel;
  return TermPicture::symbols;
}

// Fills the width first and falls back to the full height when that needs too many rows. With 80 x
// 24 cells of unknown size, the width would need 80 * 8 * 480 / 640 / 16 = 30 rows, so the result
// is 24 rows and 24 * 16 * 640 / 480 / 8 = 64 columns.
TermPictureArea term_picture_fit(int cols, int rows, int px_w, int px_h) {
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
  // Cell aspect: measured when the terminal tells its size, else 1 : 2.
  double cell_w = px_w > 0 ? double(px_w) / cols : 8.0;
  double cell_h = px_h > 0 ? double(px_h) / rows : 16.0;
  TermPictureArea a;
  a.cols = cols;
  a.rows = int(cols * cell_w * pic_h / pic_w / cell_h);
  if (a.rows > rows) {
    a.rows = rows;
    a.cols = std::max(1, int(rows * cell_h * pic_w / pic_h / cell_w));
  }
  // A very narrow terminal truncates to 0 rows, and term_picture_frame divides by this value.
  a.rows = std::max(a.rows, 1);
  return a;
}

#ifdef VIBE_HAVE_CHAFA
namespace {
// Chafa draws only the iTerm images and the block symbols: kitty, sixel and
// the cell picture have encoders of their own.
ChafaPixelMode pixel_mode(TermPicture mode) {
  return mode == TermPicture::iterm ? CHAFA_PIXEL_MODE_ITERM2 : CHAFA_PIXEL_MODE_SYMBOLS;
}

// Chafa joins rows with bare line feeds; each row gets its own position so
// that output post-processing of the terminal cannot shift them.
std::string position_rows(const char* text, std::size_t len, int first_row) {
  // first_row counts from 0, terminal rows from 1.
  int row = first_row + 1;
  std::string out = "\x1b[" + std::to_string(row) + ";1H";
  for (std::size_t i = 0; i < len; ++i) {
    if (text[i] == '\n') {
      out += "\x1b[" + std::to_string(++row) + ";1H";
      continue;
    }
    out += text[i];
  }
  return out;
}
}  // namespace

std::string term_picture_frame(TermPicture mode, const uint32_t* rgb, const TermPictureArea& area,
                               int px_w, int px_h, int cols, int rows, int first_row,
                               int last_row) {
  if (std::string missing; !chafa_load(missing))  // said where the picture would be
    return "\x1b[0m\x1b[1;1H\x1b[2Kvibe: no picture: " + missing;
  // The program is single-threaded; the library would start workers.
  static const bool one_thread = (chafa_set_n_threads(1), true);
  (void)one_thread;
  // The band of cell rows asked for and the pixel rows they show.
  const int r1 = std::clamp(first_row < 0 ? 0 : first_row, 0, area.rows - 1);
  // Never above r1, so the band holds at least one row even when the arguments are reversed.
  const int r2 = std::clamp(last_row < 0 ? area.rows - 1 : last_row, r1, area.rows - 1);
  // A row ends where the next begins, so separately drawn bands meet without a gap: of 37 rows,
  // row 0 shows pixel rows 0..11 and row 1 shows 12..24. The max keeps one pixel row when the area
  // has more than 480 rows.
  const int y0 = r1 * pic_h / area.rows, y1 = std::max(y0 + 1, (r2 + 1) * pic_h / area.rows);
  std::vector<uint8_t> rgba(std::size_t(pic_w) * (y1 - y0) * 4);
  for (int i = 0; i < pic_w * (y1 - y0); ++i) {
    uint32_t c = rgb[std::size_t(y0) * pic_w + i];
    rgba[i * 4 + 0] = uint8_t(c >> 16);
    rgba[i * 4 + 1] = uint8_t(c >> 8);
    rgba[i * 4 + 2] = uint8_t(c);
    rgba[i * 4 + 3] = 255;
  }
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK |
                                                        CHAFA_SYMBOL_TAG_SPACE));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  // The canvas is only as tall as the band, matching the cropped pixels.
  chafa_canvas_config_set_geometry(config, area.cols, r2 - r1 + 1);
  int cell_w = px_w > 0 ? std::max(1, px_w / std::max(cols, 1)) : 8;
  int cell_h = px_h > 0 ? std::max(1, px_h / std::max(rows, 1)) : 16;
  chafa_canvas_config_set_cell_geometry(config, cell_w, cell_h);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_pixel_mode(config, pixel_mode(mode));
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), pic_w, y1 - y0,
                               pic_w * 4);
  GString* printed = chafa_canvas_print(canvas, nullptr);
  // Symbol output is text rows that each need a position; an iTerm image needs just one cursor
  // move, and its bytes pass unchanged.
  std::string out = mode != TermPicture::iterm
                        ? position_rows(printed->str, printed->len, r1)
                        : "\x1b[" + std::to_string(r1 + 1) + ";1H" +
                              std::string(printed->str, printed->len);
  out += "\x1b[0m";
  // out already holds a copy of the text, so the library's string and objects can be released
  // here.
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
  return out;
}
#else
// Built without Chafa, this draws nothing; a library that fails to load at run time gives a
// message instead.
std::string term_picture_frame(TermPicture, const uint32_t*, const TermPictureArea&, int, int, int,
                               int, int, int) {
  return {};
}
#endif

void term_picture_rows(const TermPictureArea& area, int y1, int y2, int& first_row, int& last_row) {
  const int rows = std::max(area.rows, 1);
  // Row r shows pixel rows r * H / rows up to (r + 1) * H / rows.
  auto row_of = [&](int y) {
    // The division is only a first guess, because row starts are rounded down too. With 37 rows, y
    // = 12 gives 12 * 37 / 480 = 0, but row 1 already starts at 480 / 37 = 12, so the loop moves
    // on to 1.
    int r = std::clamp(y * rows / pic_h, 0, rows - 1);
    while (r + 1 < rows && (r + 1) * pic_h / rows <= y) ++r;
    while (r > 0 && r * pic_h / rows > y) --r;
    return r;
  };
  first_row = row_of(std::clamp(y1, 0, pic_h - 1));
  last_row = row_of(std::clamp(y2, 0, pic_h - 1));
}

std::string term_picture_clear(TermPicture mode) {
  std::string out;
  // The capital A also frees the stored image data, not just the placements on screen.
  if (mode == TermPicture::kitty) out += "\x1b_Ga=d,d=A\x1b\\";
  // Colours are reset first, since many terminals erase with the current background.
  out += "\x1b[0m\x1b[2J";
  return out;
}
