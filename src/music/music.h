// Tunes on the speaker: the background melody from a melody file, played one
// symbol per key-wait cycle while switched on, and the short built-in signal
// tunes played at once.
#pragma once
#include <cstdint>
#include <cstdio>

struct menu_rec;

// ---- the melody ------------------------------------------------------------
struct MusicRecord {
  int16_t loaded;    // 1 when a melody is in `notes`
  int16_t duration;  // note length in ms
  int16_t repeat;    // 1 between the first and the second pass of a "]"
  int count;         // symbols in `notes`
  char* notes;       // the symbols, NUL-terminated (counted allocator)
  FILE* stream;      // the melody file, open until music_free
  int position;      // index of the symbol played last, -1 before the first
  double pitch;      // reference pitch in Hz
};
extern MusicRecord music_record;

// Loads the melody file (comments, blanks and line ends left out). Returns
// 1 when a melody was loaded, 0 when the file is missing or holds no symbol.
int music_load(const char* file_name);
// Plays the next symbol of the melody (the key-loop call "music_play").
void music_play();
// Closes the stream, frees the symbols and marks the melody absent.
void music_free();

// ---- the background-music switch -------------------------------------------
extern int16_t music_switch;  // 1 while "music_play" is registered

// The text of the System menu item for the current state and language. The
// item must use this buffer: switching rewrites it in place.
char* music_item_text();
// Rewrites an item text for the on/off state in the current language.
void music_toggle_text(char* text, bool on);
// Flips the switch and registers or removes "music_play"; rewrites `text`.
// Returns 256, or 0 (and changes nothing) when no melody is loaded.
int music_switch_flip(char* text);
// Switches the music off (no-op when off) and rewrites the item text buffer.
void music_switch_clear();
// The System menu item action: music_switch_flip on the current item's text
// (the item is pointed at the music_item_text buffer first).
int music_toggle(menu_rec* menu);

// ---- built-in tunes --------------------------------------------------------
constexpr int MUSIC_TUNES = 27;
extern const char* const music_tunes[MUSIC_TUNES];
extern const int16_t music_tempi[3];  // ms per note: 15, 50, 100
extern int16_t music_tempo;           // index into music_tempi, set by callers

// Plays a tune string: "a".."l" and "m".."x" are semitones of two octaves
// from 262 Hz, blank and "*" rest, "<" halves and ">" doubles the duration.
void music_tune(const char* tune, int duration);
// The signal's choice of tune: its own generator (the C standard's sample
// rand, starting from seed 1), so that every C library plays the same tunes.
void music_seed(uint32_t seed);
int music_random();  // 0..32767
// Plays a random built-in tune at the duration of music_tempo.
void music_signal();
