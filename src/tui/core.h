// Library-wide services: message pairs, the fatal exit, the counted
// allocator, time-of-day texts and the CP866 text helpers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/cp866.h"  // the "..."_cp literal for message pairs

extern int16_t lang_flag;   // 1 Russian, 0 English
extern int16_t kz_errno;    // library error code
extern int16_t kz_alocnt;   // live blocks of kz_alloc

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
