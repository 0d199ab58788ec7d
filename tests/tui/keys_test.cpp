/*
 * Checks how key_get picks its next key and what happens to the key on its way to the caller.
 * Stuffed keys come first, then a playing demo, then the scripted keyboard; a filter then looks
 * for a handler, which may swallow the key, replace it or run a nested read. While the reader
 * waits, it runs a chain of registered calls, and a graphics context on the stack switches to
 * separate chains for keys and calls. The fakes are installed through global hooks and log to
 * variables shared by the tests, which must be reset before a test counts on them.
 */
#include <vector>

#include "tui_fixture.h"

namespace {
std::vector<int> demo_keys;  // what the fake demo delivers, in order
int demo_has_keys = 1;
int fake_next_key() {
  if (demo_keys.empty()) return 0;
  int k = demo_keys.front();
  demo_keys.erase(demo_keys.begin());
  return k;
}
int fake_has_keys() { return demo_has_keys; }
// Only a pointer that is not null is needed to make a demo count as playing. It really points to
// an int, so nothing may read a demo_record through it.
demo_record* const some_demo = reinterpret_cast<demo_record*>(&demo_has_keys);

std::vector<int> recorded;
void fake_record(int k) { recorded.push_back(k); }

std::vector<int> handled;
// A handler's result decides what becomes of the key: 0 swallows it and the reader goes on to the
// next, while another value, as from translate, reaches the caller in its place.
int consume(int k) {
  handled.push_back(k);
  return 0;
}
int translate(int k) {
  handled.push_back(k);
  return 'T';
}
int other(int k) {
  // The minus sign tells calls of this handler from those of consume in the shared log.
  handled.push_back(-k);
  return 0;
}

int idle_calls = 0;
void count_idle() { ++idle_calls; }
std::vector<char> idle_order;
void idle_a() { idle_order.push_back('a'); }
void idle_b() { idle_order.push_back('b'); }
void idle_c() { idle_order.push_back('c'); }

using KeysTest = TuiTest;
}  // namespace

TEST_F(KeysTest, ReaderTakesStuffedThenDemoThenKeyboard) {
  open_platform("p q");
  demo_keys = {'d', 0, 'e'};
  demo_has_keys = 1;
  demo_playing = some_demo;
  demo_next_key_hook = fake_next_key;
  demo_has_keys_hook = fake_has_keys;
  stuff_keys({'s', 't'});
  EXPECT_EQ(key_get(), 's');
  EXPECT_EQ(key_get(), 't');
  EXPECT_EQ(key_get(), 'd');
  EXPECT_EQ(key_get(), 'e');  // a command that delivers no key is skipped
  demo_has_keys = 0;          // the demo has run out: the keyboard takes over
  EXPECT_EQ(key_get(), 'p');
  // With no demo playing, a stuffed key still goes ahead of the q that waits in the keyboard
  // script.
  demo_playing = nullptr;
  key_stuff('u');
  EXPECT_EQ(key_get(), 'u');
  EXPECT_EQ(key_get(), 'q');
  EXPECT_EQ(key_ready(), 0);
}

TEST_F(KeysTest, RecorderGetsTypedAndMouseKeysOnly) {
  open_platform("k");
  demo_recording = 1;
  demo_record_key_hook = fake_record;
  recorded.clear();
  stuff_keys({'m', 'n', 's'});
  // Counts down as stuffed keys are read: m and n are recorded as mouse input, s counts as stuffed
  // by the program and is not, and k is recorded because it comes from the keyboard.
  mouse_keys = 2;  // the first two came from the mouse
  for (int i = 0; i < 4; ++i) key_get();
  EXPECT_EQ(recorded, (std::vector<int>{'m', 'n', 'k'}));
  EXPECT_EQ(mouse_keys, 0);
}

TEST_F(KeysTest, QueueHoldsAHundredKeys) {
  for (int i = 0; i < STUFF_MAX; ++i) ASSERT_EQ(key_stuff(1000 + i), 0);
  EXPECT_EQ(key_stuff(7), -1);
  EXPECT_EQ(stuff_count, STUFF_MAX);
  EXPECT_EQ(stuff_queue[STUFF_MAX - 1], 1000 + STUFF_MAX - 1);
  // Without the filter the made-up codes go straight to the caller, so a handler registered for
  // one of them cannot take it.
  key_set_filter(nullptr);
  for (int i = 0; i < STUFF_MAX; ++i) ASSERT_EQ(key_get(), 1000 + i);
  EXPECT_EQ(stuff_count, 0);
}

TEST_F(KeysTest, FilterConsumesOrReplacesKeys) {
  handled.clear();
  key_register('a', consume, "consume a");
  key_register('b', translate, "b to T");
  stuff_keys({'a', 'b', 'c'});
  EXPECT_EQ(key_get(), 'T');
  EXPECT_EQ(key_last, 'T');
  EXPECT_EQ(key_get(), 'c');
  EXPECT_EQ(handled, (std::vector<int>{'a', 'b'}));
}

