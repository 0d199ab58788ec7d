// Texts every result picture shares.
#pragma once
#include "platform/cp866.h"

inline const char* const press_any_key = "  Press Any KEY\0 Нажмите пробел"_cp;

// "Press Any KEY" in the prompt panel, unless the picture is drawn for a
// file without a screen (its pauses skipped): a document shows no prompt.
void picture_prompt();

// Picture title, product name, " O K", problem name and prompt; the digit,
// side and plot panels cleared, the plot panel current.
void picture_fixed_texts(const char* title);

// The rows of the parameter lists (side column, PLOT text column):
// "NAME = value" (six decimals while they show it, else the exponent form,
// at most 13 characters, and within `columns` when that is given), the
// varying mode's "N/. value" and "LABEL value" (four decimals in a column of
// 10), each at most size - 1 characters.
void picture_parameter_line(char* line, int size, const char* name, double value, int columns = 0);
void picture_vary_line(char* line, int size, int step, double value);
void picture_figure_line(char* line, int size, const char* label, double value);

// One more line in the side column, under the last one written by
// picture_side_texts or by this; the plot panel is current afterwards.
void picture_side_more(const char* line);
