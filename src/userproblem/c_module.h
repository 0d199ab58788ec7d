// A generated C module compiled and loaded into the running program: the C
// compiler ($CC or cc) makes a shared object of it against vibe_m.h, dlopen
// loads it, and its rhs_NAME takes the free slot of the mechanics table.
#pragma once
#include <functional>
#include <string>

#include "problem/problem.h"

// The text of vibe_m.h, built into the program.
extern const char* const vibe_m_header_text;

// How the compile waits for its compiler: sleeps until one of the n
// descriptors is readable, ms passed or the user acts; true when the user
// cancelled. Null: the descriptors alone.
using CompileWait = std::function<bool(const int* fds, int n, int ms)>;
// A compiler that has not finished by then is stopped.
constexpr int C_COMPILE_LIMIT_MS = 60000;
constexpr int C_COMPILE_TIMED_OUT = -3;
constexpr int C_COMPILE_CANCELLED = -4;

// Compiles the C file (a file-system path) into a shared object in a fresh
// private directory; the compiler runs from an argument vector, never a
// shell line, in a process group of its own that is killed when it ends,
// times out or is cancelled (and on an ending signal of the program). True
// with so_path set; false with `message` saying why (no compiler, stopped,
// cancelled, or the compiler's first lines); the directory is gone then.
bool c_module_compile(const std::string& c_path, std::string& so_path, std::string& message,
                      const CompileWait& wait = nullptr, int limit_ms = C_COMPILE_LIMIT_MS);
// Loads the shared object and finds rhs_NAME; null with `message`.
RhsModule c_module_load(const std::string& so_path, std::string& message);
// Puts the module into the first free slot of the mechanics table, after
// the matrix test of its values; the slot index, or -1 with `message`.
int c_module_install(RhsModule module, std::string& message);
// The whole road for a file the generator wrote (CP866 name), with questions
// and messages on the screen.
void c_module_offer(const char* name);
