// Category 20, indexes 0 to 36: the application's names and folders, its
// toolbars, menu bar and tools, the dialog records, the open documents,
// full screen, security handlers, signing and the main window. Every entry
// works on the process-wide application object and answers 0, null or
// nothing while there is none.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <vector>

#include "app/core/config/creader_profstore.h"
#include "app/core/config/reader_language.h"
#include "app/core/config/reader_version.h"
#include "app/hft/hft_cipheradapters.h"
#include "app/hft/hft_table_app.h"
#include "app/hft/hft_tables.h"
#include "app/hft/internal/hft_objects.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_pluginadapters.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_bytestring.h"
#include "pdf/document/kl_rsa.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win.h"
#include "shell/hft/creader_pluginappadapters.h"
#include "shell/hft/internal/hft_app_support.h"

namespace hft_app {

using namespace hft_app_support;

using hft_objects::Host;
using hft_objects::ToHandle;

// The short name each long name of a built-in tool stands for, tried in
// this order. The names are held in the rows rather than pointed to, so that
// the table holds no addresses and the loader need not write it at start.
constexpr struct {
  char given[20];
  char searched[18];
} kToolNames[] = {
    {"Hand Tool", "Hand"},
    {"Select Text Tool", "Select Text"},
    {"Snapshot Tool", "Snapshot"},
    {"Annot Tool", "Annot"},
    {"Rectangle Link Tool", "Rectangle Link"},
    {"Arrow Tool", "Arrow"},
    {"Line Tool", "Line"},
    {"Rectangle Tool", "Rectangle"},
    {"Ellipse Tool", "Ellipse"},
    {"Polygon Tool", "Polygon"},
    {"Cloudy Tool", "Cloudy"},
    {"Polyline Tool", "Polyline"},
    {"Rubber Tool", "Rubber"},
    {"Highlight Tool", "Highlight"},
    {"Underline Tool", "Underline"},
    {"Strikeout Tool", "Strikeout"},
    {"Squiggly Tool", "Squiggly"},
    {"Replace Tool", "Replace"},
    {"Insert Text Tool", "Insert Text"},
    {"Note Tool", "Note"},
    {"Push Button Tool", "Push Button"},
    {"Check Box Tool", "Check Box"},
    {"Radio Button Tool", "Radio Button"},
    {"Combo Box Tool", "Combo Box"},
    {"List Box Tool", "List Box"},
    {"Text Field Tool", "Text Field"},
    {"Distance Tool", "Distance"},
    {"Perimeter Tool", "Perimeter"},
    {"Area Tool", "Area"},
    {"Image Tool", "Image"},
    {"FileAttachment Tool", "File Attachment"},
    {"Attach a file", "AddFileAttachment"},
    {"Loupe Tool", "Loupe"},
    {"Magnifier", "Magnifier"},
    {"Typewriter", "Typewriter"},
    {"Textbox", "Textbox"},
    {"Callout", "Callout"},
    {"Sound Tool", "Sound"},
    {"Movie Tool", "Movie"},
};
static_assert(sizeof(kToolNames) / sizeof(kToolNames[0]) == 39);

// Where the deployment settings name the signing key: a key blob file the
// installation provides, readable by the user alone.
constexpr const char16_t* kSigningSection = u"Installation";
constexpr const char16_t* kSigningKeySetting = u"PluginSigningKeyFile";
constexpr size_t kSignatureBytes = 128;

// The private key blob the installation names, or empty.
CKL_ByteString ReadSigningKey() {
  CReader_App* app = App();
  CReader_ProfStore* store = app ? app->GetDeploymentStore() : nullptr;
  if (!store) return {};
  CKL_WideString path;
  if (!store->GetString(kSigningSection, kSigningKeySetting, kSigningSection, kSigningKeySetting,
                        "Value", &path) ||
      path.IsEmpty())
    return {};
  const CKL_ByteString file = path.UTF8Encode();
  const int fd = ::open(static_cast<const char*>(file), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  CKL_ByteString key;
  struct stat info = {};
  // A key others may read is no secret any more: refuse it.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & 077) &&
      info.st_size > 0 && info.st_size <= 65536) {
    std::vector<char> bytes(static_cast<size_t>(info.st_size));
    if (::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()))
      key = CKL_ByteString(bytes.data(), static_cast<int>(bytes.size()));
    std::memset(bytes.data(), 0, bytes.size());
  }
  ::close(fd);
  return key;
}

}  // namespace hft_app

using namespace hft_app_support;
using namespace hft_app;

void HFT_App_GetName(HFT_ByteString* out) {
  CReader_App* app = App();
  if (!out || !*out || !app) return;
  hft_objects::BytesOut(out) = app->GetClientName();
}

void HFT_App_GetVersion(HFT_WideString* out) {
  if (!out || !*out) return;
  hft_objects::WideOut(out) = Reader_GetVersionString();
}

