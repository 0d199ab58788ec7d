// The configuration file: up to eight value lines in a fixed order.
#pragma once

constexpr int CFG_TEXT_MAX = 65;

extern char file_hlp_name[CFG_TEXT_MAX + 1];   // "File_HLP_Name"
extern char file_ind_name[CFG_TEXT_MAX + 1];   // "File_IND_Name"
extern char file_mus_name[CFG_TEXT_MAX + 1];   // "File_MUS_Name"
extern char output_dir[CFG_TEXT_MAX + 1];      // "Output   DIR"
extern char bgi_path[CFG_TEXT_MAX + 1];        // "Path  to BGI"
// Settings 6 and 7 are the window library's colour_switch and frame_set, 8
// the result pictures' legend (graphics/curve_legend.h: plot_legend_on).

// argc/argv are the program's own arguments (argv[0] the program name).
void cfg_load(int argc, char** argv, const char* default_name, const char* hlp, const char* ind,
              const char* mus, const char* out_dir, const char* bgi, int colour, int frame);
int cfg_read(const char* file_name);
