#pragma once
// Runs the main bar pass after pass until the quit flag is set.
void main_loop();

// Hooks of modules that the application shell does not link directly; null
// while a module is absent.
extern void (*uv_items_hook)();  // the User Defined items show the user variant's state
