// The background-music switch of the System menu.
#include <cstring>

#include "music/music.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"

int16_t music_switch = 0;

namespace {
// Big enough for the longest of the four item texts.
char item_text[24];
}  // namespace

void music_toggle_text(char* text, bool on) {
  if (!text) return;
  if (lang_flag) {
    std::strcpy(text, on ? "Музыка  ВКЛ."_cp : "Музыка ВЫКЛ."_cp);
    return;
  }
  char* o = std::strchr(text, 'O');
  if (!o || !o[1] || !o[2]) return;
  std::memcpy(o + 1, on ? "N " : "FF", 2);
}

char* music_item_text() {
  std::strcpy(item_text, lang_text("Music OFF\0Музыка ВЫКЛ."_cp));
  music_toggle_text(item_text, music_switch != 0);
  return item_text;
}

int music_switch_flip(char* text) {
  if (!music_record.loaded) return 0;
  music_switch = !music_switch;
  music_toggle_text(text, music_switch != 0);
  if (music_switch) call_register(music_play, "music_play");
  else call_unregister(music_play);
  return 256;
}

void music_switch_clear() {
  if (music_switch) call_unregister(music_play);
  music_switch = 0;
  music_item_text();
}

int music_toggle(menu_rec* menu) {
  if (!menu || !menu->cur_item || !music_record.loaded) return 0;
  menu_item* item = menu->cur_item;
  // Item texts are not copied by the menus: the item is pointed at our buffer
  // so that rewriting it never touches a constant text.
  if (item->text != item_text) {
    std::strncpy(item_text, item->text ? item->text : "", sizeof item_text - 1);
    item->text = item_text;
  }
  return music_switch_flip(item_text);
}
