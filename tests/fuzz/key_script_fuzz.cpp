// Key script text into the headless harness's parser: any bytes either
// parse or give a message, and what parses is a sound list of items.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ScriptItem> items;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!parse_key_script(text, items, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  for (const ScriptItem& it : items) {
    if (it.kind == ScriptItem::KEY && (it.value < 0 || it.value > 0xFFFF)) __builtin_trap();
    if (it.kind == ScriptItem::WAIT && it.value < 0) __builtin_trap();
    if (it.kind == ScriptItem::SNAP && it.name.empty()) __builtin_trap();
  }
  return 0;
}
