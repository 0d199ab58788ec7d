// The title screen, written straight to the screen before any window.
#include <cstring>

#include "app/startup.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/window.h"

namespace {
// Each byte becomes one cell with attribute 7, so the text must be in a one-byte code such as
// CP866. Text is cut at the right edge: with 80 columns, a line from column 40 keeps at most 40
// characters.
void put_line(int row, int col, const char* text) {
  Cell cells[SCREEN_COLS];
  int n = 0;
  for (; text[n] && col + n < SCREEN_COLS; ++n) cells[n] = Cell{uint8_t(text[n]), 7};
  // An empty string writes nothing, so its row stays as title_screen cleared it.
  if (n) vio_put_row(row, col, cells, n);
}

const char* const epigraph[5] = {
    "О сколько нам открытий чудных"_cp, "Готовит просвещенья дух,"_cp,
    "И опыт, сын ошибок трудных,"_cp,   "И гений, парадоксов друг..."_cp,
    "              А. С. Пушкин"_cp};

const char* const middle[10] = {"",
                                "   ИЗУЧЕНИЕ ЛИНЕЙНЫХ КОЛЕБАТЕЛЬНЫХ СИСТЕМ"_cp,
                                "",
                                "     Компьютерная обучающая программа"_cp,
                                "",
                                "   Программа и методика: группа разработчиков VIBE"_cp,
                                "",
                                "   Институт прикладной механики"_cp,
                                "   Кафедра теории колебаний"_cp,
                                ""};

const char* const rights[5] = {
    "",
    "Программа распространяется свободно для целей обучения и исследований."_cp,
    "Копирование и передача разрешены при сохранении этого экрана и текстов"_cp,
    "справки. Программа поставляется как есть, без каких-либо гарантий."_cp,
    ""};
}  // namespace

void title_screen() {
  vio_clear_rect(0, 0, 24, 79, 0, 7);
  // The three blocks must not overlap: they take rows 3 to 7, 10 to 19 and 20 to 24, the last row
  // cleared above.
  for (int i = 0; i < 5; ++i) put_line(3 + i, 40, epigraph[i]);
  for (int i = 0; i < 10; ++i) put_line(10 + i, 17, middle[i]);
  for (int i = 0; i < 5; ++i) put_line(20 + i, 5, rights[i]);
  vio_gotoxy(24, 0);
  // Holds the screen for two seconds; start goes on only afterwards.
  plat_sleep_ms(2000);
}
