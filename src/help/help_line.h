// One line of a help topic: plain text with items written as
// $shown text$target$. Shared by the help screen and the index compiler, so
// both agree on what a line looks like on the screen.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

constexpr int HELP_NAME_MAX = 32;   // topic names, shown texts and targets
constexpr int HELP_LINE_MAX = 159;  // characters of a line read from a help file
constexpr int HELP_WIDTH_MAX = 78;  // the widest topic the screen shows

struct HelpLineItem {
  int column;          // where the shown text starts in the displayed line
  std::string shown;   // at most HELP_NAME_MAX characters
  std::string target;  // blanks trimmed, at most HELP_NAME_MAX characters
};

// What is wrong with a line; the reader shows such a line as well as it can,
// the compiler refuses it.
enum HelpLineError {
  HLE_NONE = 0,
  HLE_UNCLOSED,      // a '$' without the two that close its item: shown as plain text
  HLE_SHOWN_LONG,    // shown text cut to HELP_NAME_MAX
  HLE_TARGET_LONG,   // target cut to HELP_NAME_MAX
  HLE_TARGET_EMPTY,  // an item that leads nowhere
};

struct HelpLine {
  std::string text;  // as displayed: each item as a blank, its shown text, a blank
  std::vector<HelpLineItem> items;
  HelpLineError error = HLE_NONE;  // the first problem found
};

HelpLine help_parse_line(std::string_view line);
// A line of a help text file from the stream's position, cut at its CR: at
// most HELP_LINE_MAX characters are kept, the rest of a longer line is
// passed over, so the next read starts at the next line.
std::string help_read_line(FILE* f);
// A target that contains '>' is a command: the text after the first '>'.
bool help_target_is_command(const std::string& target);
std::string help_command_of(const std::string& target);
const char* help_line_error_text(HelpLineError e);
