#include "graphics/picture_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <strings.h>
#include <unistd.h>

#include "files/files.h"
#include "files/iob.h"
#include "platform/display_list.h"
#include "platform/keycodes.h"
#include "platform/png_write.h"
#include "platform/raster.h"
#include "platform/svg_write.h"

namespace fs = std::filesystem;

namespace {
bool is_svg(const std::string& path) {
  return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

bool write_svg(std::FILE* out) {
  uint32_t rgb[16];
  raster_palette_rgb(rgb);
  const std::string text = picture_svg(display_list::ops(), rgb);
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

bool write_png(std::FILE* out) {
  std::vector<uint32_t> rgb(std::size_t(GR_WIDTH) * GR_HEIGHT);
  raster_to_rgb(rgb.data());
  return png_write_rgb_stream(out, GR_WIDTH, GR_HEIGHT, rgb.data());
}

std::string output_dir() {
  std::string dir = files_output_dir && *files_output_dir ? file_sys_path(files_output_dir) : "";
  return dir.empty() ? "." : dir;
}
}  // namespace

int picture_export_key() { return key::f(2); }

bool picture_export_name_ok(const std::string& path) {
  return is_svg(path) || (path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".png") == 0);
}

bool picture_export_file(const std::string& path, std::string& error) {
  const bool svg = is_svg(path);
  if (!picture_export_name_ok(path)) {
    error = "'" + path + "': the picture is written as .png or .svg";
    return false;
  }
  // Never over a device or a directory: a picture is a file.
  std::error_code ec;
  const auto kind = fs::status(path, ec).type();
  const bool usable = kind == fs::file_type::regular || kind == fs::file_type::not_found;
  if (!usable || !safe_save_file(path, svg ? write_svg : write_png)) {
    error = "cannot write '" + path + "'";
    if (usable && errno) error += std::string(": ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool picture_export_numbered(std::string& names, std::string& error) {
  fs::path dir = output_dir();
  for (int n = 1; n <= 999; ++n) {
    char base[16];
    std::snprintf(base, sizeof base, "vibe-%03d", n);
    fs::path png = dir / (std::string(base) + ".png"), svg = dir / (std::string(base) + ".svg");
    std::error_code ec;
    if (fs::exists(png, ec) || fs::exists(svg, ec)) continue;
    if (!picture_export_file(png.string(), error) || !picture_export_file(svg.string(), error))
      return false;
    names = std::string(base) + ".png, .svg";
    return true;
  }
  error = "vibe-001 ... vibe-999 are all taken";
  return false;
}
