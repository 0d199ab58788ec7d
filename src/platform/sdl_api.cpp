/*
 * Fills the sdl_api table from the shared library at run time. The first sdl_load runs load(), and
 * the statics keep its outcome, so later calls only repeat the stored answer or message.
 */
#include "platform/sdl_api.h"

#include <dlfcn.h>

SdlApi sdl_api;

namespace {
constexpr const char* sdl_library = "libSDL2-2.0.so.0";
bool tried = false, ok = false;
std::string failure;

bool load() {
  void* lib = dlopen(sdl_library, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    failure = std::string("cannot load ") + sdl_library + " (" + (why ? why : "not found") +
              "); install the SDL2 library (Debian: libsdl2-2.0-0)";
    return false;
  }
// Looks up "SDL_" plus the listed name, such as SDL_FillRect. A missing symbol ends the walk with
// earlier pointers already set, so only sdl_load's result tells whether the table is complete.
#define VIBE_SDL_SYMBOL(name)                                                          \
  sdl_api.name = reinterpret_cast<decltype(sdl_api.name)>(dlsym(lib, "SDL_" #name)); \
  if (!sdl_api.name) {                                                                 \
    failure = std::string(sdl_library) + " lacks SDL_" #name " (SDL 2.0.12 or later needed)"; \
    return false;                                                                      \
  }
  VIBE_SDL_FUNCTIONS(VIBE_SDL_SYMBOL)
#undef VIBE_SDL_SYMBOL
  return true;
}
}  // namespace

bool sdl_load(std::string& error) {
  if (!tried) {
    tried = true;
    ok = load();
  }
  if (!ok) error = failure;
  return ok;
}

bool sdl_loaded() { return ok; }
