// The command line: the platform's options (--backend=... and friends)
// and the program's own arguments (configuration file, demo file).
#pragma once
#include <string>
#include <vector>

#include "investigations/batch.h"

struct CommandLine {
  std::vector<std::string> args;  // args[0] is the program name
  bool show_help = false, show_version = false;
  BatchOptions batch;  // --batch=... and its options
  bool clock_given = false;  // --clock=...: else batch runs on the real clock
  std::string plot_to, plot_out;  // --plot-to=svg|png --out=FILE: render a PLOT file
};

// Fills plat_options; false with a one-line message naming the bad option.
bool parse_command_line(int argc, char** argv, CommandLine& cl, std::string& error);
const char* usage_text();
