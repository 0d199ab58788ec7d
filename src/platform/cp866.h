// Code page 866 <-> Unicode. The program's text is CP866 everywhere; the
// conversion happens only at the edges (display, typed input, source literals).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp866 {
// Unicode code point of each CP866 byte; 0x00-0x1F and 0x7F are the PC glyphs.
inline constexpr char32_t to_unicode_table[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    ' ', '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+', ',', '-', '.', '/',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', '<', '=', '>', '?',
    '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '\\', ']', '^', '_',
    '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
    'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{', '|', '}', '~', 0x2302,
    // 0x80-0xAF: А..Я, а..п
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A,
    0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425,
    0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430,
    0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0-0xDF: shades, box drawing, blocks
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
    0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xFF: р..я, Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ nbsp
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A,
    0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457,
    0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

constexpr char32_t to_unicode(unsigned char c) { return to_unicode_table[c]; }

// The alternative frame set keeps the box shapes at 0x80-0xAA (as a font of
// another code page had them); the CP866 box-drawing code of the same shape,
// or the code itself when it is none of them. 0x82 stands for two top tees in
// that set; it is shown as the one of the single-vertical style.
constexpr unsigned char frame_shape(unsigned char c) {
  constexpr unsigned char shapes[0xAB - 0x80] = {
      0xCF, 0xD0, 0xD1, 0xB5, 0xB6, 0xB7, 0xB8, 0x87, 0xD3, 0xD4, 0xD5,  // 80-8A
      0xBD, 0xBE, 0xC6, 0xC7, 0xD6, 0xC9, 0xBB, 0xBC, 0xC8, 0xCD, 0xBA,  // 8B-95
      0xCB, 0xB9, 0xCA, 0xCC, 0xCE, 0x9B, 0x9C, 0x9D, 0xD7, 0xD8, 0xDA,  // 96-A0
      0xBF, 0xD9, 0xC0, 0xC4, 0xB3, 0xC2, 0xB4, 0xC1, 0xC3, 0xC5};       // A1-AA
  return c >= 0x80 && c <= 0xAA ? shapes[c - 0x80] : c;
}

// Inverse lookup; returns -1 for a code point that CP866 lacks. Plain ASCII
// control characters map to themselves (they are key codes, not glyphs).
constexpr int from_unicode(char32_t u) {
  if (u < 0x80) return int(u);
  if (u == 0x25B6) return 0x10;  // some fonts and terminals use these triangles
  if (u == 0x25C0) return 0x11;
  for (int i = 0; i < 256; ++i)
    if (to_unicode_table[i] == u && (i >= 0x80 || i < 0x20 || i == 0x7F)) return i;
  return -1;
}

// Decodes one UTF-8 sequence at s[i..n); advances i. Malformed input yields U+FFFD.
constexpr char32_t utf8_next(const char* s, std::size_t n, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= n || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

std::string to_utf8(std::string_view cp866_text);    // each byte via the table
// For text printed on a terminal or stream: bell, backspace, tab, line feed and
// carriage return stay controls, as the DOS console treated them; the other
// bytes go through the table.
std::string text_to_utf8(std::string_view cp866_text);
std::string from_utf8(std::string_view utf8_text);   // unknown characters become '?'
void append_utf8(std::string& out, char32_t cp);
}  // namespace cp866

// "Выход"_cp: a UTF-8 source literal converted to CP866 at compile time.
// Embedded terminators survive, so "Exit\0Выход"_cp is a message pair.
template <std::size_t N>
struct Cp866Literal {
  char data[N]{};
  consteval Cp866Literal(const char (&s)[N]) {
    std::size_t o = 0;
    for (std::size_t i = 0; i < N;) {
      int c = cp866::from_unicode(cp866::utf8_next(s, N, i));
      data[o++] = static_cast<char>(c < 0 ? '?' : c);
    }
  }
};
template <Cp866Literal L>
constexpr const char* operator""_cp() {
  return L.data;
}
