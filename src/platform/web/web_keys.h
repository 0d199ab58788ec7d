// PC key codes of the keys a browser reports. Pure: no browser call, so the
// table is tested natively. Keys with a code of their own and Ctrl/Alt
// combinations are taken by their physical position (KeyboardEvent.code),
// so Alt+X and Ctrl+C mean the same key in a Latin and a Cyrillic layout;
// plain characters come from KeyboardEvent.key, whatever the layout.
#pragma once
#include <string_view>

// Modifier bits the page sends with a key (those of pc_keys.h).
namespace web_mods {
constexpr int shift = 1, alt = 2, ctrl = 4;
}

// The key code of a key press, or 0 when it has none (modifier keys, dead
// keys, characters code page 866 lacks).
int web_key_code(std::string_view code, std::string_view key, int mods);