KL_BOOL HFT_App_GetTitle(HFT_WideString* out) {
  if (!out) return 0;
  CKL_WideString title;
  Reader_LoadString(title, 62021);
  if (*out) hft_objects::WideOut(out) = title;
  return !title.IsEmpty();
}

KL_BOOL HFT_App_GetUserDataFolder(HFT_WideString* out) {
  CReader_App* app = App();
  if (!out || !app) return 0;
  const CKL_WideString folder = app->GetAppDataFolder();
  if (*out) hft_objects::WideOut(out) = folder;
  return !folder.IsEmpty();
}

KL_BOOL HFT_App_CanClose(void) { return HFT_HostAllowClose(); }

int32_t HFT_App_GetToolbarCount(void) {
  CReader_UIManager* ui = UI();
  return ui ? ui->GetToolbarCount() : 0;
}

HFT_Toolbar HFT_App_GetToolbar(int32_t index) {
  CReader_UIManager* ui = UI();
  if (!ui || index < 0 || index >= ui->GetToolbarCount()) return nullptr;
  return ToHandle<HFT_Toolbar>(ui->GetToolbar(index));
}

HFT_Toolbar HFT_App_FindToolbar(const char* name) {
  CReader_UIManager* ui = UI();
  if (!ui || !name) return nullptr;
  return ToHandle<HFT_Toolbar>(ui->FindToolbar(CKL_ByteString(name), nullptr));
}

HFT_MenuBar HFT_App_GetMenuBar(void) {
  CReader_App* app = App();
  return app ? ToHandle<HFT_MenuBar>(app->GetMainMenuBar()) : nullptr;
}

KL_BOOL HFT_App_ShowMenuBar(KL_BOOL show) {
  IReader_FrameHost* frame = Frame();
  return frame ? frame->SetMenuBarShown(show) : 0;
}

KL_BOOL HFT_App_RegisterTool(HFT_Tool tool) {
  CReader_App* app = App();
  if (!app || !tool) return 0;
  app->RegisterTool(Host<CReader_Tool>(tool));
  return 1;
}

HFT_Tool HFT_App_FindTool(const char* name) {
  CReader_App* app = App();
  if (!app || !name) return nullptr;
  CKL_ByteString searched(name);
  for (const auto& row : kToolNames) {
    if (searched.EqualNoCase(row.given)) {
      searched = row.searched;
      break;
    }
  }
  return ToHandle<HFT_Tool>(app->FindRegisteredTool(searched));
}

int32_t HFT_App_GetToolCount(void) {
  CReader_App* app = App();
  return app ? app->GetToolCount() : 0;
}

HFT_Tool HFT_App_GetTool(int32_t index) {
  CReader_App* app = App();
  return app ? ToHandle<HFT_Tool>(app->GetToolAt(index)) : nullptr;
}

KL_BOOL HFT_App_SetCurrentTool(HFT_Tool tool, void* data) {
  CReader_App* app = App();
  CReader_Tool* host_tool = Host<CReader_Tool>(tool);
  if (!app || !host_tool || !host_tool->IsAvailable()) return 0;
  app->SetCurrentTool(host_tool, 0, reinterpret_cast<intptr_t>(data));
  return 1;
}

HFT_Tool HFT_App_GetCurrentTool(void) {
  CReader_App* app = App();
  return app ? ToHandle<HFT_Tool>(app->GetCurrentTool()) : nullptr;
}

KL_BOOL HFT_App_RegisterPreferencesCallbacks(const Reader_PluginDialogRecord* record) {
  CReader_App* app = App();
  return app && record ? app->AddPluginPreferenceRecord(record) : 0;
}

KL_BOOL HFT_App_AddPreferencesPage(void* dialog, void* page, const char16_t* title) {
  CReader_UIManager* ui = UI();
  if (!ui || !dialog) return 0;
  FwWnd* page_window = page ? FwWnd::FromHandle(static_cast<HWND>(page)) : nullptr;
  return ui->AddPreferencesDialogPage(FwWnd::FromHandle(static_cast<HWND>(dialog)),
                                      CKL_WideString(title ? title : u""), page_window);
}

KL_BOOL HFT_App_RegisterPropertiesCallbacks(const Reader_PluginDialogRecord* record) {
  CReader_App* app = App();
  return app && record ? app->AddPluginPropertiesRecord(record) : 0;
}

KL_BOOL HFT_App_AddTabSheetPage(void* tab_sheet, void* page, const char16_t* title) {
  IReader_FrameHost* frame = Frame();
  if (!frame || !tab_sheet) return 0;
  FwWnd* sheet = FwWnd::FromHandle(static_cast<HWND>(tab_sheet));
  // Only a tab sheet takes pages here; the frame would hand any other
  // window to the Preferences dialog.
  if (!frame->IsTabSheet(sheet)) return 0;
  FwWnd* page_window = page ? FwWnd::FromHandle(static_cast<HWND>(page)) : nullptr;
  return frame->AddTabSheetPage(sheet, CKL_WideString(title ? title : u""), page_window, 100);
}

