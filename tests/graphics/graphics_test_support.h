// Shared set-up of the graphics tests: a headless session fed by a key
// script, and pixel access in screen coordinates.
#pragma once
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <fstream>
#include <string>

#include "graphics/plot.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tui/keys.h"
#include "tui/window.h"

inline int pixel_at(int sx, int sy) { return raster_pixels()[sy * GR_WIDTH + sx]; }

// Opens a headless session whose keys (and clicks) come from `script`.
inline void open_session(const std::string& script, const std::string& sound_log = "") {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string path = vibe_test_tmp() + "keys_" + info->test_suite_name() + "_" + info->name();
  std::ofstream(path) << script;
  plat_options = PlatOptions{};
  plat_options.backend = "headless";
  plat_options.keys_script = path;
  plat_options.sound_log = sound_log;
  std::string error;
  ASSERT_TRUE(plat_open(error)) << error;
}

// A fresh graphics screen with the drawing parameters and the layout.
inline void fresh_plot(int colour = 1) {
  colour_switch = int16_t(colour);
  plot_ctx = &plot_record;
  plot_record = PlotContext{};
  gr_init();
  plot_params();
  plot_layout();
}

inline void clear_keys() {
  stuff_count = 0;
  mouse_keys = 0;
}
