// The operations of the application object that reach the program's
// windows, languages and services: through the application and frame
// hosts, the language service and the kit.
#include <memory>
#include <mutex>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/reader_language.h"
#include "app/core/config/reader_version.h"
#include "app/core/images/reader_images.h"
#include "app/hft/hft_server.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_documenthook.h"
#include "app/objects/application/creader_pluginadapters.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/application/reader_app_texts.h"
#include "app/objects/application/reader_servicequery.h"
#include "app/objects/document/ireader_document.h"
#include "base/kl_memory.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_workspace.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace app_shell_detail {

constexpr char16_t kPopupOwnerClass[] = u"KelstReaderPopupOwner";
constexpr uint16_t kDecimalCommaLanguages[] = {49014, 49016};
constexpr uint16_t kChineseSimplified = 49007;

// The hidden owner of a popup menu hands the chosen command to the frame it
// was made under.
LRESULT PopupOwnerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) {
    if (HWND parent = GetParent(hwnd)) return SendMessageW(parent, WM_COMMAND, wparam, lparam);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

HWND CreatePopupOwner(HWND parent) {
  if (!parent) return nullptr;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc = {};
  if (!GetClassInfoW(instance, kPopupOwnerClass, &wc)) {
    wc.lpfnWndProc = PopupOwnerProc;
    wc.hInstance = instance;
    wc.lpszClassName = kPopupOwnerClass;
    RegisterClassW(&wc);
  }
  return CreateWindowExW(0, kPopupOwnerClass, u"", WS_CHILD, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(kReaderPopupOwnerId)),
                         instance, nullptr);
}

KitContextMenuManager* ContextMenuManager() {
  if (KitWorkspace* workspace = KitWorkspace::GetInstance()) {
    if (KitContextMenuManager* manager = workspace->GetContextMenuManager()) return manager;
  }
  static KitContextMenuManager fallback;
  return &fallback;
}

// Makes module the framework's resource module for a block and restores
// the previous one on every exit.
class ResourceModuleScope {
 public:
  explicit ResourceModuleScope(HINSTANCE module) : saved_(FwGetResourceHandle()) {
    FwSetResourceHandle(module);
  }
  ~ResourceModuleScope() { FwSetResourceHandle(saved_); }
  ResourceModuleScope(const ResourceModuleScope&) = delete;
  ResourceModuleScope& operator=(const ResourceModuleScope&) = delete;

 private:
  HINSTANCE saved_;
};

bool IsAbsolutePath(const CKL_WideString& path) {
  if (path.IsEmpty()) return false;
  if (path[0] == u'/' || path[0] == u'\\') return true;
  return path.GetLength() >= 2 && path[1] == u':';
}

}  // namespace app_shell_detail

// Values of the application class.

