// File names as the system may give them, any bytes: the program's CP866
// form gives back exactly those bytes, and the text shown on the screen
// holds no control codes and no more characters than the name has bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string sys(reinterpret_cast<const char*>(data), size);
  const std::string name = file_display_name(sys);
  if (file_sys_path(name) != sys) std::abort();
  const std::string shown = file_grid_name(name);
  if (shown.size() > sys.size()) std::abort();
  for (unsigned char c : shown)
    if (c < 0x20 || c == 0x7F) std::abort();
  // Typed text (no marks) matched against the shown name, both ways.
  file_match(shown.c_str(), name.c_str());
  file_match(name.c_str(), shown.c_str());
  return 0;
}
