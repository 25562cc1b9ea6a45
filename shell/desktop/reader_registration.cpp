#include "shell/desktop/reader_registration.h"

#include "app/chrome/system/reader_registry.h"
#include "app/core/config/reader_language.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/settings/reg_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_message.h"
#include "shell/desktop/creader_filetypereg.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/startup/reader_sysutils.h"

namespace reader_registration {

constexpr UINT kShellFlush = 0x1000;
constexpr UINT kLibraryFailedString = 63522;
constexpr const char16_t* kEnvironmentKey = u"Environment";
constexpr const char16_t* kPluginPathValue = u"MOZ_PLUGIN_PATH";
constexpr const char16_t* kPluginsKey = u"SOFTWARE\\MozillaPlugins\\";
// Used when the installation names no domain of its own; registration and
// removal read the same setting, so both use the same id.
constexpr const char16_t* kDefaultPluginDomain = u"localhost";

CKL_WideString MimeKey(const char16_t* mime_type) {
  return CKL_WideString(u"MIME\\Database\\Content Type\\") + mime_type;
}

// The "plugins" folder beside the program, with its trailing separator.
CKL_WideString PluginsFolder() {
  char16_t path[4097] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, 4096);
  CKL_WideString folder(path, static_cast<int>(length < 4096 ? length : 0));
  int cut = folder.GetLength();
  while (cut > 0 && folder[cut - 1] != u'/' && folder[cut - 1] != u'\\') --cut;
  return folder.Left(cut) + u"plugins/";
}

void BroadcastEnvironmentChange() {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                      reinterpret_cast<LPARAM>(kEnvironmentKey), SMTO_ABORTIFHUNG, 3, &result);
}

bool Elevated(const char16_t* switch_text) {
  return Reader_RunElevated(CKL_WideString(switch_text), 0) != 0;
}

void WriteEditFlags(uint32_t flags) {
  Reader_WriteRegistryDword(HKEY_CLASSES_ROOT, kReaderPdfType.prog_id, u"EditFlags", flags);
  Reader_WriteRegistryDword(HKEY_CLASSES_ROOT, kReaderFdfType.prog_id, u"EditFlags", flags);
}

}  // namespace reader_registration

CKL_WideString Reader_GetBrowserPluginId() {
  using namespace reader_registration;
  CKL_WideString domain = Reader_GetInstallationSetting(kReaderSettingBrowserPluginDomain);
  if (domain.IsEmpty()) domain = kDefaultPluginDomain;
  return CKL_WideString(u"@") + domain + u"/Kelst Reader Plugin,version=1.0,application/pdf";
}

void Reader_NotifyAssociationsChanged() {
  SHChangeNotify(SHCNE_ASSOCCHANGED, reader_registration::kShellFlush, nullptr, nullptr);
}

void Reader_RegisterAsDefault() {
  using namespace reader_registration;
  if (!Elevated(u"-register")) return;
  // The handlers found here, before anything is written, are the ones kept.
  CReader_FileTypeReg pdf(kReaderPdfType.extension, {});
  CReader_FileTypeReg fdf(kReaderFdfType.extension, {});
  for (const CReader_FileTypeEntry* type : {&kReaderEpubType, &kReaderTxtType}) {
    CReader_FileTypeReg book(type->extension, {});
    book.SetIconFile(book.GetProgramPath());
    book.Register(type->prog_id, type->description, type->icon_index);
    book.SavePrevious(kReaderAssociationKey);
  }
  pdf.Register(kReaderPdfType.prog_id, kReaderPdfType.description, kReaderPdfType.icon_index);
  fdf.Register(kReaderFdfType.prog_id, kReaderFdfType.description, kReaderFdfType.icon_index);
  pdf.SavePrevious(kReaderAssociationKey);
  fdf.SavePrevious(kReaderAssociationKey);
  Reader_NotifyAssociationsChanged();
}

int Reader_Unregister() {
  using namespace reader_registration;
  if (!Elevated(u"-unregister")) return 0;
  {
    CReader_FileTypeReg pdf(kReaderPdfType.extension, {});
    CReader_FileTypeReg fdf(kReaderFdfType.extension, {});
    // Another program's registration is left alone entirely.
    if (pdf.IsOurs()) {
      pdf.Unregister(kReaderPdfType.prog_id, kReaderPdfType.server_clsid, kReaderPdfType.mime_type);
      fdf.Unregister(kReaderFdfType.prog_id, kReaderFdfType.server_clsid, kReaderFdfType.mime_type);
      Reader_RestoreAssociations();
    }
  }
  Reader_NotifyAssociationsChanged();
  return 1;
}

void Reader_RestoreAssociations() {
  using namespace reader_registration;
  if (!Elevated(u"-restoreassoc")) return;
  CReader_FileTypeReg pdf(kReaderPdfType.extension, {});
  CReader_FileTypeReg fdf(kReaderFdfType.extension, {});
  pdf.RestorePrevious(kReaderAssociationKey);
  fdf.RestorePrevious(kReaderAssociationKey);
  pdf.RestorePreviousMime(kReaderAssociationKey, kReaderPdfType.mime_type);
  fdf.RestorePreviousMime(kReaderAssociationKey, kReaderFdfType.mime_type);
  Reader_WriteRegistryString(HKEY_CURRENT_USER, kEnvironmentKey, kPluginPathValue, u"");
  Reader_DeleteRegistryKey(HKEY_LOCAL_MACHINE,
                           CKL_WideString(kPluginsKey) + Reader_GetBrowserPluginId());
  BroadcastEnvironmentChange();
  Reader_NotifyAssociationsChanged();
}

