// A browser key event into the key mapping: the first byte is the modifier
// bits, then KeyboardEvent.code and .key separated by a NUL (any bytes: the
// page passes what the browser reports, UTF-8 or not). A code, when there is
// one, is a PC key code.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/web/web_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int mods = data[0] & 7;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = rest.find('\0');
  const std::string_view code = rest.substr(0, cut);
  const std::string_view key = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  const int pc = web_key_code(code, key, mods);
  if (pc < 0 || pc > 511) __builtin_trap();  // a CP866 byte, or 256 + a scan code
  return 0;
}
