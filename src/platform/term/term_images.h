// Our own kitty and sixel encoders of the 16-colour framebuffer, so that a
// picture is sent once and then only the rectangles that changed: a blinking
// pause mark costs a few hundred bytes instead of the whole picture.
// Pure: framebuffer in, bytes out; the backend keeps what was sent.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame_changes.h"


// What the terminal shows of the framebuffer: palette indexes and palette.
struct SentPicture {
  std::vector<uint8_t> pixels;  // 640 x 480, empty: nothing sent
  uint32_t rgb[16] = {};
  void remember(const uint8_t* now, const uint32_t* now_rgb);  // what was sent now
};

// The smallest rectangle holding every pixel that differs; the whole screen
// when the palette changed or nothing was sent.
PixelRect picture_changes(const SentPicture& sent, const uint8_t* pixels, const uint32_t* rgb);

// kitty: the whole picture as image `id`, zlib-compressed RGB, placed over
// cols x rows cells at the top-left, the cursor left where it was.
std::string kitty_picture(const uint8_t* pixels, const uint32_t* rgb, int id, int cols, int rows);
// kitty: the rectangle written into the image's frame in place, as bands
// of rows that each fit one chunk of the protocol.
std::string kitty_patch(const uint8_t* pixels, const uint32_t* rgb, int id, const PixelRect& r);
std::string kitty_delete(int id);

// sixel: the picture scaled to cols x rows cells of cell_w x cell_h pixels;
// only the cells covering `r` (the whole picture when r is everything) are
// drawn, from their top-left cell. The 16 colours are the palette registers.
std::string sixel_picture(const uint8_t* pixels, const uint32_t* rgb, int cols, int rows,
                          int cell_w, int cell_h, const PixelRect& r);
