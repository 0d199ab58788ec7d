// The file-name field.
#include "files/file_field.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tui/core.h"
#include "tui/form.h"

int file_field_edit(int win, int row, int col, std::string& text, int buf_len, int width,
                    bool replace_first) {
  // Blanks pad the text to the field's full length; a text longer than buf_len is cut, and the
  // extra byte holds the terminator.
  std::vector<char> buffer(std::size_t(buf_len) + 1, ' ');
  std::memcpy(buffer.data(), text.data(), std::min<std::size_t>(text.size(), std::size_t(buf_len)));
  buffer[std::size_t(buf_len)] = '\0';
  // 'x' keeps the case: file names differ by case.
  const std::string picture(std::size_t(buf_len), 'x');
  gets_rec* form = gets_new("file name");
  if (!form) return key::esc;
  // Stays Esc if the form cannot be created, so the caller sees a cancel and its text is
  // untouched.
  int key = key::esc;
  if (get_create(form, win, row, col, buffer.data(), picture.c_str(), nullptr, nullptr, nullptr, -1,
                 -1, width, replace_first ? GF_TEXT | GF_CLEAR : GF_TEXT, nullptr, nullptr) == 0)
    key = gets_read(form);
  gets_free(form);
  kz_free(form);
  if (key != key::esc) {
    text = buffer.data();
    txt_rtrim(text.data());
    // The trim shortens only the C string in place; without this the std::string would keep its
    // old size.
    text.resize(std::strlen(text.c_str()));
  }
  return key;
}
