/*
 * Shows the run-time lists of the window library and the loaded configuration in a menu-driven
 * window. chains_show opens the window and loops; each choice goes as an index to show_list, which
 * has lines_of turn the matching registry into strings and hands them to msg_list. The index ties
 * choices, titles and the cases of lines_of together, so an entry added or moved in one must
 * change in all three. The registries are read afresh at each choice.
 */
#include "app/chains_window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/system_menu.h"
#include "help/help.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
using Lines = std::vector<std::string>;

const char* const choices[] = {"Cancel",
                               "k: KEY_LOOP (in Text mode)",
                               "g: KEY_LOOP (in Graphics )",
                               "K: KEY_PRO  (in Text mode)",
                               "G: KEY_PRO  (in Graphics )",
                               "Registered Menu",
                               "Active     Menu",
                               "Menu Styles",
                               "Open Windows",
                               "_Calls Registered (\"Stack\")",
                               "Help Available on ALT_F1",
                               "File.CFG (whileLoaded)",
                               nullptr};

const char* const titles[] = {"",
                              "KEYLOOP TEXT Chain",
                              "KEYLOOP GRAPH Chain",
                              "KEYPRO TEXT Chain",
                              "KEYPRO GRAPH Chain",
                              "MENU Registered Chain",
                              "Menu Active Chain",
                              "Menu Styles Chain",
                              "Open Windows",
                              "Calls Chain (\"Stack\")",
                              "Help Active Chain",
                              "Config File Loaded"};

std::string entry_name(const char* name) {
  return name && !txt_is_blank(name) ? std::string(name) : std::string("No Information.");
}

// The stored chains are newest first; the window shows registration order.
template <class Node, class Name>
Lines chain_lines(Node* head, Name name_of) {
  Lines lines;
  for (Node* n = head; n; n = n->next) lines.insert(lines.begin(), entry_name(name_of(n)));
  return lines;
}

Lines open_windows() {
  Lines lines;
  for (int p = 0; p < open_count; ++p) {
    // Position 0 is reported as window 0 without a look at window_stack[0]; the stack gives the
    // numbers from position 1 up.
    int win = p == 0 ? 0 : window_stack[p];
    const w_rec& w = window_table[win];
    char line[120];
    std::snprintf(line, sizeof line, "%2d %2d %s %s <%.80s>", p, win, win == current_window ? "*" : " ",
                  (w.flags & W_SHOWN) ? "A" : "H", w.title ? w.title : "No Name Window.");
    lines.push_back(line);
  }
  if (lines.empty()) lines.push_back("No Open Windows.");
  return lines;
}

Lines active_menus() {
  Lines lines;
  // The walk goes from the innermost menu outwards, so each parent is put in front and the
  // outermost menu ends up first.
  for (menu_rec* m = active_menu; m; m = m->parent) lines.insert(lines.begin(), entry_name(m->title));
  return lines;
}

Lines config_lines() {
  char date[16], time[16];
  date_text(date);
  time_now(time);
  time[8] = '\0';
  auto line = [](const char* format, const char* value) {
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    return std::string(text);
  };
  return {" ",
          line("Date          is <%s>.", date),
          line("Time          is <%s>.", time),
          line("File_HLP_Name is <%s>.", file_hlp_name),
          line("File_IND_Name is <%s>.", file_ind_name),
          line("File_MUS_Name is <%s>.", file_mus_name),
          line("Output   DIR  is <%s>.", output_dir),
          line("Path  to BGI  is <%s>.", bgi_path),
          line("Colors Switch is <%s>.", colour_switch ? "ON" : "OFF"),
          line("Alter Keybord is <%s>.", frame_set == 1 ? "ON" : "OFF")};
}

Lines lines_of(int choice) {
  switch (choice) {
    case 1: return chain_lines(keyloop_text, [](call_node* n) { return n->name; });
    case 2: return chain_lines(keyloop_graph, [](call_node* n) { return n->name; });
    case 3: return chain_lines(keypro_text, [](key_node* n) { return n->name; });
    case 4: return chain_lines(keypro_graph, [](key_node* n) { return n->name; });
    case 5: return chain_lines(menu_registered, [](menu_rec* m) { return m->title; });
    case 6: return active_menus();
    case 7: {
      Lines lines;
      // The chain starts with the object menu_styles itself, not with a pointer, so this list has
      // at least one line.
      for (menu_style* s = &menu_styles; s; s = s->next) lines.push_back(entry_name(s->name));
      return lines;
    }
    case 8: return open_windows();
    case 9: {
      Lines lines;
      for (ctx_rec* c = ctx_bottom; c; c = c->next) lines.push_back(entry_name(c->name));
      return lines;
    }
    case 10: {  // the topics Alt+F1 walks back through, the first visited first
      Lines lines;
      for (int i = 0; i < help_history_count; ++i) lines.push_back(entry_name(help_history[i].name));
      return lines;
    }
    default: return config_lines();
  }
}

// Counts up from 1, leaving out window 0: with 1 and 2 open and 3 free it gives 3. With every slot
// taken the result is MAX_WINDOWS + 1.
int lowest_free_slot() {
  int s = 1;
  while (s <= MAX_WINDOWS && w_is_open(s)) ++s;
  return s;
}

void show_list(int choice) {
  Lines lines = lines_of(choice);
  if (lines.empty()) lines.push_back("List is Empty.");
  std::vector<const char*> texts;
  // texts only points into the strings of lines, so lines must stay unchanged and alive until
  // msg_list returns; the nullptr ends the array.
  for (const auto& l : lines) texts.push_back(l.c_str());
  texts.push_back(nullptr);
  int cw, cr, cc, ca;
  clock_get(cw, cr, cc, ca);
  // The list window is not open yet, so the clock is aimed ahead at the slot it is expected to
  // take. Row 2 is the index of the time line in config_lines, and the column rests on its
  // 18-character label; both numbers must follow a change of that layout.
  if (choice == 11)  // the time line ticks inside the list
    clock_set(lowest_free_slot(), 2, 19,
              colour_switch ? col_lightgray + col_bright + col_bg * col_red : -1);
  ctx_push(CTX_WAIT, nullptr, 0, 0, nullptr, nullptr);
  msg_list(titles[choice], texts.data());
  ctx_pop();
  if (choice == 11) clock_set(cw, cr, cc, ca);
}
}  // namespace

void chains_show() {
  int longest = 0;
  for (const char* const* c = choices; *c; ++c) longest = std::max(longest, int(std::strlen(*c)));
  // Rows 5 to 20 hold the 12 choices, a number to be raised with the table. The longest text has
  // 27 characters, so the right column is 5 + 27 + 3 = 35.
  int win = w_open_full(5, 5, 5 + 12 + 3, 5 + longest + 3, "ZI DEZO CHAINS", 0x26, 0, 0, 9, ' ');
  if (win < 0) return;
  ctx_push(CTX_WINDOW, nullptr, win, 0, nullptr, nullptr);
  for (;;) {
    int choice = menu_simple(win, 1, 1, choices, 2);
    // Index 0 is Cancel; a negative result ends the loop too, so titles[0] is never shown.
    if (choice <= 0) break;
    show_list(choice);
  }
  ctx_pop();
  w_close(win);
}