TEST_F(KeysTest, SameKeyTwiceKeepsOneNodeWithTheLatestHandler) {
  key_register('x', consume, "first");
  // Marked busy by hand to show that registering the key again also clears the mark; otherwise the
  // new handler would be passed over.
  key_find('x')->busy = 1;
  key_register('x', other, "second");
  int nodes = 0;
  for (key_node* n = keypro_text; n; n = n->next) nodes += n->key == 'x';
  EXPECT_EQ(nodes, 1);
  key_node* n = key_find('x');
  ASSERT_NE(n, nullptr);
  EXPECT_STREQ(n->name, "second");
  EXPECT_EQ(n->handler, other);
  EXPECT_EQ(n->busy, 0);
  EXPECT_EQ(key_register(0, consume, "none"), 0);
  EXPECT_EQ(key_register('y', nullptr, "none"), 0);
  EXPECT_EQ(key_find('y'), nullptr);
  EXPECT_EQ(key_unregister('x'), 0);
  EXPECT_EQ(key_unregister('x'), 1);
}

namespace {
int inner_key = 0;
void chains_window_reads_a_key() { inner_key = key_get(); }
}  // namespace

// Ctrl+F5 inside the chains window is an ordinary key: its handler is busy.
TEST_F(KeysTest, BusyHandlerPassesItsKeyOn) {
  key_register(key::ctrl_f(5), key_config_info, "CTRL_F5 - key_config_info");
  key_config_info_hook = chains_window_reads_a_key;
  // The first Ctrl+F5 starts the handler, whose nested key_get receives the second one as a plain
  // key. When the handler returns, its own key is used up and the outer read gets z.
  stuff_keys({key::ctrl_f(5), key::ctrl_f(5), 'z'});
  EXPECT_EQ(key_get(), 'z');
  EXPECT_EQ(inner_key, key::ctrl_f(5));
  EXPECT_EQ(key_find(key::ctrl_f(5))->busy, 0);
  EXPECT_EQ(key_busy('q', 1), 1);
}

TEST_F(KeysTest, GraphicsContextUsesTheGraphicsChains) {
  handled.clear();
  key_register(key::ctrl_f(2), consume, "text");
  key_register_graph(key::ctrl_f(3), other, "graphics");
  call_register(idle_a, "text call");
  call_register_graph(idle_b, "graphics call");
  // The top context alone selects the chains. A key missing from the chain in use comes back
  // unchanged from key_dispatch, while 0 means that a handler swallowed it.
  ctx_push(CTX_GRAPHICS, nullptr, 0, 0, nullptr, nullptr);
  idle_order.clear();
  call_idle();
  EXPECT_EQ(idle_order, std::vector<char>{'b'});
  EXPECT_EQ(key_dispatch(key::ctrl_f(2)), key::ctrl_f(2));
  EXPECT_EQ(key_dispatch(key::ctrl_f(3)), 0);
  ctx_pop();
  idle_order.clear();
  call_idle();
  EXPECT_EQ(idle_order, std::vector<char>{'a'});
  EXPECT_EQ(key_dispatch(key::ctrl_f(2)), 0);
  EXPECT_EQ(key_dispatch(key::ctrl_f(3)), key::ctrl_f(3));
  EXPECT_EQ(handled, (std::vector<int>{-key::ctrl_f(3), key::ctrl_f(2)}));
}

TEST_F(KeysTest, CallsRunNewestFirstOnceEach) {
  EXPECT_EQ(call_register(idle_a, "a"), 0);
  EXPECT_EQ(call_register(idle_b, "b"), 0);
  // Registering a call again neither adds a second entry nor moves the old one to the front, so b
  // still runs before a.
  EXPECT_EQ(call_register(idle_a, "a again"), 0);
  EXPECT_EQ(call_register(nullptr, "null"), 2);
  idle_order.clear();
  call_idle();
  EXPECT_EQ(idle_order, (std::vector<char>{'b', 'a'}));
  EXPECT_EQ(call_unregister(idle_a), 0);
  EXPECT_EQ(call_unregister(idle_a), 1);
}

