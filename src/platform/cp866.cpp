/*
 * Converts whole strings between CP866 and UTF-8 one character at a time; append_utf8 is the
 * encoder behind both outward directions, from_utf8 the way back.
 */
#include "platform/cp866.h"

namespace cp866 {
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    // U+0416 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) append_utf8(out, to_unicode(c));
  return out;
}

std::string text_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    if (c == '\a' || c == '\b' || c == '\t' || c == '\n' || c == '\r') out += char(c);
    else append_utf8(out, to_unicode(c));
  }
  return out;
}

std::string from_utf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // utf8_next consumes at least one byte even of malformed input, so the loop ends; its U+FFFD
    // is absent from the table and becomes '?'.
    int c = from_unicode(utf8_next(text.data(), text.size(), i));
    out += char(c < 0 ? '?' : c);
  }
  return out;
}
}  // namespace cp866
