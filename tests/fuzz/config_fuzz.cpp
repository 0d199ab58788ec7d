// The configuration reader over any bytes: it ends, every text setting stays
// terminated inside its field, and the two switches stay 0 or 1.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/config.h"
#include "fuzz_file.h"
#include "tui/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = fuzz_file("config", data, size);
  char prog[] = "vibe";
  char* argv[] = {prog, const_cast<char*>(path), nullptr};
  cfg_load(2, argv, "/nonexistent/Vibe.CFG", "Vibe_r.HLP", "Vibe_r.IND", "Melody01.mus", "",
           "D:\\BC\\BGI", 1, 0);
  for (const char* field : {file_hlp_name, file_ind_name, file_mus_name, output_dir, bgi_path})
    if (std::memchr(field, '\0', CFG_TEXT_MAX + 1) == nullptr) std::abort();
  if ((colour_switch != 0 && colour_switch != 1) || (frame_set != 0 && frame_set != 1)) std::abort();
  return 0;
}