void* CReader_App::GetXFAApp() { return app_host_ ? app_host_->GetXFAApp() : nullptr; }
void CReader_App::SetEmbeddedFlag(intptr_t value) {
  if (app_host_) app_host_->SetEmbeddedFlag(value);
}
intptr_t CReader_App::GetEmbeddingState() { return app_host_ ? app_host_->GetEmbeddingState() : 0; }
intptr_t CReader_App::GetEmbeddedFlag() { return app_host_ ? app_host_->GetEmbeddedFlag() : 0; }
int32_t CReader_App::IsCountZero() { return app_host_ ? app_host_->IsCountZero() : 0; }
intptr_t CReader_App::SetAppTimer(intptr_t value) {
  return app_host_ ? app_host_->SetAppTimer(value) : 0;
}
int32_t CReader_App::GetTextViewMode() { return app_host_ ? app_host_->GetTextViewMode() : 0; }
int32_t CReader_App::GetMeasurementUnits() {
  return app_host_ ? app_host_->GetMeasurementUnits() : 0;
}
int32_t CReader_App::GetMeasurementUnits2() { return GetMeasurementUnits(); }
intptr_t CReader_App::GetAnnotTypeDisplayName(intptr_t a, intptr_t b, intptr_t c) {
  return app_host_ ? app_host_->GetAnnotTypeDisplayName(a, b, c) : 0;
}
CKL_WideString CReader_App::GetMessageText(int32_t id) {
  return app_host_ ? app_host_->GetMessageText(id) : CKL_WideString();
}
CKL_WideString CReader_App::GetActiveInPlaceFrameName() {
  return app_host_ ? app_host_->GetActiveInPlaceFrameName() : CKL_WideString();
}
CKL_WideString CReader_App::GetDefaultFontName() {
  return app_host_ ? app_host_->GetDefaultFontName() : CKL_WideString();
}
CKL_MemoryMgr* CReader_App::GetMemoryManager() { return KL_GetDefaultMemoryMgr(); }
int32_t CReader_App::GetKeepZoomOnGoTo() { return app_host_ ? app_host_->GetKeepZoomOnGoTo() : 0; }
int32_t CReader_App::IsSafeReadingMode() { return app_host_ ? app_host_->IsSafeReadingMode() : 0; }
int32_t CReader_App::IsFileProtocolAllowed() {
  return app_host_ ? app_host_->IsFileProtocolAllowed() : 0;
}
int32_t CReader_App::IsBrowserModeActive() { return app_host_ ? app_host_->IsAppFlagPairSet() : 0; }
CKL_WideString CReader_App::GetAppDataFolder() {
  return app_host_ ? app_host_->GetAppDataFolder() : CKL_WideString();
}
CKL_ByteString CReader_App::GetClientName() { return kReaderClientName; }
CKL_WideString CReader_App::GetProgramFolder() { return Reader_GetProgramFolder(); }
CKL_ByteString CReader_App::GetEmptyName() { return {}; }
void CReader_App::ShowNoticeDialog(CKL_WideString) {
  if (app_host_) app_host_->ShowNoticeDialog();
}
CKL_WideString CReader_App::GetVersionString() { return Reader_GetVersionString(); }

CKL_WideString CReader_App::GetSkinFolder() {
  // An embedded run draws no skin of its own.
  if (!app_host_ || GetEmbeddedFlag()) return {};
  const CKL_WideString file = app_host_->GetSkinFile();
  int cut = file.GetLength();
  while (cut > 0 && file[cut - 1] != u'\\' && file[cut - 1] != u'/') --cut;
  return cut > 0 ? file.Left(cut - 1) : CKL_WideString();
}

void CReader_App::GetRecentFiles(CKL_WideStringArray* files) {
  if (app_host_ && files) app_host_->GetRecentFiles(files);
}
void CReader_App::ResetRecentFileList() {
  if (app_host_) app_host_->ResetRecentFileList();
}
void CReader_App::AddRecentFile(const CKL_WideString& path) {
  if (app_host_) app_host_->AddRecentFile(path);
}
intptr_t CReader_App::AddToHistory(intptr_t a, intptr_t b) {
  return app_host_ ? app_host_->AddToHistory(a, b) : 0;
}
intptr_t CReader_App::QueryHistory(intptr_t a, intptr_t b) {
  return app_host_ ? app_host_->QueryHistory(a, b) : 0;
}
HWND CReader_App::OpenPluginTab(const CKL_WideString& title, int32_t make_visible,
                                const CReader_PluginCloseInfo* close_info) {
  return app_host_ ? app_host_->OpenPluginView(title, make_visible, close_info) : nullptr;
}
HWND CReader_App::OpenPluginTabWithPath(const CKL_WideString& title, const CKL_WideString& path,
                                        int32_t make_visible, CReader_PluginWndHandler* handler) {
  return app_host_ ? app_host_->OpenPluginViewWithPath(title, path, make_visible, handler)
                   : nullptr;
}
intptr_t CReader_App::OpenPluginView(const CKL_WideString& title, void* path, intptr_t make_visible,
                                     intptr_t handler) {
  const CKL_WideString text =
      path ? CKL_WideString(static_cast<const char16_t*>(path)) : CKL_WideString();
  return reinterpret_cast<intptr_t>(
      OpenPluginTabWithPath(title, text, make_visible != 0 ? 1 : 0,
                            reinterpret_cast<CReader_PluginWndHandler*>(handler)));
}
intptr_t CReader_App::ShowStoreDialog(intptr_t value, CKL_WideString& text) {
  return app_host_ ? app_host_->ShowStoreDialog(value, text) : 0;
}
void* CReader_App::GetHFTServer() { return HFT_GetServer(); }

