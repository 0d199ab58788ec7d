#pragma once
// One pass of the main loop: build the menus, run the main bar, free them.
void main_loop();
