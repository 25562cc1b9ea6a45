#include "app/chrome/controls/reader_shellopen.h"

#include <string>

#include "base/ckl_widestring.h"
#include "platform/settings/reg_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace shellopen {

constexpr intptr_t kStarted = 42;
constexpr intptr_t kNoAssociation = 31;  // SE_ERR_NOASSOC
// A default value longer than this counts as a failed read.
constexpr DWORD kValueBytes = 260;

bool ReadDefaultValue(const char16_t* key_name, CKL_WideString& value) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key_name, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  char16_t buffer[kValueBytes / sizeof(char16_t) + 1] = {};
  DWORD size = kValueBytes;
  const LONG status =
      RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return false;
  value = CKL_WideString(buffer, static_cast<int>(size / sizeof(char16_t)));
  // The stored terminator is not part of the text.
  const int end = value.Find(u'\0');
  if (end >= 0) value = value.Left(end);
  return true;
}

// The command cut before its placeholder: a quoted "%1" from its opening
// quote, else a bare %1; without one the whole command.
CKL_WideString CutBeforePlaceholder(const CKL_WideString& command) {
  int at = command.Find(u"\"%1\"");
  if (at < 0) at = command.Find(u"%1");
  return at < 0 ? command : command.Left(at);
}

}  // namespace shellopen

intptr_t Reader_ShellOpen(HWND owner, const char16_t* target, int show_command,
                          BOOL force_browser) {
  using namespace shellopen;
  if (!target || !*target) return 0;
  intptr_t result = kNoAssociation;
  if (!force_browser) {
    result = reinterpret_cast<intptr_t>(
        ShellExecuteW(owner, u"open", target, nullptr, nullptr, show_command));
    if (result > 32) return result;
  }
  CKL_WideString page_class, command;
  if (!ReadDefaultValue(u".htm", page_class) || page_class.IsEmpty()) return result;
  CKL_WideString command_key = page_class;
  command_key += u"\\shell\\open\\command";
  if (!ReadDefaultValue(command_key, command)) return result;
  CKL_WideString line = CutBeforePlaceholder(command);
  line += u" ";
  // Addresses come from documents: quoted, a space or a quote in one
  // cannot add arguments of its own.
  const std::u16string argument = plat::QuoteCommandLineArgument(target);
  line += CKL_WideString(argument.c_str(), static_cast<int>(argument.size()));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.GetBuffer(line.GetLength()), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process))
    return 0;
  // Nobody waits for the browser.
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  return kStarted;
}
