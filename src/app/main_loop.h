#pragma once
// Runs the main bar pass after pass until the quit flag is set.
void main_loop();

// Hooks of the Parts that arrive later; null while they are absent.
extern void (*uv_release_hook)();         // the user variant's compiled expressions
