#include "app/core/config/reader_config_hooks.h"

#include "app/core/config/creader_preferences.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace confighooks_detail {

// The user's default language for system messages.
constexpr DWORD kUserDefaultLanguage = 0x0400;

Reader_ConfigHooks& Hooks() {
  static Reader_ConfigHooks hooks;
  return hooks;
}

}  // namespace confighooks_detail

void Reader_SetConfigHooks(const Reader_ConfigHooks& hooks) { confighooks_detail::Hooks() = hooks; }

const Reader_ConfigHooks& Reader_GetConfigHooks() { return confighooks_detail::Hooks(); }

void Reader_ShowLastError() {
  const DWORD error = GetLastError();
  if (error == 0) return;
  LPWSTR text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, confighooks_detail::kUserDefaultLanguage, reinterpret_cast<LPWSTR>(&text), 0,
      nullptr);
  const char16_t* message = length && text ? text : u"";
  if (auto box = Reader_GetConfigHooks().message_box) {
    box(message, MB_ICONINFORMATION);
  } else {
    MessageBoxW(nullptr, message, nullptr, MB_ICONINFORMATION);
  }
  if (text) LocalFree(text);
}