TEST_F(KeysTest, DamagedChainsStopTheWalk) {
  call_register(idle_a, "a");
  call_register(idle_b, "b");
  call_register(idle_c, "c");  // chain: c b a
  // Spoils b, the middle entry. The walk runs c, stops with error 8 and never reaches a, which for
  // the same reason cannot be unregistered until the magic is restored.
  keyloop_text->next->magic = 1;
  idle_order.clear();
  call_idle();
  EXPECT_EQ(idle_order, std::vector<char>{'c'});
  EXPECT_EQ(kz_errno, 8);
  EXPECT_EQ(call_unregister(idle_a), -1);
  keyloop_text->next->magic = CALL_MAGIC;

  kz_errno = 0;
  key_register('a', consume, "a");
  key_register('b', consume, "b");  // chain: b a snap
  // With its head damaged the whole key chain is out of reach, and key_dispatch hands the key back
  // as if it had no handler.
  keypro_text->magic = 0;
  EXPECT_EQ(key_find('a'), nullptr);
  EXPECT_EQ(kz_errno, 9);
  EXPECT_EQ(key_unregister('a'), -1);
  EXPECT_EQ(key_dispatch('a'), 'a');
  keypro_text->magic = KEY_MAGIC;

  kz_errno = 0;
  ctx_push(CTX_MENU, nullptr, 0, 0, nullptr, nullptr);
  ctx_push(CTX_SIMPLE, nullptr, 0, 0, nullptr, nullptr);
  ctx_bottom->magic = 3;
  ctx_push(CTX_HELP, nullptr, 0, 0, nullptr, nullptr);
  ctx_pop();
  EXPECT_EQ(kz_errno, 10);
  ctx_bottom->magic = CTX_MAGIC;
  EXPECT_EQ(ctx_count(), 2);
  EXPECT_EQ(ctx_top_type(), CTX_SIMPLE);
}

TEST_F(KeysTest, ContextTypesAndNames) {
  struct Case { int type; const char* name; };
  const Case cases[] = {{0, "menu_driver"},     {1, "menu_simple"},   {2, "Wait   Window"},
                        {3, "Simple Window"},   {4, "gets_read"},     {5, "help_std_handler"},
                        {6, "w_get_flnme"},     {7, "kz_bgi_system"}};
  for (const Case& c : cases) {
    ctx_push(c.type, nullptr, 3, 1, nullptr, "hint");
    EXPECT_STREQ(ctx_top->name, c.name);
    EXPECT_EQ(ctx_graphics(), c.type == 7);
    ctx_pop();
  }
  // Type 8 lies just past the last known type: it sets error 6 and pushes nothing.
  ctx_push(8, nullptr, 0, 0, nullptr, nullptr);
  EXPECT_EQ(kz_errno, 6);
  EXPECT_EQ(ctx_top, nullptr);
}

namespace {
int help_calls = 0;
int key_in_help = 0;
int fake_help() {
  ++help_calls;
  key_in_help = key_get();  // F1 inside help is an ordinary key
  return 0;
}
}  // namespace

TEST_F(KeysTest, HelpHookIsNotReentered) {
  help_set_handler(fake_help);
  help_calls = 0;
  // The first F1 calls the hook, which reads the second F1 itself without starting help again; x
  // is left for the outer read.
  stuff_keys({key::f1, key::f1, 'x'});
  EXPECT_EQ(key_get(), 'x');
  EXPECT_EQ(help_calls, 1);
  EXPECT_EQ(key_in_help, key::f1);
  EXPECT_EQ(help_running, 0);
}

TEST_F(KeysTest, WaitingSleepsInThePlatformAndRunsCalls) {
  open_platform("<wait 1000> k");
  call_register(count_idle, "count");
  idle_calls = 0;
  int64_t before = plat_ticks_ms();
  EXPECT_EQ(key_get(), 'k');
  int64_t slept = plat_ticks_ms() - before;
  EXPECT_GE(slept, 1000);
  // One call per idle cycle of key_idle_ms, plus the one after the key.
  EXPECT_LE(idle_calls, slept / key_idle_ms + 2);
  // The two bounds catch both a loop that spins without sleeping and one that sleeps through its
  // calls. With an idle time of 50 ms, say, a wait of 1000 ms needs 20 calls and allows 22.
  EXPECT_GE(idle_calls, 1000 / key_idle_ms);
}

namespace {
int16_t quit = 0;
}

TEST_F(KeysTest, ExitWindowYesSetsTheFlagAndEndsEveryContext) {
  quit = 0;
  exit_routine_register(key::alt_x, &quit, "* V I B E *");
  EXPECT_STREQ(key_find(key::alt_x)->name, "Window Exit Routine");
  ctx_push(CTX_MENU, nullptr, 0, 0, nullptr, nullptr);
  ctx_push(CTX_MENU, nullptr, 0, 0, nullptr, nullptr);
  // The window is still open after Y, as the snapshot shows, and closes after y. Two contexts are
  // on the stack, so two Esc keys are stuffed: key_get returns one and the other stays queued.
  stuff_keys({key::alt_x, 'Y', SNAP, 'y'});
  EXPECT_EQ(key_get(), key::esc);
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(stuff_count, 1);  // two Esc keys, one of them read
  ASSERT_EQ(snaps.size(), 1u);
  // a = 27, b = 11: column (72 - 38) / 2 = 17, width 46.
  EXPECT_EQ(snaps[0].win.left, 17);
  // 27 is the length of the question with its closing blank and 11 that of the program name; 27 +
  // 11 + 8 = 46.
  EXPECT_EQ(snaps[0].win.right, 17 + 46);
  EXPECT_EQ(snaps[0].row(8).substr(21, 39), "Do You Really Want to EXIT * V I B E * ");
  EXPECT_EQ(snaps[0].row(10).substr(34, 11), " No    Yes ");
  EXPECT_EQ(key_find(key::alt_x)->busy, 0);
}

