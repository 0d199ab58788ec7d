// The C source of an RHS module generated from the tested user variant.
#pragma once
#include <string>

struct menu_rec;

// The module text for the file `name` (shown in its comments), or empty
// with `error` saying why the variant cannot be written as C: a parameter
// or assigned name that is no free C identifier, an operand that is no C
// number or name, an assignment to a constant.
std::string gen_c_text(const char* name, std::string& error);
// Writes the module (over an old file through a temporary one); 0, or -1
// with `error` set.
int gen_c_file(const char* name, std::string& error);
int gen_c_source(menu_rec* menu);  // "Generate .C ..."

// Set by the program when it can compile and load a generated module: asked
// after a successful "Generate .C ..." with the file name (CP866).
extern void (*gen_c_offer_load)(const char* name);
