// The picture on the graphics screen saved for documents: a PNG of the
// framebuffer and an SVG from the display list (vector curves, real text).
#pragma once
#include <string>

// The key that saves the picture during any pause of a picture screen.
int picture_export_key();

// A name the picture can be written under: something before .png or .svg
// (any letter case).
bool picture_export_name_ok(const std::string& path);

// Writes the picture to `path`: PNG or SVG by its extension (.png, .svg, any
// case). Through a temporary file renamed over the target, so a failed write
// leaves an older file as it was. false with a reason in `error`.
bool picture_export_file(const std::string& path, std::string& error);

// Saves both forms under the first free numbered name (vibe-001.png and
// vibe-001.svg ...) in the output directory; `names` gets the two names.
bool picture_export_numbered(std::string& names, std::string& error);
