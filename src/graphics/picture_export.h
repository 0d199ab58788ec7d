// The picture on the graphics screen saved for documents: a PNG of the
// framebuffer and an SVG from the display list (vector curves, real text).
#pragma once
#include <string>

// The key that saves the picture during any pause of a picture screen.
int picture_export_key();

// A name the picture can be written under: something before .png or .svg
// (any letter case).
bool picture_export_name_ok(const std::string& path);

// Why a picture was not saved, kept apart from its wording so that the
// interactive program can say it in the session's language.
enum class PictureFault { none, bad_name, cannot_write, all_taken };
struct PictureError {
  PictureFault fault = PictureFault::none;
  std::string path;  // the file that was not written
  int err = 0;       // its errno, 0 when none is known
};
// The reason in UTF-8: English (language 0, the batch mode's text) or Russian (1).
std::string picture_error_text(const PictureError& e, int language);

// Writes the picture to `path`: PNG or SVG by its extension (.png, .svg, any
// case). Through a temporary file renamed over the target, so a failed write
// leaves an older file as it was. false with a reason in `error`.
bool picture_export_file(const std::string& path, std::string& error);
bool picture_export_file(const std::string& path, PictureError& error);

// Saves both forms under the first free numbered name (vibe-001.png and
// vibe-001.svg ...) in the output directory; `names` gets the two names.
bool picture_export_numbered(std::string& names, std::string& error);
bool picture_export_numbered(std::string& names, PictureError& error);

// F2 on a picture screen: saves the picture as above and gives what to tell
// the user, in the session's language (CP866): the names, or why not.
std::string picture_export_said();
