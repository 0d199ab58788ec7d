// The KEYLOOP chains (background calls) and the KEYPRO chains (key
// handlers), each in a text and a graphics variant. Every walk checks the
// node tags and stops at a damaged node.
#include <vector>

#include "tui/core.h"
#include "tui/keys.h"

call_node* keyloop_text = nullptr;
call_node* keyloop_graph = nullptr;
key_node* keypro_text = nullptr;
key_node* keypro_graph = nullptr;

namespace {
// The chain call_idle ran last; call_register and call_unregister use it.
call_node** keyloop_current = &keyloop_text;

int call_add(call_node** head, call_fn function, const char* name) {
  if (!function) return 2;
  for (call_node* n = *head; n; n = n->next) {
    if (n->magic != CALL_MAGIC) {
      kz_errno = KZ_CALL_CHAIN;
      return -1;
    }
    // A function is registered once per chain. Repeating the call succeeds but keeps the first
    // name.
    if (n->function == function) return 0;
  }
  auto* n = static_cast<call_node*>(kz_alloc(1, sizeof(call_node)));
  if (!n) return 1;
  n->magic = CALL_MAGIC;
  n->function = function;
  n->name = name;
  // New nodes go in front, so call_idle runs the latest registration first: adding A and then B
  // runs B, then A.
  n->next = *head;
  *head = n;
  return 0;
}

int call_remove(call_node** head, call_fn function) {
  // link is the address of the pointer that leads to the node, so the first node is unlinked in
  // the same way as a later one.
  for (call_node** link = head; *link; link = &(*link)->next) {
    call_node* n = *link;
    if (n->magic != CALL_MAGIC) {
      kz_errno = KZ_CALL_CHAIN;
      return -1;
    }
    if (n->function == function) {
      *link = n->next;
      kz_free(n);
      return 0;
    }
  }
  return 1;
}

void call_free(call_node** head) {
  while (*head && (*head)->magic == CALL_MAGIC) {
    call_node* n = *head;
    *head = n->next;
    kz_free(n);
  }
  // The next pointer of a damaged node cannot be relied on, so the rest of the chain is abandoned
  // rather than freed. The head is cleared regardless, leaving an empty, usable chain.
  if (*head) kz_errno = KZ_CALL_CHAIN;
  *head = nullptr;
}

key_node** keypro_chain(bool graphics) { return graphics ? &keypro_graph : &keypro_text; }

key_node* key_find_in(key_node* head, int k) {
  for (key_node* n = head; n; n = n->next) {
    if (n->magic != KEY_MAGIC) {
      kz_errno = KZ_KEY_CHAIN;
      return nullptr;
    }
    if (n->key == k) return n;
  }
  return nullptr;
}

int key_add(key_node** head, int k, key_handler handler, const char* name) {
  // A key of 0 or less, or a null handler, is ignored yet returns 0, the same as success.
  if (k <= 0 || !handler) return 0;
  int16_t saved = kz_errno;
  // key_find_in returns null both for a missing key and for a damaged chain. Clearing kz_errno
  // first tells the two apart, and an earlier error code is put back when the chain is sound.
  kz_errno = KZ_OK;
  key_node* n = key_find_in(*head, k);
  if (kz_errno == KZ_KEY_CHAIN) return -1;
  kz_errno = saved;
  if (!n) {
    n = static_cast<key_node*>(kz_alloc(1, sizeof(key_node)));
    if (!n) return 1;
    n->magic = KEY_MAGIC;
    n->key = int16_t(k);
    n->next = *head;
    *head = n;
  }
  // For a key already present the handler is replaced in place, and the busy flag is dropped with
  // it.
  n->handler = handler;
  n->name = name;
  n->busy = 0;
  return 0;
}

int key_remove(key_node** head, int k) {
  for (key_node** link = head; *link; link = &(*link)->next) {
    key_node* n = *link;
    if (n->magic != KEY_MAGIC) {
      kz_errno = KZ_KEY_CHAIN;
      return -1;
    }
    if (n->key == k) {
      *link = n->next;
      kz_free(n);
      return 0;
    }
  }
  return 1;
}

void key_free(key_node** head) {
  while (*head && (*head)->magic == KEY_MAGIC) {
    key_node* n = *head;
    *head = n->next;
    kz_free(n);
  }
  if (*head) kz_errno = KZ_KEY_CHAIN;
  *head = nullptr;
}
}  // namespace

// ---- KEYLOOP -------------------------------------------------------------------
int call_register(call_fn function, const char* name) {
  // The target is the chain call_idle chose last, so a call registered from a background function
  // joins the chain it runs in. Before the first call_idle that is the text chain.
  return call_add(keyloop_current, function, name);
}
int call_register_graph(call_fn function, const char* name) {
  return call_add(&keyloop_graph, function, name);
}
int call_unregister(call_fn function) { return call_remove(keyloop_current, function); }
int call_unregister_graph(call_fn function) { return call_remove(&keyloop_graph, function); }

// The functions are collected first: a call may unregister or register
// calls (the error watch does both) without disturbing the walk.
void call_idle() {
  keyloop_current = ctx_graphics() ? &keyloop_graph : &keyloop_text;
  // At most 64 calls run per pass, counted from the head. Because this is a snapshot, a function
  // that an earlier one unregisters still runs in this pass, and a newly registered one waits for
  // the next.
  call_fn due[64];
  int n = 0;
  for (call_node* c = *keyloop_current; c && n < 64; c = c->next) {
    if (c->magic != CALL_MAGIC) {
      kz_errno = KZ_CALL_CHAIN;
      // The functions collected before the damaged node are still run.
      break;
    }
    due[n++] = c->function;
  }
  for (int i = 0; i < n; ++i) due[i]();
}

void call_free_all() {
  call_free(&keyloop_text);
  call_free(&keyloop_graph);
  // Without this, later registrations could go on joining the graphics chain until call_idle runs
  // again.
  keyloop_current = &keyloop_text;
}

// ---- KEYPRO --------------------------------------------------------------------
int key_register(int k, key_handler handler, const char* name) {
  return key_add(&keypro_text, k, handler, name);
}
int key_register_graph(int k, key_handler handler, const char* name) {
  return key_add(&keypro_graph, k, handler, name);
}
int key_unregister(int k) { return key_remove(&keypro_text, k); }
int key_unregister_graph(int k) { return key_remove(&keypro_graph, k); }

key_node* key_find(int k) { return key_find_in(*keypro_chain(ctx_graphics()), k); }

int key_busy(int k, int flag) {
  // The lookup uses the chain of the present context, so a flag set in text mode has to be cleared
  // in text mode as well.
  key_node* n = key_find(k);
  if (!n) return 1;
  n->busy = flag != 0;
  return 0;
}

int key_dispatch(int k) {
  key_node* n = key_find(k);
  // A key with no free handler comes back unchanged for the caller to treat, otherwise the
  // handler's result replaces it. Dispatching does not set busy itself, so a handler that must not
  // be re-entered needs key_busy.
  if (n && n->handler && !n->busy) return n->handler(k);
  return k;
}

void key_free_all() {
  key_free(&keypro_text);
  key_free(&keypro_graph);
}