int32_t CReader_App::AddPluginDocSourceRecord(const Reader_PluginDocSourceRecord* record) {
  return record ? RegisterDocSourceProvider(new CReader_PluginDocSource(*record)) : 0;
}

POINT CReader_App::GetCursorPosition(POINT* out) {
  POINT point{0, 0};
  GetCursorPos(&point);
  if (out) *out = point;
  return point;
}

intptr_t CReader_App::CallDocumentHook(intptr_t value) {
  return document_hook_ ? document_hook_->Call(value) : 0;
}

int32_t CReader_App::Reserved208(CKL_ByteString& a, CKL_ByteString& b, intptr_t) {
  a.Empty();
  b.Empty();
  return 0;
}

// Frames.

HWND CReader_App::GetFrameWindowHandle() {
  if (!frame_host_) return nullptr;
  if (HWND in_place = frame_host_->GetInPlaceFrameWindow()) return in_place;
  return frame_host_->GetMainFrameWindow();
}
HWND CReader_App::GetFrameWindowHandle2() { return GetFrameWindowHandle(); }

int32_t CReader_App::IsEmbedded() {
  return frame_host_ && frame_host_->GetInPlaceFrameWindow() && frame_host_->IsInPlaceDocFrame();
}

int32_t CReader_App::IsTabbedToolbarMode() {
  if (!frame_host_ || IsEmbedded()) return 0;
  return frame_host_->IsTabbedToolbar();
}

