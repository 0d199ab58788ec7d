// Writing a variant file, and the two menu actions of the variant file.
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/files.h"
#include "files/iob.h"
#include "problem/problem.h"
#include "platform/regular_file.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"
#include "userproblem/num_text.h"
#include "userproblem/user_variant.h"
#include "userproblem/var_file.h"

namespace {
// Turns the user variant into the text of a .VAR file, saves it, and runs the Read From and Write
// To actions. The same text, made with an empty file name, serves as a snapshot: comparing it with
// the current text shows whether unsaved changes would be lost. Reading asks about such changes
// before it replaces anything, and writing first tests a variant that is only entered. This part
// reaches the variant through a const reference; changes are made by the functions it calls.
const user_variant_rec& uv = user_variant;

void add(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void add(std::string& out, const char* format, ...) {
  // One call adds at most 511 characters; anything longer is cut.
  char buf[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  out += buf;
}

void box_file(const char* title_pair, const char* pair, const char* name) {
  char text[300];
  std::snprintf(text, sizeof text, lang_text(pair), name);
  msg_box(lang_text(title_pair), text);
}

const char* const read_title = "Read From\0Чтение из"_cp;
const char* const write_title = "Write To\0Запись в"_cp;

void show_read_errors(const VarReadReport& report) {
  char total[64];
  std::snprintf(total, sizeof total, lang_text("Total Errors: %d\0Всего ошибок: %d"_cp), report.errors);
  if (report.notes.empty()) {
    msg_box(lang_text(read_title), total);
    return;
  }
  // The list holds pointers into the report's strings, so the report must outlive the message box.
  // The final null ends the list.
  std::vector<const char*> lines;
  for (const std::string& n : report.notes) lines.push_back(n.c_str());
  lines.push_back(total);
  lines.push_back(nullptr);
  msg_list(lang_text(read_title), lines.data());
}
}  // namespace

std::string var_text(const char* name) {
  std::string out;
  const int n = uv.nstsv;
  // The order of the lines is the file format: the reader goes by position, not by the labels
  // after "#". It skips this line and the next without testing them, so the file name may have any
  // length that add can hold.
  add(out, "/* File <%s>. */\n", name);
  add(out, "%s\n", "Vibe User Defined RHS Variant");
  add(out, "%s # Problem_Name\n", uv.Problem_Name);
  add(out, "%d   # nstsv\n", n);
  add(out, "%d   # varparnum\n", uv.varparnum);
  add(out, "%d   # rhsvar\n", uv.rhsvar);
  add(out, "%d   # friction\n", uv.friction);
  const struct {
    double v;
    const char* label;
  } reals[] = {{uv.Fomega, "Fomega"}, {uv.Fphase, "Fphase"}, {uv.Fmult, "Fmult"},
               {uv.Tick1, "Tick1"},   {uv.Tick2, "Tick2"},   {uv.Tick3, "Tick3"}};
  for (const auto& r : reals) add(out, "%s  # %s\n", num_text(r.v, "%10.5lf", 10).c_str(), r.label);
  for (int i = 0; i < n; ++i)
    add(out, "%s # fample [%d]\n", num_text(uv.fampl[i], "%10.5lf", 10).c_str(), i);
  for (int i = 0; i < uv_param_count(); ++i)
    add(out, "%s = %s\n", uv.par_name[i], num_text(uv.par_value[i], "%lf").c_str());
  // This line has no "=", which is what tells the reader that the parameters are over.
  out += "#EOPars\n";
  const char letters[] = "ABC";
  for (int m = 0; m < 3; ++m) {
    add(out, "Matrix <%c> Expression:\n", letters[m]);
    int e = 0;
    // Only the upper triangle is written, in the order the reader expects. A matrix without
    // storage gives empty expressions.
    for (int r = 0; r < n; ++r)
      for (int c = r; c < n; ++c, ++e)
        add(out, "%c(%d,%d) = %s\n", letters[m], r + 1, c + 1,
            uv.expr[m].text ? uv.expr[m].text[e] : "");
  }
  add(out, "#EOF <%s>\n", name);
  return out;
}

int var_write_file(const char* name) {
  SafeSave save;
  int unit = safe_save_create(save, name, 0);
  if (unit <= 0) return -1;
  const std::string text = var_text(name);
  const int status = safe_save_write_all(save, unit, text);
  // The snapshot moves on only after a successful save, so after a failed one the user is still
  // warned before the variant is replaced.
  if (status == 0) uv_mark_written();
  return status;
}

namespace {
std::string written_text;  // var_text("") when last written, read or created
}

// The empty name keeps the file name out of the comparison, so saving under another name is no
// change.
void uv_mark_written() { written_text = var_text(""); }

bool uv_changed_since_written() {
  // Texts are compared, not edits: a value changed and then set back counts as unchanged. An empty
  // variant has nothing to lose.
  return user_variant.uv_state != UV_EMPTY && var_text("") != written_text;
}

bool uv_may_replace() {
  if (!uv_changed_since_written()) return true;
  const int win = w_open_ex(8, 8, 14, 72, lang_text(" User Defined Problem \0 Задача пользователя "_cp),
                            W_FRAMED, -1, -1);
  // If the question cannot be shown, the answer is no and the variant is kept.
  if (win < 0) return false;
  char name[80];
  std::snprintf(name, sizeof name, lang_text("The problem <%s>\0Задача <%s>"_cp), uv.Problem_Name);
  w_text_win(win, 0, 1, name);
  w_text_win(win, 1, 1,
             lang_text("was changed after it was last written.\0изменена после последней записи."_cp));
  w_text_win(win, 2, 1,
             lang_text("Replace it and lose the changes?\0Заменить её и потерять изменения?"_cp));
  w_show(win);
  const char* buttons[] = {lang_text(" Cancel \0 Отменить "_cp), lang_text(" Replace \0 Заменить "_cp),
                           nullptr};
  const int choice = menu_simple(win, 4, 20, buttons, 1);
  w_close(win);
  return choice == 1;  // Esc keeps the variant
}

int var_read(menu_rec*) {
  const char* name = get_file_name("*.VAR", 0);
  if (!name) return MR_REDRAW;
  const std::string chosen = name;
  // The file is opened before the question, so nobody is asked to give up changes for a file that
  // cannot be read.
  std::FILE* f = plat_fopen_regular(file_sys_path(chosen).c_str(), nullptr);
  if (!f) {
    box_file(read_title, "Cannot open the file <%s>.\0Не удаётся открыть файл <%s>."_cp, chosen.c_str());
    return MR_REDRAW;
  }
  if (!uv_may_replace()) {
    std::fclose(f);
    return MR_REDRAW;
  }
  // Reading replaces the variant; it must not stay the current problem.
  if (variant_table == 2) uv_first_mechanics();
  const VarReadReport report = var_read_stream(f);
  std::fclose(f);
  // The failed read has already overwritten part of the variant, so all four User Defined items
  // are disabled and no snapshot is taken.
  if (report.errors) {
    show_read_errors(report);
    uv_items(0);
    return MR_REDRAW;
  }
  uv_mark_written();
  // A file can read without errors and still not reach the tested state; then only the edit item
  // stays available.
  uv_items(user_variant.uv_state == UV_TESTED ? 1 : -1);
  if (user_variant.uv_state != UV_TESTED) uv_first_mechanics();
  return MR_REDRAW;
}

int var_write(menu_rec* menu) {
  if (user_variant.uv_state < UV_ENTERED) {
    if (menu && menu->cur_item) menu->cur_item->flags |= MI_DISABLED;
    return MR_REDRAW;
  }
  // Only a tested variant reaches the file dialog. After a failed test the edit item is left as
  // the way to correct it.
  if (user_variant.uv_state == UV_ENTERED && uv_test_told(false) != 0) {
    uv_items(-1);
    return MR_REDRAW;
  }
  const char* name = get_file_name("*.VAR", 1);
  if (!name) return MR_REDRAW;
  const std::string chosen = name;
  if (var_write_file(chosen.c_str()) != 0)
    box_file(write_title, "Cannot write the file <%s>.\0Не удаётся записать файл <%s>."_cp, chosen.c_str());
  return MR_REDRAW;
}
