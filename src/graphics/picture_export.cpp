/*
 * Renders the current graphics screen into files, as vector text from the display list or as
 * pixels from the framebuffer. The extension picks one of two writers, which safe_save_file calls
 * with an open stream and whose false return keeps the old target. Saving under a number runs the
 * single-file save twice, once per format. Failures travel as a PictureError and become words only
 * in picture_error_text; the overloads taking a string wrap the others and use its English.
 */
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
// The length test demands a character before the extension and keeps the pointer inside the
// string: "a.SVG" passes, a bare ".svg" does not.
bool is_svg(const std::string& path) {
  return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

bool write_svg(std::FILE* out) {
  uint32_t rgb[16];
  raster_palette_rgb(rgb);
  const std::string text = picture_svg(display_list::ops(), rgb);
  // A short write gives false, so the incomplete text never replaces the target.
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

bool write_png(std::FILE* out) {
  std::vector<uint32_t> rgb(std::size_t(GR_WIDTH) * GR_HEIGHT);
  raster_to_rgb(rgb.data());
  return png_write_rgb_stream(out, GR_WIDTH, GR_HEIGHT, rgb.data());
}

// The configured directory is CP866 and is converted for the file system; unset or empty means the
// current directory.
std::string output_dir() {
  std::string dir = files_output_dir && *files_output_dir ? file_sys_path(files_output_dir) : "";
  return dir.empty() ? "." : dir;
}
}  // namespace

int picture_export_key() { return key::f(2); }

bool picture_export_name_ok(const std::string& path) {
  return is_svg(path) || (path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".png") == 0);
}

namespace {
// The Russian words of the system errors a save can meet; strerror's
// English for the rest.
const char* russian_errno(int err) {
  switch (err) {
    case ENOSPC: return "нет места на диске";
    case EDQUOT: return "превышена квота диска";
    case EACCES: case EPERM: return "нет прав на запись";
    case EROFS: return "диск только для чтения";
    case ENOENT: return "нет такого каталога";
    case ENOTDIR: return "часть пути не является каталогом";
    case EISDIR: return "это каталог";
    case ENAMETOOLONG: return "слишком длинное имя";
    case EIO: return "ошибка ввода-вывода";
    default: return nullptr;
  }
}

std::string errno_text(int err, int language) {
  if (language == 1)
    if (const char* ru = russian_errno(err)) return ru;
  return std::strerror(err);
}
}  // namespace

std::string picture_error_text(const PictureError& e, int language) {
  const bool ru = language == 1;
  switch (e.fault) {
    case PictureFault::none: return "";
    case PictureFault::bad_name:
      return "'" + e.path + (ru ? "': рисунок записывается как .png или .svg"
                                : "': the picture is written as .png or .svg");
    case PictureFault::all_taken:
      return ru ? "имена от vibe-001 до vibe-999 все заняты" : "vibe-001 ... vibe-999 are all taken";
    case PictureFault::cannot_write: {
      std::string text = (ru ? "не удалось записать '" : "cannot write '") + e.path + "'";
      // With err 0 the message ends after the quoted path.
      if (e.err) text += ": " + errno_text(e.err, language);
      return text;
    }
  }
  return "";
}

bool picture_export_file(const std::string& path, PictureError& error) {
  const bool svg = is_svg(path);
  // Filled before any check, so each failure below already carries the path and success leaves the
  // fault at none.
  error = PictureError{PictureFault::none, path, 0};
  if (!picture_export_name_ok(path)) {
    error.fault = PictureFault::bad_name;
    return false;
  }
  // Never over a device or a directory: a picture is a file.
  std::error_code ec;
  // status follows links, so a link to a regular file is accepted; the error_code overload keeps a
  // failed lookup from throwing.
  const auto kind = fs::status(path, ec).type();
  const bool usable = kind == fs::file_type::regular || kind == fs::file_type::not_found;
  if (!usable || !safe_save_file(path, svg ? write_svg : write_png)) {
    error.fault = PictureFault::cannot_write;
    // errno belongs to this save only if one was attempted; a refused file kind reports 0.
    error.err = usable ? errno : 0;
    return false;
  }
  return true;
}

// Counting restarts at 1 on each call, so a gap left by deleted files is filled first.
bool picture_export_numbered(std::string& names, PictureError& error) {
  fs::path dir = output_dir();
  for (int n = 1; n <= 999; ++n) {
    char base[16];
    std::snprintf(base, sizeof base, "vibe-%03d", n);
    fs::path png = dir / (std::string(base) + ".png"), svg = dir / (std::string(base) + ".svg");
    std::error_code ec;
    // Either file takes the number: with only vibe-001.svg present, the pair becomes vibe-002.
    if (fs::exists(png, ec) || fs::exists(svg, ec)) continue;
    // The SVG is tried only after the PNG succeeded, and names changes only when both are written.
    if (!picture_export_file(png.string(), error) || !picture_export_file(svg.string(), error))
      return false;
    names = std::string(base) + ".png, .svg";
    return true;
  }
  error = PictureError{PictureFault::all_taken, "", 0};
  return false;
}

bool picture_export_file(const std::string& path, std::string& error) {
  PictureError fault;
  const bool ok = picture_export_file(path, fault);
  // On success the fault is none, which clears the caller's string.
  error = picture_error_text(fault, 0);
  return ok;
}

bool picture_export_numbered(std::string& names, std::string& error) {
  PictureError fault;
  const bool ok = picture_export_numbered(names, fault);
  error = picture_error_text(fault, 0);
  return ok;
}
