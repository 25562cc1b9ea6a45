#include "app/chrome/controls/reader_shellopen.h"

#include "platform/shell/shell_api.h"

intptr_t Reader_ShellOpen(HWND owner, const char16_t* target, int show_command) {
  if (!target || !*target) return 0;
  return reinterpret_cast<intptr_t>(
      ShellExecuteW(owner, u"open", target, nullptr, nullptr, show_command));
}