void* CReader_App::GetActivePageWindow() {
  return frame_host_ ? frame_host_->GetActivePageWindow() : nullptr;
}
void CReader_App::EnterFullScreen(intptr_t value) {
  if (frame_host_ && !IsEmbedded()) frame_host_->EnterFullScreen(value);
}
void CReader_App::ExitFullScreen() {
  if (frame_host_ && !IsEmbedded() && frame_host_->IsFullScreen()) frame_host_->ExitFullScreen();
}
int32_t CReader_App::IsMainFrameFullScreen() {
  return frame_host_ ? frame_host_->IsFullScreen() : 0;
}
intptr_t CReader_App::LeaveFullScreenWhenNoTabs() {
  if (!frame_host_ || !frame_host_->IsFullScreen()) return 0;
  return frame_host_->LeaveFullScreenWhenNoTabs();
}
void CReader_App::ExitReadMode() {
  if (frame_host_ && frame_host_->IsReadMode()) frame_host_->ExitReadMode();
}
int32_t CReader_App::IsReadMode() { return frame_host_ ? frame_host_->IsReadMode() : 0; }
CReader_MenuBar* CReader_App::GetMainMenuBar() {
  return frame_host_ ? frame_host_->GetMenuBar() : nullptr;
}
intptr_t CReader_App::GetPluginMainWindow() {
  return frame_host_ ? frame_host_->GetPluginMainWindow() : 0;
}
void CReader_App::SetPluginMainWindow(intptr_t value) {
  if (frame_host_) frame_host_->SetPluginMainWindow(value);
}
int32_t CReader_App::SetMainFrameValue(intptr_t value) {
  if (!frame_host_) return 0;
  frame_host_->SetMainFrameValue(value);
  return 1;
}
int32_t CReader_App::SetTitleLookup(double (*proc)(const char16_t*, intptr_t, intptr_t)) {
  if (!frame_host_) return 0;
  frame_host_->SetTitleLookup(proc);
  return 1;
}
double CReader_App::CallTitleLookup(const CKL_ByteString& text) {
  Reader_TitleLookupProc proc = frame_host_ ? frame_host_->GetTitleLookup() : nullptr;
  if (!proc) return -1.0;
  const CKL_WideString wide = CKL_WideString::FromLocal(text, text.GetLength());
  return proc(static_cast<const char16_t*>(wide), 0, 0);
}
int32_t CReader_App::SetMainFrameCallback(intptr_t (*proc)(intptr_t)) {
  if (!frame_host_) return 0;
  frame_host_->SetMainFrameCallback(proc);
  return 1;
}
intptr_t CReader_App::CallMainFrameCallback(intptr_t value) {
  Reader_MainFrameProc proc = frame_host_ ? frame_host_->GetMainFrameCallback() : nullptr;
  return proc ? proc(value) : 0;
}
int32_t CReader_App::GetLoginNames(CKL_WideString& first, CKL_WideString& second) {
  first.Empty();
  second.Empty();
  if (!frame_host_ || !frame_host_->IsSignedIn()) return 0;
  frame_host_->GetAccountNames(first, second);
  return 1;
}
int32_t CReader_App::LogIn(int32_t flag) {
  if (!frame_host_) return 0;
  if (!flag && frame_host_->IsSignedIn()) return 1;
  return frame_host_->LogIn(flag);
}
int32_t CReader_App::EditReadingBookmarkText(int32_t page_index, CKL_WideString& text) {
  return frame_host_ ? frame_host_->EditReadingBookmarkText(page_index, text) : 0;
}
int32_t CReader_App::GetAccountStrings(CKL_ByteString& a, CKL_ByteString& b, CKL_ByteString& c) {
  CKL_WideString wa, wb, wc;
  if (!frame_host_ || !frame_host_->GetAccountStrings(wa, wb, wc)) return 0;
  a = wa.UTF8Encode();
  b = wb.UTF8Encode();
  c = wc.UTF8Encode();
  return 1;
}

// Documents through the frame.

IReader_Document* CReader_App::CreateNewDocument() {
  return frame_host_ ? frame_host_->CreateNewDocument() : nullptr;
}

IReader_Document* CReader_App::OpenCoreDocument(std::unique_ptr<CPDF_Document> core,
                                                const CKL_WideString& title) {
  return frame_host_ ? frame_host_->OpenCoreDocument(std::move(core), title) : nullptr;
}

IReader_Document* CReader_App::OpenDocument(const CKL_WideString& path, intptr_t value,
                                            int32_t flag, const CKL_WideString& password) {
  if (!password.IsEmpty() && app_host_) app_host_->SetPendingOpenPassword(password);
  CKL_WideString full = path;
  if (!full.IsEmpty() && !app_shell_detail::IsAbsolutePath(full)) {
    char16_t buffer[260] = {};
    const DWORD length = GetFullPathNameW(static_cast<const char16_t*>(full), 260, buffer, nullptr);
    if (length > 0 && length < 260) full = CKL_WideString(buffer, static_cast<int>(length));
  }
  IReader_Document* document = nullptr;
  bool failed = false;
  if (flag && GetEmbeddedFlag()) {
    // Another instance opens it: the program, then the path, each quoted.
    // A path with a quote in it could smuggle arguments, so it is refused.
    if (full.Find(u'"') < 0) {
      char16_t program[4096] = {};
      const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<LPWSTR>(program), 4096);
      CKL_WideString command = CKL_WideString(u"\"") +
                               CKL_WideString(program, static_cast<int>(length)) + u"\" \"" + full +
                               u"\"";
      STARTUPINFOW startup = {};
      startup.cb = sizeof(startup);
      PROCESS_INFORMATION info = {};
      std::u16string line(static_cast<const char16_t*>(command),
                          static_cast<size_t>(command.GetLength()));
      if (CreateProcessW(nullptr, reinterpret_cast<LPWSTR>(line.data()), nullptr, nullptr, FALSE, 0,
                         nullptr, nullptr, &startup, &info)) {
        if (info.hThread) CloseHandle(info.hThread);
        if (info.hProcess) CloseHandle(info.hProcess);
      }
    }
  } else if (frame_host_) {
    failed = !frame_host_->OpenFile(full, flag, value, &document);
  } else {
    failed = true;
  }
  // The password was for this open: an open that ended before a document
  // took it (another instance, a file already open, a failure) must not
  // hand it to the next file the user opens.
  if (!password.IsEmpty() && app_host_) app_host_->SetPendingOpenPassword(CKL_WideString());
  if (!document) {
    if (failed && app_host_) app_host_->RemoveRecentFile(full);
    FireRecentFilesChanged(nullptr);
  }
  return document;
}

