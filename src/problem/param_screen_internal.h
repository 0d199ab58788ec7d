// Shared by the parameter, range and varying-values screens.
#pragma once

constexpr const char* VALUE_PICTURE = "-#####.#####";
constexpr int VALUE_FLAGS = 0x4080;  // a double, cleared by the first key
constexpr const char* POINTS_PICTURE = "###";  // up to the limit of 100 points
constexpr int POINTS_FLAGS = 0x1080;

int parameter_count();  // names up to the first null or empty one
const char* parameter_name(int i);  // "" outside the list
// "Start Value", "End Value" and "Number of Steps" on three rows.
void write_range_labels(int win, int row, int col);
int parameter_screen();
