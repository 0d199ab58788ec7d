/*
 * Packs 0xRRGGBB pixels into 3-byte RGB rows and has libpng's simplified API encode them; the path
 * variant runs the same encoder as the callback of plat_save_file, so its result decides the save.
 */
#include "platform/png_write.h"

#include <png.h>

#include <cstring>

#include "platform/safe_write.h"
#include <vector>

bool png_write_rgb_stream(std::FILE* out, int w, int h, const uint32_t* pixels) {
  if (w <= 0 || h <= 0 || !pixels) return false;
  // The top byte of each pixel is dropped: 0x00123456 becomes 0x12, 0x34, 0x56. The size is
  // computed in size_t, so large pictures do not overflow int.
  std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
  for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i) {
    rgb[3 * i] = static_cast<unsigned char>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(pixels[i]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGB;
  bool ok = png_image_write_to_stdio(&image, out, 0, rgb.data(), w * 3, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool png_write_rgb(const std::string& path, int w, int h, const uint32_t* pixels) {
  return plat_save_file(path, [&](std::FILE* out) { return png_write_rgb_stream(out, w, h, pixels); });
}
