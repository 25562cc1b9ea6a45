// What the configuration asks of the application object model, which sits
// above it: the object model installs these at start-up. Without them the
// start-up tool's name is kept as loaded and written back unchanged, and
// the last-error message goes to MessageBoxW.
#ifndef APP_CORE_CONFIG_READER_CONFIG_HOOKS_H_
#define APP_CORE_CONFIG_READER_CONFIG_HOOKS_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

struct Reader_ConfigHooks {
  // Selects the tool of that (ANSI) name; flag as the object model's
  // select-tool-by-name operation takes it.
  void (*select_tool_by_name)(const char* name, int flag) = nullptr;
  // The current tool's name; false when there is no current tool.
  bool (*current_tool_name)(CKL_WideString* name) = nullptr;
  // The UI manager's message box.
  int (*message_box)(const char16_t* text, UINT type) = nullptr;
};

// Copies the hooks; a default-made value removes them.
void Reader_SetConfigHooks(const Reader_ConfigHooks& hooks);
const Reader_ConfigHooks& Reader_GetConfigHooks();

#endif  // APP_CORE_CONFIG_READER_CONFIG_HOOKS_H_