IReader_Document* CReader_App::OpenDocumentFromSource(CReader_DocSourceProvider* source,
                                                      const CKL_WideString& name) {
  if (!source || !frame_host_) return nullptr;
  return frame_host_->OpenDocumentFromSource(source, name);
}

int32_t CReader_App::PostToDocumentFrames(IReader_Document* document, intptr_t param,
                                          int32_t post) {
  if (!frame_host_ || !document) return 0;
  return frame_host_->PostToDocumentFrames(document, param, post);
}

int32_t CReader_App::ActivateDocument(IReader_Document* document) {
  if (!document || !IsDocumentOpen(document)) return 0;
  active_document_ = document;
  HWND frame = frame_host_ ? frame_host_->GetDocumentFrame(document) : nullptr;
  if (!frame) return 0;
  if (HWND client = GetParent(frame))
    SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);
  return 1;
}

// Popup menus.

uint32_t CReader_App::TrackPopupMenu(HMENU menu, int32_t x, int32_t y, int32_t return_command,
                                     HWND owner, intptr_t value) {
  HWND main = frame_host_ ? frame_host_->GetMainFrameWindow() : nullptr;
  HWND in_place = frame_host_ ? frame_host_->GetInPlaceFrameWindow() : nullptr;
  HWND hidden = nullptr;
  if (in_place && owner && owner == main) {
    owner = in_place;
  } else if (!owner || owner == main) {
    hidden = app_shell_detail::CreatePopupOwner(GetFrameWindowHandle());
    owner = hidden;
  }
  uint32_t result = 0;
  popup_value_ = value;
  if (owner && menu) {
    KitContextMenuManager* manager = app_shell_detail::ContextMenuManager();
    if (return_command)
      result = manager->TrackPopupMenu(menu, x, y - 2, owner);
    else
      manager->ShowPopupMenu(menu, x, y - 2, owner);
  }
  popup_value_ = 0;
  if (hidden) DestroyWindow(hidden);
  return result;
}

// Languages.

int32_t CReader_App::GetUILanguageIndex() { return Reader_UILanguageId() - 49001; }

void CReader_App::GetUILanguage(int32_t* active, int32_t* id) {
  if (active) *active = Reader_IsTranslationActive();
  if (id) *id = Reader_UILanguageId();
}

CKL_WideString CReader_App::GetUILanguageName() {
  const uint16_t id = Reader_UILanguageId();
  for (int i = 0; i < Reader_GetLanguageCount(); ++i) {
    Reader_LanguageInfo info;
    if (Reader_GetLanguageInfo(i, &info) && info.id == id && info.name) return info.name;
  }
  return {};
}

int32_t CReader_App::IsChineseSimplifiedUI() {
  return Reader_IsTranslationActive() &&
         Reader_UILanguageId() == app_shell_detail::kChineseSimplified;
}

