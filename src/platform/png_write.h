// Writes an RGB picture as a PNG file (snapshots of the screen).
#pragma once
#include <cstdint>
#include <string>

// `pixels` holds w x h values 0xRRGGBB, row by row from the top.
bool png_write_rgb(const std::string& path, int w, int h, const uint32_t* pixels);
