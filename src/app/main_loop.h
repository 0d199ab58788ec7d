#pragma once
// Runs the main bar pass after pass until the quit flag is set.
void main_loop();

// Hooks of modules that the application shell does not link directly; null
// while a module is absent.
extern void (*uv_release_hook)();         // the user variant's compiled expressions