KL_BOOL HFT_App_RegisterPanelCallbacks(const Reader_PluginDocPanelRecord* record) {
  CReader_App* app = App();
  return app && record ? app->AddPluginDocPanelRecord(record) : 0;
}

KL_BOOL HFT_App_RegisterAppEventHandler(const Reader_PluginAppEventRecord* record) {
  CReader_App* app = App();
  if (!app || !record) return 0;
  auto* handler = new (std::nothrow) CReader_PluginAppEventHandler(record);
  return handler ? app->RegisterAppEventHandler(handler) : 0;
}

int32_t HFT_App_GetDocumentCount(void) {
  CReader_App* app = App();
  return app ? app->GetDocumentCount() : 0;
}

HFT_ReaderDocument HFT_App_GetDocument(int32_t index) {
  CReader_App* app = App();
  return app ? ToHandle<HFT_ReaderDocument>(app->GetDocument(index)) : nullptr;
}

HFT_ReaderDocument HFT_App_GetActiveDocument(void) {
  CReader_App* app = App();
  return app ? ToHandle<HFT_ReaderDocument>(app->GetActiveDocument()) : nullptr;
}

KL_BOOL HFT_App_ActivateDocument(HFT_ReaderDocument document) {
  CReader_App* app = App();
  if (!app || !document) return 0;
  return app->ActivateDocument(Host<IReader_Document>(document));
}

KL_BOOL HFT_App_RegisterDocEventCallbacks(const Reader_PluginDocEventRecord* record) {
  CReader_App* app = App();
  return app && record ? app->AddPluginDocEventRecord(record) : 0;
}

KL_BOOL HFT_App_IsFullScreen(void) {
  CReader_App* app = App();
  return app ? app->IsMainFrameFullScreen() : 0;
}

KL_BOOL HFT_App_EnterFullScreen(void) {
  CReader_App* app = App();
  IReader_FrameHost* frame = Frame();
  if (!app || !frame || !frame->GetActiveView()) return 0;
  app->EnterFullScreen(0);
  return app->IsMainFrameFullScreen();
}

KL_BOOL HFT_App_LeaveFullScreen(void) {
  CReader_App* app = App();
  IReader_FrameHost* frame = Frame();
  if (!app || !frame || !frame->GetActiveView()) return 0;
  app->ExitFullScreen();
  return 1;
}

HFT_Point32 HFT_App_GetCursorPos(void) {
  POINT point = {};
  if (CReader_App* app = App()) app->GetCursorPosition(&point);
  return HFT_Point32{point.x, point.y};
}

KL_BOOL HFT_App_IsMainFrameEnabled(void) {
  IReader_FrameHost* frame = Frame();
  HWND window = frame ? frame->GetMainFrameWindow() : nullptr;
  return window && ::IsWindowEnabled(window) ? 1 : 0;
}

void HFT_App_RegisterSecurityHandler(const char* filter_name,
                                     const HFT_SecurityHandlerRecord* handler) {
  if (filter_name) (void)CReader_PluginSecurityHandler::Register(filter_name, handler);
}

void HFT_App_UnregisterSecurityHandler(const char* filter_name) {
  if (filter_name) CReader_PluginSecurityHandler::Unregister(filter_name);
}

void HFT_App_SignData(void* output, const void* input) {
  if (!output || !input) return;
  CKL_ByteString key = ReadSigningKey();
  if (key.IsEmpty()) return;
  const CKL_ByteStringView block(static_cast<const char*>(input),
                                 static_cast<int>(kSignatureBytes));
  CKL_ByteString reduced, signature;
  if (PDF_RSAReduceModulo(block, key, false, reduced) && PDF_RSADecrypt(reduced, key, signature) &&
      static_cast<size_t>(signature.GetLength()) <= kSignatureBytes) {
    // A 128-byte big-endian block: the result right-aligned.
    auto* out = static_cast<uint8_t*>(output);
    const size_t length = static_cast<size_t>(signature.GetLength());
    std::memset(out, 0, kSignatureBytes - length);
    std::memcpy(out + kSignatureBytes - length, static_cast<const char*>(signature), length);
  }
  // The key leaves no copy behind in this process's memory.
  const int key_length = key.GetLength();
  std::memset(key.LockBuffer(), 0, static_cast<size_t>(key_length));
}

KL_BOOL HFT_App_RegisterViewCallbacks(const Reader_PluginDocSourceRecord* record) {
  CReader_App* app = App();
  return app && record ? app->AddPluginDocSourceRecord(record) : 0;
}

void* HFT_App_GetMainFrameWnd(void) {
  IReader_FrameHost* frame = Frame();
  if (!frame) return nullptr;
  if (HWND in_place = frame->GetInPlaceFrameWindow()) return in_place;
  return frame->GetMainFrameWindow();
}
