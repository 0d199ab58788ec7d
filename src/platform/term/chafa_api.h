// libchafa (the picture encoder behind --term-graphics=blocks and iterm) is
// loaded when a picture first needs it, so that no other run maps it or glib.
// Its functions go through a table filled by dlsym; the macros below send the
// usual names there. Include this instead of <chafa.h>.
#pragma once
#include <chafa.h>

#include <string>

#define VIBE_CHAFA_FUNCTIONS(X) \
  X(canvas_config_new, chafa_canvas_config_new) \
  X(canvas_config_set_canvas_mode, chafa_canvas_config_set_canvas_mode) \
  X(canvas_config_set_cell_geometry, chafa_canvas_config_set_cell_geometry) \
  X(canvas_config_set_dither_mode, chafa_canvas_config_set_dither_mode) \
  X(canvas_config_set_geometry, chafa_canvas_config_set_geometry) \
  X(canvas_config_set_pixel_mode, chafa_canvas_config_set_pixel_mode) \
  X(canvas_config_set_symbol_map, chafa_canvas_config_set_symbol_map) \
  X(canvas_config_unref, chafa_canvas_config_unref) \
  X(canvas_draw_all_pixels, chafa_canvas_draw_all_pixels) \
  X(canvas_new, chafa_canvas_new) \
  X(canvas_print, chafa_canvas_print) \
  X(canvas_unref, chafa_canvas_unref) \
  X(set_n_threads, chafa_set_n_threads) \
  X(symbol_map_add_by_tags, chafa_symbol_map_add_by_tags) \
  X(symbol_map_new, chafa_symbol_map_new) \
  X(symbol_map_unref, chafa_symbol_map_unref) \
  X(string_free, g_string_free)

struct ChafaApi {
#define VIBE_CHAFA_POINTER(member, symbol) decltype(&::symbol) member = nullptr;
  VIBE_CHAFA_FUNCTIONS(VIBE_CHAFA_POINTER)
#undef VIBE_CHAFA_POINTER
};
extern ChafaApi chafa_api;

// Loads the library once; false, with a message naming the library and the
// reason, when it cannot be used.
bool chafa_load(std::string& error);

#ifndef VIBE_CHAFA_LOADER
#define chafa_canvas_config_new chafa_api.canvas_config_new
#define chafa_canvas_config_set_canvas_mode chafa_api.canvas_config_set_canvas_mode
#define chafa_canvas_config_set_cell_geometry chafa_api.canvas_config_set_cell_geometry
#define chafa_canvas_config_set_dither_mode chafa_api.canvas_config_set_dither_mode
#define chafa_canvas_config_set_geometry chafa_api.canvas_config_set_geometry
#define chafa_canvas_config_set_pixel_mode chafa_api.canvas_config_set_pixel_mode
#define chafa_canvas_config_set_symbol_map chafa_api.canvas_config_set_symbol_map
#define chafa_canvas_config_unref chafa_api.canvas_config_unref
#define chafa_canvas_draw_all_pixels chafa_api.canvas_draw_all_pixels
#define chafa_canvas_new chafa_api.canvas_new
#define chafa_canvas_print chafa_api.canvas_print
#define chafa_canvas_unref chafa_api.canvas_unref
#define chafa_set_n_threads chafa_api.set_n_threads
#define chafa_symbol_map_add_by_tags chafa_api.symbol_map_add_by_tags
#define chafa_symbol_map_new chafa_api.symbol_map_new
#define chafa_symbol_map_unref chafa_api.symbol_map_unref
#ifdef g_string_free
#undef g_string_free
#endif
#define g_string_free chafa_api.string_free
#endif
