#include "platform/framework/fw_app.h"

#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/framework/fw_recent_file_list.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework_ids.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_doc_manager.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_recent_file_list.h"
#include "platform/framework/fw_wnd.h"
#include "platform/resources/resource_api.h"
#include "platform/settings/profile_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"

const FwRuntimeClass FwApp::kClass = FwRuntimeClassOf<FwApp, FwThread>("FwApp");

namespace {
constexpr FwCmdEntry kAppCommands[] = {
    FwOnCommand<&FwApp::OnAppExit>(ID_APP_EXIT),
    FwOnCommand<&FwApp::OnFilePrintSetup>(ID_FILE_PRINT_SETUP),
    FwOnUpdate<&FwApp::OnUpdateRecentFileMenu>(ID_FILE_MRU_FILE1),
    FwOnCommandEx<&FwApp::OnOpenRecentFile>(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16),
};
}  // namespace

const FwCmdMap FwApp::kCommandMap{&FwCmdTarget::kCommandMap, kAppCommands};

__attribute__((noinline)) FwApp::FwApp(const char16_t* app_name)
    : module_(FwModuleState::ForAddress(__builtin_return_address(0))) {
  // Found from the caller's code: the image of the class deriving from us
  // (or of the code constructing us), never through a module lookup, which
  // would enter a second record while a plug-in is still inside dlopen.
  module_->SetApp(this);
  if (app_name) {
    m_pszAppName = app_name;
    module_->SetAppName(app_name);
  }
}

FwApp::~FwApp() {
  SelectPrinter(nullptr, nullptr);
  delete m_pDocManager;
  delete m_pRecentFileList;
  // A plug-in's state is gone before its static application object.
  if (FwModuleState::IsLive(module_) && module_->GetApp() == this) module_->SetApp(nullptr);
}

int FwApp::ExitInstance() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  return m_nExitCode;
}

void FwApp::LoadStdProfileSettings(UINT max) {
  if (max == 0 || m_pRecentFileList) return;
  m_pRecentFileList = new FwRecentFileList(ID_FILE_MRU_FILE1, u"Recent File List", u"File%d",
                                           static_cast<int>(max), 30);
  m_pRecentFileList->ReadList();
}

