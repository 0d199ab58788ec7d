// The call-context stack: which interactive routine runs, innermost on top.
#include "tui/core.h"
#include "tui/keys.h"

ctx_rec* ctx_bottom = nullptr;
ctx_rec* ctx_top = nullptr;

namespace {
// The order is fixed by the context type numbers 0 to 7, which index this table.
const char* const type_names[8] = {"menu_driver",      "menu_simple", "Wait   Window",
                                   "Simple Window",    "gets_read",   "help_std_handler",
                                   "w_get_flnme",      "kz_bgi_system"};
}

const char* ctx_type_name(int type) {
  return type >= 0 && type <= 7 ? type_names[type] : nullptr;
}

// An empty stack passes as sound. On damage kz_errno is set, and ctx_push and ctx_pop then leave
// the stack untouched.
int ctx_check() {
  for (ctx_rec* c = ctx_bottom; c; c = c->next)
    if (c->magic != CTX_MAGIC) {
      kz_errno = KZ_CONTEXT_CHAIN;
      return 0;
    }
  return 1;
}

void ctx_push(int type, void* object, int window, int value, const key_name* keys,
              const char* hint) {
  // The type is checked before anything is allocated because it later indexes type_names.
  if (type < 0 || type > 7) {
    kz_errno = KZ_BAD_REQUEST;
    return;
  }
  if (!ctx_check()) return;
  auto* c = static_cast<ctx_rec*>(kz_alloc(1, sizeof(ctx_rec)));
  if (!c) return;
  c->object = object;
  c->type = int16_t(type);
  c->window = int16_t(window);
  c->value = int16_t(value);
  c->keys = keys;
  c->hint = hint;
  c->magic = CTX_MAGIC;
  c->name = type_names[type];
  c->prev = ctx_top;
  // The first record becomes both bottom and top. Later ones are linked both ways, as checks walk
  // up from the bottom and ctx_pop steps back through prev.
  if (ctx_top) ctx_top->next = c;
  else ctx_bottom = c;
  ctx_top = c;
}

void ctx_pop() {
  if (!ctx_top || !ctx_check()) return;
  ctx_rec* c = ctx_top;
  ctx_top = c->prev;
  if (ctx_top) ctx_top->next = nullptr;
  else ctx_bottom = nullptr;
  kz_free(c);
}

int ctx_top_type() {
  if (!ctx_top) return -1;
  // Damage and an empty stack both give -1, and only damage sets kz_errno.
  if (ctx_top->magic != CTX_MAGIC) {
    kz_errno = KZ_CONTEXT_CHAIN;
    return -1;
  }
  return ctx_top->type;
}

int ctx_count() {
  int n = 0;
  for (ctx_rec* c = ctx_bottom; c; c = c->next) {
    if (c->magic != CTX_MAGIC) {
      kz_errno = KZ_CONTEXT_CHAIN;
      break;
    }
    ++n;
  }
  return n;
}

// Among the valid types only 7 exceeds 6. An empty or damaged stack gives -1 and so counts as
// text, which decides the chains call_idle and key_find use.
bool ctx_graphics() { return ctx_top_type() > 6; }
