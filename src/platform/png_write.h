// Writes an RGB picture as a PNG file (snapshots of the screen).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// `pixels` holds w x h values 0xRRGGBB, row by row from the top.
// Through the safe save: a failed write keeps the old file.
bool png_write_rgb(const std::string& path, int w, int h, const uint32_t* pixels);
bool png_write_rgb_stream(std::FILE* out, int w, int h, const uint32_t* pixels);
