// Library-wide services: message pairs, the fatal exit, the counted
// allocator, time-of-day texts and the CP866 text helpers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/cp866.h"  // the "..."_cp literal for message pairs

extern int16_t lang_flag;   // 1 Russian, 0 English
extern int16_t kz_errno;    // library error code: a KzError, 0 when none
extern int16_t kz_alocnt;   // live blocks of kz_alloc

// The values kz_errno takes. The numbers are shown to the user by the error
// watch, so they never change.
enum KzError : int16_t {
  KZ_OK = 0,
  KZ_NO_MEMORY = 1,
  KZ_MENU_NOT_FOUND = 2,
  KZ_STYLE_EXISTS = 4,
  KZ_BAD_LAYOUT = 5,           // rectangle or menu layout off the screen
  KZ_BAD_REQUEST = 6,          // context type or direction out of range, nothing to move to
  KZ_FIELD_UNREADABLE = 7,     // neither editable nor visible
  KZ_CALL_CHAIN = 8,           // damaged chains: call, key, context
  KZ_KEY_CHAIN = 9,
  KZ_CONTEXT_CHAIN = 10,
  KZ_WINDOW_OPEN = 11,
  KZ_WINDOW_NOT_OPEN = 12,
  KZ_BAD_MENU = 21,            // damaged records: menu, item, style
  KZ_BAD_ITEM = 22,
  KZ_BAD_STYLE = 23,
  KZ_STYLE_CHAIN_EMPTY = 24,
  KZ_STYLE_MISSING = 25,
  KZ_BAD_FIELD = 34,           // damaged field or null variable
  KZ_NO_FORM = 35,             // no implicit form
  KZ_BAD_FORM = 36,
  KZ_NO_FIELDS = 37,
};

const char* lang_text(const char* pair);
[[noreturn]] void kz_fatal(const char* text);
// Runs before kz_fatal ends the program (the window library restores the screen).
extern void (*kz_fatal_hook)();

void* kz_alloc(std::size_t count, std::size_t size);
int kz_free(void* block);

void time_now(char* buffer);   // "HH:MM:SS.hh", at least 12 bytes
int time_diff(char* earlier, const char* later);

int is_blank_char(int ch);
void txt_upper(char* s);
void txt_blank(char* s);
void buf_blank(char* buffer, int len);
int txt_is_blank(const char* s);
void txt_rtrim(char* s);
char* txt_skip_blanks(char* s);
const char* txt_skip_blanks(const char* s);
int kz_toupper(int ch);
int is_cyr_letter(int ch);
