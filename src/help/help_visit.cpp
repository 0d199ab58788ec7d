// A visit of help: the topic of the current keyword, then wherever its items
// lead, with a history that Alt+F1 walks back, also after the visit.
#include <cstring>
#include <string>

#include "help/help.h"
#include "help/help_internal.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/msgbox.h"

// Entries 0 to help_history_count - 1 are in use, the newest last. They are kept when a visit
// ends, so that Alt+F1 can reopen the last topic.
help_history_entry help_history[HELP_HISTORY_MAX];
int16_t help_history_count = 0;
int (*help_generated_topic)(const char* name) = nullptr;
help_history_entry help_unpushed;
bool help_showing_unpushed = false;

namespace {
// Only the pointer is kept, so the name must stay alive while it is set. It is used when
// help_keyword is null.
const char* default_keyword = nullptr;
bool step_back_visit = false;  // the visit was started by Alt+F1

// Needs a history that is not empty.
help_history_entry& top() { return help_history[help_history_count - 1]; }

// The view starts at row 0 with no item remembered, and the name is cut to fit the entry.
help_history_entry fresh_entry(const std::string& name) {
  help_history_entry e{};
  std::snprintf(e.name, sizeof e.name, "%s", name.c_str());
  e.item_line = e.item_col = -1;
  return e;
}

// Pushes the topic about to be shown, unless it is on top already; past
// the limit it is shown without an entry of its own.
void push(const std::string& name) {
  help_showing_unpushed = false;
  // An item that leads to the topic already shown adds no second entry, and the saved view is
  // kept.
  if (help_history_count > 0 && name == top().name) return;
  if (help_history_count >= HELP_HISTORY_MAX) {
    help_warn("Nesting Limit.\0Достигнута предельная глубина"_cp);
    help_unpushed = fresh_entry(name);
    help_showing_unpushed = true;
    return;
  }
  help_history[help_history_count++] = fresh_entry(name);
}

// The topic to show after Alt+F1 on the screen.
std::string step_back() {
  // An unpushed topic has no entry to drop, so the top is already the one to return to. From A, B,
  // C with C shown, C is dropped and B comes back; with D shown unpushed above them, C does. A
  // single entry is never dropped.
  if (!help_showing_unpushed && help_history_count >= 2) --help_history_count;
  help_showing_unpushed = false;
  return top().name;
}
}  // namespace

void help_warn(const char* pair, const char* arg) {
  char text[160];
  // Texts without %s ignore the argument, and a long name is cut to the buffer.
  std::snprintf(text, sizeof text, lang_text(pair), arg ? arg : "");
  msg_box(lang_text("Help Warning\0 Предупреждение "_cp), text);
}

// Returns the previous name so that a caller can put it back later.
const char* help_set_default_keyword(const char* name) {
  const char* previous = default_keyword;
  default_keyword = name;
  return previous;
}

