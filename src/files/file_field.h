// A one-line text field for a file name, read as a form of one field.
#pragma once
#include <string>

// Edits `text` (CP866) in a field of buf_len characters shown `width` wide
// at (row, col) of win; blanks at its end are dropped. Returns the key that
// ended the edit; `text` changes only when it was not Esc. With
// replace_first the first typed character clears the field (a template
// shown, as a number field's value).
int file_field_edit(int win, int row, int col, std::string& text, int buf_len, int width,
                    bool replace_first = false);
