// Key scripts of the headless harness: whitespace-separated tokens, <Name>
// keys, <snap NAME>, <shift ...>, <wait MS>, <click ROW COL>, <click px X Y>,
// typed text (UTF-8, converted to CP866) and # comments.
#pragma once
#include <string>
#include <vector>

struct ScriptItem {
  enum Kind { KEY, SNAP, SHIFT, WAIT, CLICK_CELL, CLICK_PIXEL } kind;
  int value = 0;     // key code, shift bits, milliseconds, or row / x
  int value2 = 0;    // column / y
  std::string name;  // snapshot name
};

// Parses a whole script; returns false with a message naming the bad token.
bool parse_key_script(const std::string& text, std::vector<ScriptItem>& items, std::string& error);
// The key code of a <Name> (without the brackets), or -1.
int key_script_name_code(const std::string& name);

// Reads a script file ("-" is standard input). A directory is no script, and
// a script is at most 16 MB (a device that never ends is not read for ever);
// false with a message naming the file.
bool read_key_script(const std::string& path, std::string& text, std::string& error);
