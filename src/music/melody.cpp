// The background melody: loading the melody file and playing it symbol by
// symbol, looping.
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "music/music.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/regular_file.h"
#include "tui/core.h"

MusicRecord music_record = {0, 150, 0, 0, nullptr, nullptr, -1, 262.0};

namespace {
constexpr int16_t START_DURATION = 150;
constexpr double START_PITCH = 262.0;

bool ignored(int c) { return c == ' ' || c == '\r' || c == '\n' || c == '\0'; }

// Walks the symbols of the file from its start: lines beginning with '#' are
// comments. With `out` null only counts.
int read_symbols(FILE* f, char* out, int limit) {
  std::rewind(f);
  int n = 0;
  bool line_start = true, comment = false;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (line_start) comment = c == '#';
    line_start = c == '\n';
    if (comment || ignored(c)) continue;
    if (out && n < limit) out[n] = char(c);
    ++n;
  }
  return n;
}

uint64_t free_memory() {
  long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return UINT64_MAX;
  return uint64_t(pages) * uint64_t(size);
}

// A note: the high four bits of the code give the octave against the
// reference (4 is the reference octave), the low four the semitone.
int note_hz(double pitch, unsigned char c) {
  int h = c >> 4, l = c & 0x0F;
  double hz = pitch * std::pow(2.0, (h - 4) + (l % 12) / 12.0);
  return hz < INT_MAX ? int(hz) : INT_MAX;  // many "^" in a row
}

// The length a note sounds: the duration as the speaker's delay reads it.
int sound_ms(int16_t duration) { return uint16_t(duration); }

void rest() { plat_tone(0, sound_ms(music_record.duration)); }

void repeat_mark() {
  MusicRecord& m = music_record;
  if (!m.repeat) {
    int back = m.position - 1;
    while (back >= 0 && m.notes[back] != '_') --back;
    m.position = back;  // the next symbol is the one after the "_", or the first
  }
  m.repeat = !m.repeat;
  rest();
}
}  // namespace

int music_load(const char* file_name) {
  music_free();
  MusicRecord& m = music_record;
  bool not_regular = false;
  m.stream = plat_fopen_regular(file_name, &not_regular);
  if (not_regular) {
    // A device or a pipe would be read for ever.
    std::string text = cp866::to_utf8(lang_text("?W-Melody File <\0?W-Файл мелодии <"_cp));
    text += file_name;
    text += cp866::to_utf8(lang_text("> is not a regular File.\0> - не обычный файл."_cp));
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
  }
  if (!m.stream) return 0;
  int n = read_symbols(m.stream, nullptr, 0);
  if (n > 0 && uint64_t(n) < free_memory() / 10) m.notes = static_cast<char*>(kz_alloc(n + 1, 1));
  if (!m.notes) {
    std::fclose(m.stream);
    m.stream = nullptr;
    return 0;
  }
  m.count = read_symbols(m.stream, m.notes, n);
  if (m.count > n) m.count = n;  // the file grew between the two passes
  m.notes[m.count] = '\0';
  m.duration = START_DURATION;
  m.pitch = START_PITCH;
  m.repeat = 0;
  m.position = -1;
  m.loaded = 1;
  return 1;
}

void music_free() {
  MusicRecord& m = music_record;
  if (m.stream) std::fclose(m.stream);
  m.stream = nullptr;
  if (m.notes) kz_free(m.notes);
  m.notes = nullptr;
  m.count = 0;
  m.loaded = 0;
  m.position = -1;
}

void music_play() {
  MusicRecord& m = music_record;
  if (!m.loaded || m.count <= 0) return;
  m.position = (m.position + 1) % m.count;
  unsigned char c = m.notes[m.position];
  switch (c) {
    case '<': m.duration = int16_t(m.duration / 2); break;
    case '>': m.duration = int16_t(m.duration * 2); break;
    case '^': m.pitch *= 2; break;
    case '\\': m.pitch /= 2; break;
    case '_': break;
    case ']': repeat_mark(); break;
    case '*': rest(); break;
    default: plat_tone(note_hz(m.pitch, c), sound_ms(m.duration)); break;
  }
}
