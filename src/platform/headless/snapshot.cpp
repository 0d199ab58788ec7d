/*
 * Turns the current screen into files: the character cells become UTF-8 text, and the framebuffer
 * or the rendered cells become a picture. A full snapshot writes the text, then the picture, and
 * calls the hook last, so that the hook runs after both writes were attempted. The text comes from
 * the cells even in graphics mode, when the picture shows the framebuffer instead. An empty prefix
 * turns snapshots off, and then the hook is not called either.
 */
#include "platform/headless/snapshot.h"

#include <cstdio>
#include <vector>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/png_write.h"
#include "platform/raster.h"
#include "platform/text_render.h"

std::string snapshot_text() {
  const Cell* s = plat_screen();
  std::string out;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    for (int c = 0; c < SCREEN_COLS; ++c) {
      unsigned char ch = cell_glyph(s[r * SCREEN_COLS + c]);
      // Control glyphs and NUL read better as blanks in a text snapshot.
      cp866::append_utf8(out, ch == 0 ? U' ' : cp866::to_unicode(ch));
    }
    out += '\n';
  }
  return out;
}

void snapshot_write_text(const std::string& prefix, const std::string& name) {
  if (prefix.empty()) return;
  std::string path = prefix + "-" + name + ".txt";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::string t = snapshot_text();
    std::fwrite(t.data(), 1, t.size(), f);
    std::fclose(f);
  }
}

// What the user sees: the framebuffer in graphics mode, else the text screen.
void snapshot_write_png(const std::string& path) {
  if (plat_in_graphics()) {
    std::vector<uint32_t> rgb(GR_WIDTH * GR_HEIGHT);
    raster_to_rgb(rgb.data());
    png_write_rgb(path, GR_WIDTH, GR_HEIGHT, rgb.data());
    return;
  }
  std::vector<uint32_t> rgb(TEXT_PIXEL_W * TEXT_PIXEL_H);
  TextRenderOptions opt;
  // A hidden cursor arrives as row 25, one below the last text row.
  plat_cursor_get(opt.cursor_row, opt.cursor_col);
  text_render(plat_screen(), rgb.data(), opt);
  png_write_rgb(path, TEXT_PIXEL_W, TEXT_PIXEL_H, rgb.data());
}

void (*snapshot_taken)(const std::string& name) = nullptr;

void snapshot_write(const std::string& prefix, const std::string& name) {
  if (prefix.empty()) return;
  snapshot_write_text(prefix, name);
  snapshot_write_png(prefix + "-" + name + ".png");
  if (snapshot_taken) snapshot_taken(name);
}
