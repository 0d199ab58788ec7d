/*
 * Splits a help line into display text and items, reads such lines from a stream, and takes
 * command targets apart. The parser keeps going after a problem and records it in the result, so a
 * caller can show the line or refuse it.
 */
#include "help/help_line.h"

namespace {
std::string trim_blanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

void note(HelpLine& out, HelpLineError e) {
  // Later problems do not replace the first one.
  if (out.error == HLE_NONE) out.error = e;
}
}  // namespace

HelpLine help_parse_line(std::string_view line) {
  HelpLine out;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t open = line.find('$', pos);
    // A missing '$' passes npos on to the later searches, so testing close covers one or two lone
    // signs as well.
    size_t mid = open == std::string_view::npos ? open : line.find('$', open + 1);
    size_t close = mid == std::string_view::npos ? mid : line.find('$', mid + 1);
    if (close == std::string_view::npos) {
      if (open != std::string_view::npos) note(out, HLE_UNCLOSED);
      out.text.append(line.substr(pos));
      break;
    }
    out.text.append(line.substr(pos, open - pos));
    HelpLineItem item;
    item.shown = std::string(line.substr(open + 1, mid - open - 1));
    item.target = trim_blanks(line.substr(mid + 1, close - mid - 1));
    if (int(item.shown.size()) > HELP_NAME_MAX) {
      item.shown.resize(HELP_NAME_MAX);
      note(out, HLE_SHOWN_LONG);
    }
    if (int(item.target.size()) > HELP_NAME_MAX) {
      item.target.resize(HELP_NAME_MAX);
      note(out, HLE_TARGET_LONG);
    }
    if (item.target.empty()) note(out, HLE_TARGET_EMPTY);
    out.text += ' ';
    // Taken after the leading blank: "See $Menus$menu$" gives the text "See  Menus " and column 5.
    item.column = int(out.text.size());
    out.text += item.shown;
    out.text += ' ';
    out.items.push_back(std::move(item));
    pos = close + 1;
  }
  return out;
}

std::string help_read_line(FILE* f) {
  std::string s;
  // An int, so that EOF differs from every character. A null stream, the end of the file and a
  // blank line all give an empty string.
  int c;
  while (f && (c = std::fgetc(f)) != EOF && c != '\n')
    if (int(s.size()) < HELP_LINE_MAX) s += char(c);
  size_t cr = s.find('\r');
  if (cr != std::string::npos) s.resize(cr);
  return s;
}

bool help_target_is_command(const std::string& target) {
  return target.find('>') != std::string::npos;
}

std::string help_command_of(const std::string& target) {
  size_t gt = target.find('>');
  // Later '>' signs stay in the command: "List>ls > out" gives "ls > out".
  return gt == std::string::npos ? std::string() : target.substr(gt + 1);
}

const char* help_line_error_text(HelpLineError e) {
  switch (e) {
    case HLE_UNCLOSED: return "an item is not closed (an item is $shown text$target$)";
    case HLE_SHOWN_LONG: return "the shown text of an item is longer than 32 characters";
    case HLE_TARGET_LONG: return "the target of an item is longer than 32 characters";
    case HLE_TARGET_EMPTY: return "an item has no target";
    default: return "no error";
  }
}