int help_main() {
  // Taken and cleared at once, so that an early return cannot leave the mark set for a later
  // visit.
  const bool back = step_back_visit;
  step_back_visit = false;
  help_choose_language();
  if (!help_index) {
    help_warn(" Help File is NOT Available.\0 Файл справок НЕ открыт."_cp);
    return 0;
  }
  const char* keyword = help_keyword ? help_keyword : default_keyword;
  if (!keyword) {
    help_warn(" Help Keyword is NULL.\0Ключевое слово - NULL"_cp);
    return 0;
  }
  if (back && help_history_count == 0) return 0;
  // Enter on an item points help_keyword at the chosen target, so the caller's keyword is kept
  // here and restored at the end.
  const char* const saved_keyword = help_keyword;
  // The status line keeps the pointer it was given, so the hint is put back
  // by its pointer: its owner (a menu, a form) keeps it alive.
  const char* const hint = st_get_hint();
  std::string topic = back ? std::string(top().name) : std::string(keyword);
  // A visit by keyword starts a new history; one started by Alt+F1 goes on with the old one, whose
  // top is the topic shown first.
  if (!back) help_history_count = 0;
  key_unregister(key::alt_f(1));
  key_register(key::f1, help_on_help, "F1 - help_on_help");
  bool pushing = !back;
  help_showing_unpushed = false;
  for (;;) {
    // A key of 0 or more means the topic was generated and has already been shown, so it is pushed
    // afterwards. -1 sends the name on to the index.
    if (const int key = help_generated_topic ? help_generated_topic(topic.c_str()) : -1; key >= 0) {
      if (pushing) push(topic);
      if (key != key::alt_f(1)) break;
      topic = step_back();
      pushing = false;
      continue;
    }
    const int number = help_find_topic(topic.c_str(), 1);
    if (number == 0) {
      help_warn("NO Help found for Item <%s>.\0Для слова <%s> справочной информации нет."_cp,
                topic.c_str());
      break;
    }
    // Pushed before the screen opens, because help_std_handler reads and saves the view in the top
    // entry. A name not found above never enters the history.
    if (pushing) push(topic);
    const int result = help_std_handler(help_cur_file, number);
    // 0: the screen could not be opened; trying again would fail again.
    if (result == key::esc || result == 0) break;
    if (result == key::alt_f(1)) {
      topic = step_back();
      pushing = false;
    } else {
      // After Enter help_keyword holds the chosen target, which choose() has already found in the
      // index.
      topic = help_keyword ? help_keyword : topic;
      pushing = true;
    }
  }
  help_showing_unpushed = false;
  help_keyword = saved_keyword;
  // Outside a visit Alt+F1 starts one through help_std_prec; during it the key was unregistered,
  // since run_keys handles it.
  key_register(key::alt_f(1), help_std_prec, "ALT+F1 - help_std_prec");
  key_unregister(key::f1);
  if (st_get_window() > 0) st_say(hint ? hint : "", -1);
  return 0;
}

int help_std_prec(int key) {
  // While help is running the key is handed back unused, so that a visit cannot start inside
  // another.
  if (key != key::alt_f(1) || help_running) return key;
  step_back_visit = true;
  help_running = 1;
  help_main();
  help_running = 0;
  step_back_visit = false;
  return 0;
}

int help_on_help(int) {
  static const char* const english[] = {
      " ",
      "                      Help on Help",
      " ",
      " Up/Down   arrows - scroll one line   of help text (if anywhere)",
      " PgUp/PgDn arrows - scroll one screen of help text (if anywhere)",
      " Home/End buttons - scroll whole window",
      " TAB/BTAB - move through   highlighted items (if any)",
      " Enter    - select current highlighted item  (if any)",
      " ESC      - exit Help system",
      " ALT+F1   - previous help screen (if any)",
      " F5       - prints Help window (if Printer is Online)",
      " ",
      nullptr};
  static const char* const russian[] = {
      " ",
      " Для использования справочной системы нажмите: "_cp,
      " Up/Down   стрелки  - на строку вверх/вниз (если текст длинный)"_cp,
      " PgUp/PgDn          - на экран вверх/вниз (если текст длинный)"_cp,
      " Home/End           - в начало/в конец текста"_cp,
      " TAB/BTAB           - к следующему/предыдущему выделенному слову"_cp,
      " Enter              - перейти по выделенному слову"_cp,
      " ESC                - выход из справочной системы"_cp,
      " ALT+F1             - предыдущий экран справки (если есть)"_cp,
      " F5                 - печать окна справки (если принтер готов)"_cp,
      " ",
      nullptr};
  // F1 is off while the list is shown, so that it cannot open a second copy over itself.
  key_unregister(key::f1);
  msg_list(lang_text("Help on Help\0Использование справочной системы"_cp),
           lang_flag ? russian : english);
  key_register(key::f1, help_on_help, "help_on_help");
  return 0;
}

void help_close() {
  help_history_count = 0;
  help_showing_unpushed = false;
  help_index_rec* a = help_indexes[0];
  help_index_rec* b = help_indexes[1];
  help_index_free(a);
  // Both languages may share one index, which must be freed only once; help_index_free accepts
  // null.
  if (b != a) help_index_free(b);
  help_indexes[0] = help_indexes[1] = help_index = nullptr;
  help_cur_file = 0;
}
