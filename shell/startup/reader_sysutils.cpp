#include "shell/startup/reader_sysutils.h"

#include <string>

#include "app/core/config/creader_profstore.h"
#include "app/objects/application/creader_app.h"
#include "platform/settings/reg_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "shell/desktop/reader_registration.h"

namespace reader_sysutils {

constexpr const char16_t* kSystemPolicies =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr const char16_t* kInstallationSection = u"Installation";

Reader_DefaultReaderRegistration& Registration() {
  static Reader_DefaultReaderRegistration proc = nullptr;
  return proc;
}

CKL_WideString ProgramPath() {
  char16_t path[4096] = {};
  const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<LPWSTR>(path), 4096);
  if (length == 0 || length >= 4096) return {};
  return CKL_WideString(path, static_cast<int>(length));
}

bool IsVistaOrLater() {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  return GetVersionExW(&info) && info.dwMajorVersion >= 6;
}

DWORD ReadMachineDWord(const char16_t* key, const char16_t* name) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS)
    return 0;
  return value;
}

CKL_WideString ReadText(HKEY root, const CKL_WideString& key, const char16_t* name) {
  if (key.IsEmpty()) return {};
  std::u16string buffer(1024, u'\0');
  DWORD size = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
  LONG status = RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, buffer.data(), &size);
  if (status == ERROR_MORE_DATA) {
    buffer.assign(size / sizeof(char16_t) + 1, u'\0');
    size = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
    status = RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, buffer.data(), &size);
  }
  if (status != ERROR_SUCCESS) return {};
  return CKL_WideString(buffer.c_str());
}

// The elevated start: the layer refuses the verb, so nothing starts.
void StartElevated(const CKL_WideString& parameters) {
  const CKL_WideString program = ProgramPath();
  ShellExecuteW(nullptr, u"runas", program, parameters, nullptr, SW_SHOWNORMAL);
}

}  // namespace reader_sysutils

int Reader_RunElevated(const CKL_WideString& parameters, int run_anyway) {
  using namespace reader_sysutils;
  if (!Reader_IsAdmin()) {
    if (IsVistaOrLater() && ReadMachineDWord(kSystemPolicies, u"EnableLUA") == 0) return 0;
    StartElevated(parameters);
    return 1;
  }
  if (run_anyway) Reader_RunSelf(parameters);
  return 1;
}

int Reader_RunSelf(const CKL_WideString& parameters) {
  const CKL_WideString program = reader_sysutils::ProgramPath();
  std::u16string line = plat::QuoteCommandLineArgument(std::u16string(program));
  if (!parameters.IsEmpty()) {
    line += u' ';
    line += std::u16string(parameters);
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info = {};
  if (CreateProcessW(nullptr, reinterpret_cast<LPWSTR>(line.data()), nullptr, nullptr, FALSE, 0,
                     nullptr, nullptr, &startup, &info)) {
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);
  }
  return 1;
}

bool Reader_IsAdmin() { return IsUserAnAdmin() != FALSE; }

bool Reader_IsWow64() {
  using IsWow64Proc = BOOL (*)(HANDLE, PBOOL);
  HMODULE kernel = GetModuleHandleW(u"kernel32");
  auto proc =
      kernel ? reinterpret_cast<IsWow64Proc>(GetProcAddress(kernel, "IsWow64Process")) : nullptr;
  BOOL wow64 = FALSE;
  return proc && proc(GetCurrentProcess(), &wow64) && wow64;
}

bool Reader_GetEditorSetupPath(CKL_WideString* path) {
  using namespace reader_sysutils;
  if (!path) return false;
  *path = ReadText(HKEY_LOCAL_MACHINE, Reader_GetInstallationSetting(kReaderSettingEditorUpdateKey),
                   u"SetupPath");
  if (!path->IsEmpty()) return true;
  *path = ReadText(Reader_IsAdmin() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                   Reader_GetInstallationSetting(kReaderSettingEditorKey), u"SetupPath");
  return !path->IsEmpty();
}

CKL_WideString Reader_GetInstallationSetting(const char16_t* name) {
  using namespace reader_sysutils;
  CKL_WideString value;
  CReader_App* app = Reader_GetApp();
  if (CReader_ProfStore* store = app ? app->GetDeploymentStore() : nullptr) {
    store->GetString(kInstallationSection, name, kInstallationSection, name, "Value", &value);
    return value;
  }
  CReader_ProfStore store;
  store.GetString(kInstallationSection, name, kInstallationSection, name, "Value", &value);
  return value;
}

void Reader_SetDefaultReaderRegistration(Reader_DefaultReaderRegistration proc) {
  reader_sysutils::Registration() = proc;
}

void Reader_RunDefaultReaderRegistration() {
  if (Reader_DefaultReaderRegistration proc = reader_sysutils::Registration())
    proc();
  else
    Reader_RegisterAsDefault();
}
