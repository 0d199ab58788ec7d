// Texts every result picture shares.
#pragma once
#include "platform/cp866.h"

inline const char* const press_any_key = "  Press Any KEY\0 Нажмите пробел"_cp;

// Picture title, product name, " O K", problem name and prompt; the digit,
// side and plot panels cleared, the plot panel current.
void picture_fixed_texts(const char* title);
