// A generated C module compiled and loaded into the running program: the C
// compiler ($CC or cc) makes a shared object of it against vibe_m.h, dlopen
// loads it, and its rhs_NAME takes the free slot of the mechanics table.
#pragma once
#include <string>

#include "problem/problem.h"

// The text of vibe_m.h, built into the program.
extern const char* const vibe_m_header_text;

// Compiles the C file (a file-system path) into a shared object in a fresh
// private directory; the compiler runs from an argument vector, never a
// shell line. True with so_path set; false with `message` saying why (no
// compiler, or the compiler's first lines).
bool c_module_compile(const std::string& c_path, std::string& so_path, std::string& message);
// Loads the shared object and finds rhs_NAME; null with `message`.
RhsModule c_module_load(const std::string& so_path, std::string& message);
// Puts the module into the first free slot of the mechanics table, after
// the matrix test of its values; the slot index, or -1 with `message`.
int c_module_install(RhsModule module, std::string& message);
// The whole road for a file the generator wrote (CP866 name), with questions
// and messages on the screen.
void c_module_offer(const char* name);