void FwApp::AddToRecentFileList(LPCWSTR path) {
  if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

void FwApp::OnUpdateRecentFileMenu(FwCmdUI* state) {
  if (m_pRecentFileList)
    m_pRecentFileList->UpdateMenu(state);
  else
    state->Enable(FALSE);
}

BOOL FwApp::OnOpenRecentFile(UINT id) {
  // Ids of the range past the list (a bound key, a posted command, a menu
  // built before the list shrank) name nothing.
  if (!m_pRecentFileList || id < ID_FILE_MRU_FILE1) return TRUE;
  const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
  const CKL_WideString path = (*m_pRecentFileList)[index];
  if (path.IsEmpty()) return TRUE;
  if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
  return TRUE;
}

void FwApp::OnAppExit() {
  if (m_pMainWnd && m_pMainWnd->m_hWnd) SendMessageW(m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
}

void FwApp::EnableModeless(BOOL enable) {
  if (enable) {
    if (modeless_disabled_ == 0 || --modeless_disabled_ > 0) return;
  } else if (modeless_disabled_++ > 0) {
    return;
  }
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->EnableModeless(enable);
}

// ---------------------------------------------------------------------------
// Settings.

namespace {

std::u16string IniName(const FwApp& app) {
  std::u16string name(static_cast<const char16_t*>(
      app.m_pszProfileName.IsEmpty() ? app.m_pszAppName : app.m_pszProfileName));
  return name + u".ini";
}

struct KeyCloser {
  HKEY key;
  ~KeyCloser() {
    if (key) RegCloseKey(key);
  }
};

}  // namespace

void FwApp::SetRegistryKey(const char16_t* key) {
  m_pszRegistryKey = key ? key : u"";
  if (m_pszProfileName.IsEmpty()) m_pszProfileName = m_pszAppName;
}

HKEY FwApp::GetAppRegistryKey() {
  if (m_pszRegistryKey.IsEmpty()) return nullptr;
  std::u16string path = u"Software\\";
  path += static_cast<const char16_t*>(m_pszRegistryKey);
  path += u"\\";
  path +=
      static_cast<const char16_t*>(m_pszProfileName.IsEmpty() ? m_pszAppName : m_pszProfileName);
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

HKEY FwApp::GetSectionKey(const char16_t* section) {
  if (!section) return nullptr;
  KeyCloser app{GetAppRegistryKey()};
  if (!app.key) return nullptr;
  HKEY key = nullptr;
  if (RegCreateKeyExW(app.key, section, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

UINT FwApp::GetProfileInt(const char16_t* section, const char16_t* entry, int default_value) {
  if (!section || !entry) return static_cast<UINT>(default_value);
  if (m_pszRegistryKey.IsEmpty()) {
    return GetPrivateProfileIntW(section, entry, default_value, IniName(*this).c_str());
  }
  KeyCloser key{GetSectionKey(section)};
  DWORD value = 0, type = 0, size = sizeof(value);
  if (!key.key ||
      RegQueryValueExW(key.key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD) {
    return static_cast<UINT>(default_value);
  }
  return value;
}

CKL_WideString FwApp::GetProfileString(const char16_t* section, const char16_t* entry,
                                       const char16_t* default_value) {
  const char16_t* fallback = default_value ? default_value : u"";
  if (!section || !entry) return fallback;
  if (m_pszRegistryKey.IsEmpty()) {
    std::vector<char16_t> buffer(256);
    for (;;) {
      const DWORD n =
          GetPrivateProfileStringW(section, entry, fallback, buffer.data(),
                                   static_cast<DWORD>(buffer.size()), IniName(*this).c_str());
      if (n + 1 < buffer.size() || buffer.size() >= (1u << 20)) {
        return CKL_WideString(buffer.data(), static_cast<int>(n));
      }
      buffer.resize(buffer.size() * 4);
    }
  }
  KeyCloser key{GetSectionKey(section)};
  DWORD type = 0, size = 0;
  if (!key.key ||
      RegQueryValueExW(key.key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return fallback;
  }
  std::vector<char16_t> text(size / sizeof(char16_t) + 1, 0);
  if (RegQueryValueExW(key.key, entry, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                       &size) != ERROR_SUCCESS) {
    return fallback;
  }
  text[size / sizeof(char16_t)] = 0;
  return CKL_WideString(text.data());
}

BOOL FwApp::GetProfileBinary(const char16_t* section, const char16_t* entry, BYTE** data,
                             UINT* size) {
  if (!data || !size) return FALSE;
  *data = nullptr;
  *size = 0;
  if (!section || !entry) return FALSE;
  if (m_pszRegistryKey.IsEmpty()) {
    // In an INI file the bytes are written as pairs of hexadecimal digits.
    const CKL_WideString hex = GetProfileString(section, entry, nullptr);
    const int n = hex.GetLength();
    if (n == 0 || n % 2) return FALSE;
    auto nibble = [](char16_t c) -> int {
      if (c >= u'0' && c <= u'9') return c - u'0';
      if (c >= u'A' && c <= u'F') return c - u'A' + 10;
      if (c >= u'a' && c <= u'f') return c - u'a' + 10;
      return -1;
    };
    std::vector<BYTE> bytes(static_cast<size_t>(n / 2));
    for (int i = 0; i < n / 2; ++i) {
      const int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) return FALSE;
      bytes[static_cast<size_t>(i)] = static_cast<BYTE>(hi * 16 + lo);
    }
    *data = new BYTE[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), *data);
    *size = static_cast<UINT>(bytes.size());
    return TRUE;
  }
  KeyCloser key{GetSectionKey(section)};
  DWORD type = 0, bytes = 0;
  if (!key.key ||
      RegQueryValueExW(key.key, entry, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      type != REG_BINARY) {
    return FALSE;
  }
  auto buffer = std::make_unique<BYTE[]>(bytes ? bytes : 1);
  if (RegQueryValueExW(key.key, entry, nullptr, &type, buffer.get(), &bytes) != ERROR_SUCCESS) {
    return FALSE;
  }
  *data = buffer.release();
  *size = bytes;
  return TRUE;
}

BOOL FwApp::WriteProfileInt(const char16_t* section, const char16_t* entry, int value) {
  if (!section || !entry) return FALSE;
  if (m_pszRegistryKey.IsEmpty()) {
    const std::u16string text = plat::Utf8ToUtf16(std::to_string(value));
    return WritePrivateProfileStringW(section, entry, text.c_str(), IniName(*this).c_str());
  }
  KeyCloser key{GetSectionKey(section)};
  const DWORD v = static_cast<DWORD>(value);
  return key.key && RegSetValueExW(key.key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v),
                                   sizeof(v)) == ERROR_SUCCESS;
}

BOOL FwApp::WriteProfileString(const char16_t* section, const char16_t* entry,
                               const char16_t* value) {
  if (!section) return FALSE;
  if (m_pszRegistryKey.IsEmpty()) {
    return WritePrivateProfileStringW(section, entry, value, IniName(*this).c_str());
  }
  if (!entry) {
    KeyCloser app{GetAppRegistryKey()};
    return app.key && RegDeleteTreeW(app.key, section) == ERROR_SUCCESS;
  }
  KeyCloser key{GetSectionKey(section)};
  if (!key.key) return FALSE;
  if (!value) {
    const LONG r = RegDeleteValueW(key.key, entry);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
  }
  const std::u16string_view text(value);
  return RegSetValueExW(key.key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                        static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
}

BOOL FwApp::WriteProfileBinary(const char16_t* section, const char16_t* entry, const BYTE* data,
                               UINT size) {
  if (!section || !entry || (!data && size)) return FALSE;
  if (m_pszRegistryKey.IsEmpty()) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string text;
    for (UINT i = 0; i < size; ++i) {
      text += kHex[data[i] >> 4];
      text += kHex[data[i] & 15];
    }
    return WritePrivateProfileStringW(section, entry, text.c_str(), IniName(*this).c_str());
  }
  KeyCloser key{GetSectionKey(section)};
  return key.key && RegSetValueExW(key.key, entry, 0, REG_BINARY, data, size) == ERROR_SUCCESS;
}

// ---------------------------------------------------------------------------
// Message boxes and strings.

int FwApp::DoMessageBox(const char16_t* text, UINT type, UINT) {
  HWND owner = nullptr;
  if (m_pMainWnd && m_pMainWnd->m_hWnd && IsWindow(m_pMainWnd->m_hWnd)) {
    owner = GetLastActivePopup(m_pMainWnd->m_hWnd);
  }
  return MessageBoxW(owner, text ? text : u"", m_pszAppName, type);
}

int FwMessageBox(const char16_t* text, UINT type, UINT help_id) {
  if (FwApp* app = FwGetApp()) return app->DoMessageBox(text, type, help_id);
  return MessageBoxW(nullptr, text ? text : u"", FwGetAppName(), type);
}

int FwMessageBox(UINT string_id, UINT type, UINT help_id) {
  const CKL_WideString text = FwLoadString(string_id);
  return FwMessageBox(static_cast<const char16_t*>(text), type, help_id);
}

namespace {

// The framework library as a module, with its pack registered once.
HMODULE FrameworkModule() {
  static HMODULE module = [] {
    HMODULE m = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCWSTR>(&FrameworkModule), &m)) {
      plat::RegisterModuleResources(m, framework_pack());
    }
    return m;
  }();
  return module;
}

CKL_WideString LoadFrom(HMODULE module, UINT id) {
  const char16_t* text = nullptr;
  const int n = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  return n > 0 && text ? CKL_WideString(text, n) : CKL_WideString();
}

}  // namespace

HMODULE FwFrameworkModule() { return FrameworkModule(); }

CKL_WideString FwLoadString(UINT id) {
  CKL_WideString text = LoadFrom(FwGetResourceHandle(), id);
  if (text.IsEmpty()) text = LoadFrom(FrameworkModule(), id);
  return text;
}

// ---------------------------------------------------------------------------
// The process entry.

int FwAppMain(int argc, char** argv) {
  FwApp* app = FwGetApp();
  if (!app) return -1;
  app->m_hInstance = FwGetInstanceHandle();
  std::u16string line;
  for (int i = 1; i < argc; ++i) {
    // Arguments are mostly file names, which are bytes: those that are not
    // UTF-8 are carried so that they name the same file again.
    const std::u16string arg = plat::FileNameToUtf16(argv[i] ? argv[i] : "");
    app->m_arguments.Add(CKL_WideString(arg.c_str(), static_cast<int>(arg.size())));
    if (!line.empty()) line += u' ';
    const bool quote = arg.empty() || arg.find_first_of(u" \t") != std::u16string::npos;
    line += quote ? u"\"" + arg + u"\"" : arg;
  }
  app->m_lpCmdLine = CKL_WideString(line.c_str(), static_cast<int>(line.size()));
  if (app->m_pszAppName.IsEmpty()) app->m_pszAppName = FwGetAppName();
  const int code =
      !app->InitApplication() || !app->InitInstance() ? app->ExitInstance() : app->Run();
  // Objects handed out for WM_GETOBJECT answers nobody redeemed.
  plat::ReleaseAccessibleCookies();
  FwOleTerm();
  return code;
}
