// What the file layer's parts share.
#pragma once
#include <string>

// Opens sys_path with open(2) flags and mode; a device error asks the user
// (retry, abort, or fail). Returns the descriptor (above 0) or -1.
int iob_open_path(const std::string& sys_path, int flags, int mode);
// Prints a message (CP866) on standard output.
void iob_say(const std::string& text);
// Prints a message pair, picked by language, with one name in it.
void iob_say_name(const char* pair, const std::string& name);
