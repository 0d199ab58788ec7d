// Hypertext help: a binary index names the help text files and locates each
// topic in them; F1 shows the topic of the current keyword, items lead to
// other topics, Alt+F1 goes back.
//
// Index file (little-endian): magic 0x18ED6, F (int16, files), R (int16,
// records), then R records of 41 bytes in F groups. A group starts with its
// file record (name[33], time stamp int32, records in the group int16, flag
// int16 = 1 to open the file); when the count is above 1 and the flag is 1,
// count-1 topic records follow (name[33], byte offset int32, lines int16,
// widest line int16).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "help/help_line.h"

constexpr int32_t HELP_MAGIC = 0x18ED6;
constexpr int HELP_RECORD_SIZE = 41;
constexpr int HELP_HISTORY_MAX = 51;

struct help_rec {
  char name[HELP_NAME_MAX + 1];
  int32_t value;  // file: time stamp; topic: byte offset of its first line
  int16_t count;  // file: records of the group; topic: lines
  int16_t flag;   // file: 1 present; topic: width of the widest line
};

struct help_index_rec {
  help_rec** groups;  // F + 1 pointers, the last null
  FILE** streams;     // F + 1 open help text files (null where not opened)
  int16_t files;
};

struct help_history_entry {
  char name[HELP_NAME_MAX + 1];
  int16_t scrollable;
  int16_t view_row;
  int16_t item_line, item_col;  // -1, -1 for none
};

// The indexes per language (0 English, 1 Russian); both point to the same
// index when only one is present. help_index is the one help uses now.
extern help_index_rec* help_indexes[2];
extern help_index_rec* help_index;
extern int16_t help_cur_file;  // the file of the last topic found with seeking
extern help_history_entry help_history[HELP_HISTORY_MAX];
extern int16_t help_history_count;

int help_open(const char* index_name);          // 0, or 1 when help is unavailable
help_index_rec* help_index_read(const char* index_name);
void help_index_free(help_index_rec* index);     // closes its streams too
void help_close();
const char* help_set_default_keyword(const char* name);
int help_main();
int help_find_topic(const char* name, int seek);  // topic number in its file, or 0
int help_std_handler(int file, int topic);        // 13, 27, 360, or 0
int help_std_prec(int key);
int help_on_help(int key);
// A topic the program writes itself from its state (the current problem's
// numbers): shows it and returns the key that ended it (Esc, Alt+F1), or -1
// when the name is not one of them. Set by the program; null in tests.
extern int (*help_generated_topic)(const char* name);

// The other language's index name: the last "_r"/"_e" before the extension
// exchanged; empty when the name has none.
std::string help_counterpart_name(const char* index_name);
// Makes help_index the index of the current language.
void help_choose_language();
// Decodes one 41-byte record.
help_rec help_rec_decode(const unsigned char* bytes);