TEST_F(KeysTest, ExitWindowNoLeavesEverythingAsItWas) {
  quit = 0;
  exit_routine_register(key::alt_x, &quit, "* V I B E *");
  int before = open_count;
  // Enter takes No, the choice the window starts with, so no Esc is stuffed and k is the next key.
  stuff_keys({key::alt_x, key::enter, 'k'});
  EXPECT_EQ(key_get(), 'k');
  EXPECT_EQ(quit, 0);
  EXPECT_EQ(open_count, before);
  EXPECT_EQ(stuff_count, 0);
}

TEST_F(KeysTest, ColourAndBorderTogglesRedrawWindows) {
  key_register(key::ctrl_f(3), key_borders, "CTRL_F3 - key_borders");
  key_register(key::ctrl_f(4), key_colors, "CTRL_F4 - key_colors");
  int w = w_open(5, 5, 10, 30, "T");
  ASSERT_EQ(w, 1);
  EXPECT_EQ(plat_screen()[5 * 80 + 5].ch, 0xC9);
  stuff_keys({key::ctrl_f(3), key::ctrl_f(4), 'k'});
  EXPECT_EQ(key_get(), 'k');
  EXPECT_EQ(frame_set, 1);
  EXPECT_EQ(colour_switch, 0);
  EXPECT_EQ(plat_screen()[5 * 80 + 5].ch, 0x90);
  EXPECT_EQ(window_table[w].border_attr, 7);
  EXPECT_EQ(window_table[w].fill_attr, 15);
  EXPECT_EQ(plat_screen()[7 * 80 + 7].attr, 15);
  // The menu versions switch the same two settings, so a second switch brings back the first frame
  // and the colours of the scheme.
  EXPECT_EQ(key_borders_menu(nullptr), 256);
  EXPECT_EQ(key_colors_menu(nullptr), 256);
  EXPECT_EQ(key_refresh_menu(nullptr), 0);
  EXPECT_EQ(frame_set, 0);
  EXPECT_EQ(colour_switch, 1);
  EXPECT_EQ(window_table[w].border_attr, colour_schemes[1][0]);
}

namespace {
std::vector<Snap> idle_snaps;
void snap_idle() { idle_snaps.push_back(take_snap()); }
}  // namespace

TEST_F(KeysTest, UserScreenShowsTheStartScreenUntilAKey) {
  w_open(5, 5, 10, 30, "T");
  key_register(key::alt_f(5), key_user_screen, "ALT_F5  - key_user_screen");
  call_register(snap_idle, "snap");
  idle_snaps.clear();
  // The a ends the user screen and is used up there. One call runs after each of the two keys, so
  // the last snapshot belongs to k and the one before it still shows the start screen.
  stuff_keys({key::alt_f(5), 'a', 'k'});
  EXPECT_EQ(key_get(), 'k');
  ASSERT_GE(idle_snaps.size(), 2u);
  // While the user screen is up (the call after its key), the window is gone.
  const Snap& during = idle_snaps[idle_snaps.size() - 2];
  EXPECT_EQ(during.at(5, 5).ch, background_image[5][5].ch);
  EXPECT_EQ(plat_screen()[5 * 80 + 5].ch, 0xC9);
  EXPECT_EQ(key_filter, key_dispatch);
  EXPECT_EQ(screen_frozen, 0);
}

// Windows in higher slots than the open count, with a closed slot below.
TEST_F(KeysTest, ColourToggleReachesEveryOpenWindow) {
  int a = w_open(2, 2, 5, 20, "a");
  int b = w_open(6, 2, 9, 20, "b");
  int c = w_open(10, 2, 13, 20, "c");
  // Closing a leaves c in slot 3 while open_count drops to 3. A loop over slots 0 to open_count -
  // 1 would miss c.
  w_close(a);
  ASSERT_EQ(open_count, 3);
  key_colors_menu(nullptr);
  for (int w : {b, c}) {
    EXPECT_EQ(window_table[w].border_attr, 7) << w;
    EXPECT_EQ(window_table[w].fill_attr, 15) << w;
    EXPECT_EQ(window_table[w].buffer[0].attr, 15) << w;
  }
  EXPECT_EQ(plat_screen()[11 * 80 + 3].attr, 15);
}