void CReader_App::LocalizeDecimalSeparator(CKL_WideString& text, int32_t flag) {
  if (!Reader_IsTranslationActive()) return;
  const uint16_t id = Reader_UILanguageId();
  bool comma_language = false;
  for (uint16_t language : app_shell_detail::kDecimalCommaLanguages)
    comma_language |= id == language;
  if (!comma_language || text.IsEmpty()) return;
  const int length = text.GetLength();
  char16_t* units = text.GetBuffer(length);
  for (int i = 0; i < length; ++i) {
    if (units[i] == u',')
      units[i] = u'.';
    else if (units[i] == u'.' && !flag)
      units[i] = u',';
  }
  text.ReleaseBuffer(length);
}

void CReader_App::GetDefaultGUIFont(LOGFONTW* font) {
  if (!font) return;
  *font = LOGFONTW{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), font);
}

void CReader_App::TranslateMenu(CReader_ResourcePack*, HMENU menu, uint32_t id) {
  Reader_TranslateMenuNoReset(nullptr, menu, MAKEINTRESOURCEW(id));
}

void CReader_App::TranslateMenuIn(HINSTANCE module, HMENU menu, uint32_t id) {
  app_shell_detail::ResourceModuleScope scope(module);
  Reader_TranslateMenu(module, menu, MAKEINTRESOURCEW(id));
}

int32_t CReader_App::TranslateWindow(CReader_ResourcePack* pack, HWND window, uint32_t id) {
  return Reader_TranslateDialogFromModule(pack, window, MAKEINTRESOURCEW(id));
}

int32_t CReader_App::TranslateDialogIn(HINSTANCE module, HWND window, uint32_t id) {
  app_shell_detail::ResourceModuleScope scope(module);
  return Reader_TranslateDialog(window, MAKEINTRESOURCEW(id));
}

CKL_WideString CReader_App::LoadStringFrom(CReader_ResourcePack* pack, uint32_t id) {
  CKL_WideString text;
  Reader_LoadStringEx(text, pack, id);
  return text;
}

CKL_WideString CReader_App::LoadStringIn(HINSTANCE module, uint32_t id) {
  app_shell_detail::ResourceModuleScope scope(module);
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

CKL_Bitmap* CReader_App::LoadPackImageEx(CReader_ResourcePack* pack, uint32_t id, intptr_t,
                                         intptr_t) {
  return LoadPackImage(pack, id);
}

CKL_Bitmap* CReader_App::LoadPackImage(CReader_ResourcePack* pack, uint32_t id) {
  if (!pack) return nullptr;
  return Reader_LoadPngPackage(pack, id).release();
}

// Plug-in extended handlers and the proxy settings.

int32_t CReader_App::AddExtendedHandler(CReader_ExtendedHandler* handler) {
  extended_handlers_.emplace_back(handler);
  return 1;
}

CReader_ExtendedHandler* CReader_App::GetExtendedHandler(int32_t index) const {
  return index >= 0 && index < GetExtendedHandlerCount()
             ? extended_handlers_[static_cast<size_t>(index)].get()
             : nullptr;
}

int32_t CReader_App::GetProxySettings(CKL_WideString& server, CKL_WideString& user,
                                      CKL_WideString& password) {
  // Asked at every call: the proxy dialog may change the settings while the
  // program runs. The source takes its own lock, so worker threads may ask.
  Reader_ProxySettings settings;
  Reader_ProxySource source = Reader_GetProxySource();
  const bool present = source && source(&settings) && !settings.server.IsEmpty();
  server.Empty();
  user.Empty();
  password.Empty();
  if (!present) return 0;
  server = settings.server;
  if (settings.port) {
    CKL_WideString port;
    port.Format(u":%d", settings.port);
    server += port;
  }
  if (!settings.domain.IsEmpty()) user = settings.domain + u"\\";
  user += settings.user;
  password = settings.password;
  return 1;
}
