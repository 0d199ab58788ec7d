// Screen image files. The file holds maxy blocks, one per screen row from
// the top (the bottom row is not stored); each block is gr_get_image's
// image of the full row: width and height as 16-bit host-order words, then
// one colour index per pixel. Saving writes a temporary file beside the
// target and renames it over the old one only when the image is complete.
#include "graphics/screen_image.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "files/iob.h"
#include "graphics/plot.h"
#include "platform/raster.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/msgbox.h"

namespace {
void panel6(const char* pair, const char* name) {
  const std::string shown = file_grid_name(name);
  std::vector<char> buf(shown.size() + 96);
  std::snprintf(buf.data(), buf.size(), lang_text(pair), shown.c_str());
  plot_panel_message(PANEL_STATUS, buf.data());
}

// Row y from the file: the block's own header is kept from the screen row,
// so that a short or foreign block can never describe more pixels than the
// buffer holds. Bytes the file did not supply stay as the screen row had
// them, and the exclusive-or clears them.
int restore_row(int unit, uint8_t* row, unsigned size, int y) {
  uint8_t header[4];
  std::memcpy(header, row, 4);
  if (unit > 0) unit = iob_read(unit, row, long(size));
  std::memcpy(row, header, 4);
  gr_put_image(0, y, row, GR_XOR_PUT);
  return unit;
}
}  // namespace

int screen_image(int direction, const char* file_name) {
  if (direction != 0 && direction != 1) {
    plot_panel_message(PANEL_STATUS, "?SAVE-WRONG Parameters.");
    return -1;
  }
  const bool saving = direction == 1;
  SafeSave save;
  int unit = saving ? safe_save_create(save, file_name, 0) : iob_open_old(file_name, 0);
  const int maxx = plot_ctx ? plot_ctx->maxx : gr_max_x();
  const int maxy = plot_ctx ? plot_ctx->maxy : gr_max_y();
  gr_set_viewport(0, 0, maxx, maxy, true);
  const unsigned size = gr_image_size(0, 0, maxx, 0);
  auto* row = static_cast<uint8_t*>(kz_alloc(1, size));
  if (!row) {
    plot_panel_message(PANEL_STATUS, lang_text("?SAVE-NOT Enough Memory.\0?SAVE: Недостаточно памяти."_cp));
    if (saving) safe_save_finish(save, unit);
    else iob_close(unit);
    return -2;
  }
  for (int y = 0; y < maxy; ++y) {
    gr_get_image(0, y, maxx, y, row);
    if (saving) {
      if (unit > 0) unit = iob_write(unit, row, long(size));
    } else {
      unit = restore_row(unit, row, size, y);
    }
  }
  kz_free(row);
  if (saving) {
    const bool saved = safe_save_finish(save, unit) == 0;
    panel6(saved ? "Image SAVED in File : %s\0Картинка СОХРАНЕНА в файле <%s>"_cp
                 : "?SAVE-Image NOT SAVED in File : %s\0?SAVE: Картинка НЕ СОХРАНЕНА в файле <%s>"_cp,
           file_name);
  } else {
    iob_close(unit);
    panel6("Image from File : %s \0Картинка из файла <%s>"_cp, file_name);
  }
  return 0;
}

int screen_image_save(const char* file_name) {
  panel6(" SAVing Picture in File <%s>. Wait, Please.\0 Сохранение картинки в файле <%s>..."_cp,
         file_name);
  return screen_image(1, file_name);
}

int screen_image_restore_item(menu_rec*) {
  const char* keyword = help_keyword;
  help_keyword = "Get\\File";
  const char* chosen = get_file_name("*.SCR", 0);
  help_keyword = keyword;
  if (!chosen) {
    msg_box(lang_text("* Warning *\0* Предупреждение *"_cp),
            lang_text("File Not Found.\0Файл не найден."_cp));
    return 0;
  }
  const std::string name = chosen;
  graphics_enter(9);
  screen_image(0, name.c_str());
  plot_select_panel(PANEL_PLOT, 0, " ");
  plot_panel_message(PANEL_PROMPT, plot_press_any_key);
  plot_pause();
  graphics_leave();
  return 0;
}
