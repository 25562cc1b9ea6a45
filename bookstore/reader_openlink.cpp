#include "bookstore/reader_openlink.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/chrome/bars/reader_downloadinstaller.h"
#include "app/core/log/reader_log.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/settings/reg_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_kernel.h"

namespace {

// ERROR_ACCESS_DENIED as a shell result: what a refused address reports.
constexpr intptr_t kRefusedCode = 5;
constexpr int kMaxDefaultChars = 129;

bool StartsWithNoCase(const CKL_WideString& text, const char16_t* prefix) {
  return text.Left(static_cast<int>(std::char_traits<char16_t>::length(prefix)))
             .CompareNoCase(prefix) == 0;
}

LPCWSTR W(const CKL_WideString& text) { return static_cast<const char16_t*>(text); }

bool FailLink(const CKL_WideString& address, intptr_t code) {
  const CKL_WideString reason = Reader_GetShellErrorText(code);
  Reader_Log(u"打开链接%s失败:%s", static_cast<const char16_t*>(address),
             static_cast<const char16_t*>(reason));
  CReader_App* app = Reader_GetApp();
  if (app && app->GetUIManager())
    app->GetUIManager()->MessageBox(u"无法打开链接:\n\n" + reason, 48, u"", nullptr, 0, nullptr);
  return false;
}

// The registered command cut before its first quoted "%1", else its first
// "%1"; the address then follows as one quoted argument.
CKL_WideString CommandPrefix(const CKL_WideString& command) {
  int cut = command.Find(u"\"%1\"");
  if (cut < 0) cut = command.Find(u"%1");
  return cut < 0 ? command : command.Left(cut);
}

}  // namespace

bool Reader_IsSafeLink(const CKL_WideString& address) {
  if (!StartsWithNoCase(address, u"http:") && !StartsWithNoCase(address, u"https:")) return false;
  for (int i = 0; i < address.GetLength(); ++i) {
    const char16_t ch = address[i];
    if (ch <= 0x20 || ch == 0x7F || (ch >= 0x80 && ch <= 0x9F) || ch == u'"' || ch == u'\'' ||
        ch == 0x3000 || ch == 0x00A0)
      return false;
  }
  return true;
}

long Reader_ReadClassesRootDefault(const CKL_WideString& key, CKL_WideString* value) {
  value->Empty();
  HKEY handle = nullptr;
  LONG result = RegOpenKeyExW(HKEY_CLASSES_ROOT, W(key), 0, KEY_QUERY_VALUE, &handle);
  if (result != ERROR_SUCCESS) return result;
  char16_t buffer[130] = {};
  DWORD size = 260;  // bytes
  DWORD type = 0;
  result =
      RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(handle);
  if (result != ERROR_SUCCESS) return result;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
  int length = static_cast<int>(size / 2);
  while (length > 0 && buffer[length - 1] == 0) --length;
  if (length > kMaxDefaultChars) return ERROR_MORE_DATA;
  *value = CKL_WideString(buffer, length);
  return ERROR_SUCCESS;
}

bool Reader_OpenLink(const CKL_WideString& address) {
  if (!Reader_IsSafeLink(address)) return FailLink(address, kRefusedCode);
  const intptr_t shell = reinterpret_cast<intptr_t>(
      ShellExecuteW(nullptr, u"open", W(address), nullptr, nullptr, SW_SHOWNORMAL));
  if (shell > 32) return true;

  CKL_WideString type;
  CKL_WideString command;
  if (Reader_ReadClassesRootDefault(u".htm", &type) != ERROR_SUCCESS ||
      Reader_ReadClassesRootDefault(type + u"\\shell\\open\\command", &command) != ERROR_SUCCESS)
    return FailLink(address, shell);

  CKL_WideString prefix = CommandPrefix(command);
  prefix.TrimRight();
  const std::u16string argument = plat::QuoteCommandLineArgument(
      std::u16string(static_cast<const char16_t*>(address), address.GetLength()));
  std::u16string line(static_cast<const char16_t*>(prefix), prefix.GetLength());
  line += u' ';
  line += argument;
  std::vector<char16_t> writable(line.begin(), line.end());
  writable.push_back(0);

  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return FailLink(address, 0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