int Reader_DisplayInBrowser() {
  using namespace reader_registration;
  if (!Elevated(u"-displayinbrowser")) return 0;
  {
    // The class compared is the document server's: a browser control
    // registered earlier counts as a previous handler.
    CReader_FileTypeReg mime;
    mime.SavePreviousMime(kReaderAssociationKey, kReaderPdfType.mime_type,
                          kReaderPdfType.server_clsid);
    mime.SavePreviousMime(kReaderAssociationKey, kReaderFdfType.mime_type,
                          kReaderFdfType.server_clsid);
  }
  if (!Reader_RegisterBrowserServer()) return 0;

  for (const CReader_FileTypeEntry* type : {&kReaderPdfType, &kReaderFdfType})
    Reader_WriteRegistryString(HKEY_CLASSES_ROOT, type->extension, u"Content Type",
                               type->mime_type);
  for (const CReader_FileTypeEntry* type : {&kReaderPdfType, &kReaderFdfType})
    Reader_DeleteRegistryValue(HKEY_CLASSES_ROOT, type->prog_id, u"BrowserFlags");
  for (const CReader_FileTypeEntry* type : {&kReaderPdfType, &kReaderFdfType}) {
    const CKL_WideString key = MimeKey(type->mime_type);
    Reader_WriteRegistryString(HKEY_CLASSES_ROOT, key, u"CLSID", kReaderBrowserControlClsid);
    Reader_WriteRegistryString(HKEY_CLASSES_ROOT, key, u"Extension", type->extension);
  }
  const CKL_WideString folder = PluginsFolder();
  const CKL_WideString plugin_key = CKL_WideString(kPluginsKey) + Reader_GetBrowserPluginId();
  Reader_CreateRegistryKey(HKEY_LOCAL_MACHINE, plugin_key);
  Reader_WriteRegistryString(HKEY_LOCAL_MACHINE, plugin_key, u"Path",
                             folder + kReaderBrowserPluginLibrary);
  Reader_CreateRegistryKey(HKEY_LOCAL_MACHINE, plugin_key + u"\\MimeTypes\\application/pdf");
  Reader_WriteRegistryString(HKEY_CURRENT_USER, kEnvironmentKey, kPluginPathValue, folder);
  BroadcastEnvironmentChange();
  return 1;
}

int Reader_UndisplayInBrowser() {
  using namespace reader_registration;
  if (!Elevated(u"-undisplayinbrowser")) return 0;
  HKEY classes = nullptr;
  bool failed =
      RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_ALL_ACCESS, &classes) != ERROR_SUCCESS;
  if (classes) RegCloseKey(classes);
  const CKL_WideString clsid = u"CLSID\\";
  failed |= !Reader_DeleteRegistryTree(HKEY_CLASSES_ROOT, clsid + kReaderBrowserControlClsid);
  failed |= !Reader_DeleteRegistryTree(HKEY_CLASSES_ROOT, clsid + kReaderPdfType.server_clsid);
  const bool last =
      Reader_DeleteRegistryTree(HKEY_CLASSES_ROOT, clsid + kReaderFdfType.server_clsid);
  if (last && !failed) {
    Reader_DeleteRegistryKey(HKEY_LOCAL_MACHINE,
                             CKL_WideString(kPluginsKey) + Reader_GetBrowserPluginId());
    Reader_DeleteRegistryValue(HKEY_CURRENT_USER, kEnvironmentKey, kPluginPathValue);
    BroadcastEnvironmentChange();
  }
  return 1;
}

int Reader_ShowDownloadDialog() {
  using namespace reader_registration;
  if (!Elevated(u"-showdownloadinie")) return 0;
  WriteEditFlags(2);
  return 1;
}

int Reader_HideDownloadDialog() {
  using namespace reader_registration;
  if (!Elevated(u"-unshowdownloadinie")) return 0;
  WriteEditFlags(0x10000);
  return 1;
}

int Reader_RegisterBrowserServer() {
  using namespace reader_registration;
  if (!Elevated(u"-regserver")) return 0;
  if (CReader_DocTemplates* templates = Reader_GetDocTemplates()) {
    CKelstOleTemplateServer& pdf = templates->GetPDFServer();
    CKelstOleTemplateServer& fdf = templates->GetFDFServer();
    if (pdf.GetClassID() == kReaderPDFServerClsid && fdf.GetClassID() == kReaderFDFServerClsid) {
      pdf.UpdateServerRegistry(OAT_DOC_OBJECT_SERVER, nullptr, nullptr);
      fdf.UpdateServerRegistry(OAT_DOC_OBJECT_SERVER, nullptr, nullptr);
    }
  }
  return Reader_RegisterServerLibrary(PluginsFolder() + kReaderBrowserControlLibrary);
}

int Reader_RegisterServerLibrary(const CKL_WideString& library_path) {
  using namespace reader_registration;
  HMODULE library = LoadLibraryW(library_path);
  if (!library) {
    CKL_WideString format, message;
    Reader_LoadString(format, kLibraryFailedString);
    message.Format(format, kReaderBrowserControlLibrary);
    MessageBoxW(nullptr, message, nullptr, MB_OK);
    return 0;
  }
  using RegisterProc = int32_t (*)();
  if (auto register_server =
          reinterpret_cast<RegisterProc>(GetProcAddress(library, "DllRegisterServer"))) {
    if (register_server() < 0) {
      FreeLibrary(library);
      return 0;
    }
  }
  // The library stays loaded for the rest of the run.
  return 1;
}

int Reader_IsDefaultReader(int32_t* first, int32_t* second) {
  for (const CReader_FileTypeEntry* type : {&kReaderPdfType, &kReaderEpubType, &kReaderTxtType}) {
    if (!CReader_FileTypeReg(type->extension, {}).IsOurs()) {
      if (first) *first = 1;
      if (second) *second = 0;
      return 0;
    }
  }
  return 1;
}
