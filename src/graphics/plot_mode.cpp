// Entering and leaving graphics mode, and the blinking pause.
#include "graphics/graphics_mouse.h"
#include "graphics/picture_export.h"
#include "graphics/plot.h"
#include "music/music.h"
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/mouse.h"
#include "tui/msgbox.h"
#include "tui/window.h"

int16_t plot_demo_cycles = 0;
int16_t plot_skip_pauses = 0;

bool paced_key(int& key, int16_t& cycles, int every) {
  if (demo_playing) {
    if (++cycles < every) return false;
    cycles = 0;
    key = key_get();
    return true;
  }
  if (!key_ready()) return false;
  key = key_get();
  return true;
}

namespace {
bool pointer_driven() { return mouse_present && !demo_playing; }

// A pause cycle's look for a key: during demo playback every third cycle
// takes the next recorded key, so that a played picture stays a moment.
bool take_key(int& key) { return paced_key(key, plot_demo_cycles, 3); }

// A blink phase of the pause; a key typed meanwhile ends it at once. A
// played demo keeps the whole phases: its keys come by the cycle count.
void pause_wait(int hundredths) {
  if (demo_playing) time_wait(hundredths);
  else time_wait_key(hundredths);
}

// The picture as it stands (the pause mark just cleared) into PNG and SVG
// files; the names, or why not, in the status panel.
void export_picture() { plot_panel_message(PANEL_STATUS, picture_export_said().c_str()); }
}  // namespace

std::string picture_export_said() {
  std::string names;
  PictureError error;
  char text[160];
  if (picture_export_numbered(names, error)) {
    std::snprintf(text, sizeof text, lang_text(" Saved: %s\0 Сохранено: %s"_cp), names.c_str());
  } else {
    // The status line has room for the file's name, not its whole folder.
    error.path = std::filesystem::path(error.path).filename().string();
    std::snprintf(text, sizeof text, lang_text(" NOT saved: %s\0 НЕ сохранено: %s"_cp),
                  cp866::from_utf8(picture_error_text(error, lang_flag)).c_str());
  }
  return text;
}

int graphics_enter(int side_width) {
  PlotContext& c = *plot_ctx;
  c.mouse_on = int16_t(mouse_present && !demo_playing && !demo_recording);
  if (pointer_driven()) mouse_hide();
  plat_graphics_mode(true);
  gr_init();
  if (pointer_driven()) mouse_reset();
  plot_params();
  plot_layout();
  plot_set_side_width(side_width);
  ctx_push(CTX_GRAPHICS, plot_ctx, 0, 0, nullptr, nullptr);
  screen_frozen = 1;
  return call_register_graph(mouse_std_graphics, "mouse_std_graphics");
}

void graphics_leave() {
  call_unregister_graph(mouse_std_graphics);
  plat_graphics_mode(false);
  if (plat_close_requested) {  // the window was closed: now the Quit question
    plat_close_requested = false;
    key_stuff(key::alt_x);
  }
  ctx_pop();
  screen_frozen = 0;
  w_refresh();
  if (pointer_driven()) {
    mouse_reset();
    mouse_show();
  }
}

void (*plot_export_hook)(int before) = nullptr;

int plot_pause() {
  if (plot_skip_pauses) return 0;
  PlotContext& c = *plot_ctx;
  if (c.mouse_on == 1) mouse_show();
  const int previous = c.cur_panel;
  plot_select_panel(PANEL_PAUSE, 0, nullptr);
  if (c.cur->frame == 1) plot_frame();
  const int w = c.cur->right - c.cur->left, h = c.cur->bottom - c.cur->top;
  const int tx = c.cur->text_x, ty = c.cur->text_y;
  int key = 0;
  bool tune_due = true;
  for (;;) {
    if (plat_close_requested) {
      key = key::esc;
      break;
    }
    gr_out_text_xy(tx, ty, lang_text("PAUSE\0ПАУЗА"_cp));
    plat_graphics_present();
    if (tune_due) {  // played over the finished picture: it shows at once
      tune_due = false;
      music_tempo = 1;
      music_signal();
    }
    pause_wait(40);
    const bool got = take_key(key);
    gr_bar(0, 0, w, h);
    if (got && key == picture_export_key() && !demo_playing) {
      if (plot_export_hook) plot_export_hook(1);
      export_picture();
      if (plot_export_hook) plot_export_hook(0);
      continue;
    }
    if (got) break;
    gr_out_text_xy(tx, ty, "     ");
    plat_graphics_present();
    pause_wait(30);
    gr_rectangle(0, 0, w, h);
  }
  gr_rectangle(0, 0, w, h);
  plot_select_panel(previous, 0, nullptr);
  plat_graphics_present();
  if (c.mouse_on == 1) mouse_hide();
  return key;
}
