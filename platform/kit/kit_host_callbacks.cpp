#include "platform/kit/kit_host_callbacks.h"

namespace kit_host_callbacks {
KitHostCallbacks* g_callbacks = nullptr;
}

KitHostCallbacks* KitHostCallbacks::Get() { return kit_host_callbacks::g_callbacks; }

void KitHostCallbacks::Set(KitHostCallbacks* callbacks) {
  kit_host_callbacks::g_callbacks = callbacks;
}
