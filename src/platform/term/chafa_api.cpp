/*
 * Fills the chafa_api table from the shared library on first demand. chafa_load runs load() a
 * single time and hands out the stored result afterwards, so a failed load is not tried again in
 * the same run. The define must stay above the include to keep the header's renaming macros out of
 * this file.
 */
#define VIBE_CHAFA_LOADER  // the real names, for dlsym
#include "platform/term/chafa_api.h"

#include <dlfcn.h>

ChafaApi chafa_api;

namespace {
constexpr const char* chafa_library = "libchafa.so.0";
bool tried = false, ok = false;
std::string failure;

bool load() {
  void* lib = dlopen(chafa_library, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    // dlerror may return null, and building a string from null is undefined.
    const char* why = dlerror();
    failure = std::string("cannot load ") + chafa_library + " (" + (why ? why : "not found") +
              "); install libchafa (Debian: libchafa0) or choose another --term-graphics";
    return false;
  }
  // g_string_free comes from glib, which the library brings along.
#define VIBE_CHAFA_SYMBOL(member, symbol)                                                 \
  chafa_api.member = reinterpret_cast<decltype(chafa_api.member)>(dlsym(lib, #symbol)); \
  if (!chafa_api.member) {                                                                \
    failure = std::string(chafa_library) + " lacks " #symbol;                             \
    return false;                                                                         \
  }
  // Member and symbol are listed separately because the prefixes differ: string_free is looked up
  // as g_string_free.
  VIBE_CHAFA_FUNCTIONS(VIBE_CHAFA_SYMBOL)
#undef VIBE_CHAFA_SYMBOL
  return true;
}
}  // namespace

bool chafa_load(std::string& error) {
  if (!tried) {
    tried = true;
    ok = load();
  }
  if (!ok) error = failure;
  return ok;
}
