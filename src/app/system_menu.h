// The System menu's own actions, the keys help and the date text.
#pragma once

struct menu_rec;

int lang_switch(menu_rec* menu);    // -> 0
int os_shell(menu_rec* menu);       // -> 256
int keys_help(menu_rec* menu);      // -> 0
int about_box(menu_rec* menu);      // -> 0
int help_item_show(menu_rec* menu); // shows the help topic of the current item
int date_text(char* buffer);        // "MM/DD/YY"; -> the century (19 for 1993)
