// The frame's help and outside-program commands: the user manual's
// address, the command-line usage, the organizer, the free-offers page, the
// plug-in list and the dialogs that later pieces bring.
#include "app/chrome/views/creader_infodialog.h"
#include "app/core/config/reader_language.h"
#include "app/core/config/reader_version.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_pluginloader.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_urlencoder.h"
#include "dialogs/ccustomskinsdlg.h"
#include "dialogs/cpdf_dlgplugininfo.h"
#include "dialogs/creader_dlgcustomizetools.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_window.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/cmainframe_toolbarmodel.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/startup/reader_sysutils.h"

namespace cmainframe_help {

inline constexpr KL_UINT16 kChineseSimplified = 49007;
inline constexpr UINT kNoPluginsString = 63540;

CKL_WideString ManualLanguage() {
  if (Reader_UILanguageId() == kChineseSimplified) return u"zh_CN";
  CKL_WideString name = Reader_GetLanguageFileName(Reader_UILanguageId());
  if (name.GetLength() >= 5 && name.Left(5).CompareNoCase(u"lang_") == 0) name = name.Mid(5);
  if (name.GetLength() >= 4 && name.Right(4).CompareNoCase(u".xml") == 0)
    name = name.Left(name.GetLength() - 4);
  return name.IsEmpty() ? CKL_WideString(u"en_US") : name;
}

// The query value of a byte text: its bytes escaped.
CKL_WideString EncodeBytes(const CKL_ByteString& text) {
  return CKL_WideString::FromLocal(CKL_URLEncoder::Encode(text));
}

// Up to, not including, the second ".".
CKL_WideString MajorMinorVersion() {
  const CKL_WideString version = Reader_GetVersionString();
  const int first = version.Find(u'.');
  const int second = first < 0 ? -1 : version.Find(u'.', first + 1);
  return second < 0 ? version : version.Left(second);
}

void OpenAddress(const CKL_WideString& url) {
  // An installation without the address opens nothing.
  if (url.IsEmpty()) return;
  ShellExecuteW(nullptr, u"open", url, nullptr, nullptr, SW_SHOW);
}

}  // namespace cmainframe_help

CKL_WideString CMainFrame::GetUserManualURL() const {
  using namespace cmainframe_help;
  const CKL_WideString language = ManualLanguage();
  CKL_WideString url = Reader_GetInstallationSetting(language == u"zh_CN" ? kReaderManualChineseBase
                                                                          : kReaderManualBase);
  if (url.IsEmpty()) return url;
  CKL_ByteString product, edition;
  if (app_) {
    product = app_->GetClientName();
    edition = app_->GetEmptyName();
  }
  url += u"/addons/manual.php?title=store&product=";
  url += EncodeBytes(product);
  url += u"&language=";
  url += language;
  url += u"&edition=";
  url += EncodeBytes(edition);
  url += u"&version=";
  url += MajorMinorVersion();
  return url;
}

void CMainFrame::OnUserManual() { cmainframe_help::OpenAddress(GetUserManualURL()); }

void CMainFrame::OnFreeOffers() {
  cmainframe_help::OpenAddress(Reader_GetInstallationSetting(kReaderFreeOffersURL));
}

void CMainFrame::OnCommandLineHelp() {
  if (CReaderWinApp* app = Reader_GetWinApp()) app->GetCommandLine().ShowUsage();
}

void CMainFrame::OnOrganizer() {
  // A missing organizer is no error the user needs to hear of.
  CKL_WideString path = Reader_GetProgramFolder();
  path += u"Orvane Organizer.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

void CMainFrame::OnPluginsDialog() {
  // Without plug-ins the user hears why there is nothing to show.
  bool any = false;
  for (const CReader_PluginRecord* plugin : CReader_PluginLoader::Plugins())
    any |= plugin != nullptr;
  if (any) {
    CPDF_DlgPluginInfo dialog(CReader_PluginLoader::Plugins(), this);
    dialog.DoModal();
    return;
  }
  CKL_WideString text;
  Reader_LoadString(text, cmainframe_help::kNoPluginsString);
  if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
    ui->MessageBox(text, MB_OK | MB_ICONERROR, CKL_WideString(), nullptr, 0, m_hWnd);
}

// Dialogs that later pieces bring: nothing to show until then.
void CMainFrame::OnSkinDialog866() {
  CReader_InfoDialog dialog(this);
  dialog.DoModal();
}
void CMainFrame::OnCustomizeToolbars() {
  CReader_CustomizeToolsContext context;
  context.menuBar = GetMenuBar();
  context.accelerators = GetAccelManager();
  context.toolbars = GetToolbarModel();
  context.store = GetSettingsStore();
  context.frame = this;
  context.relayout = [](void* frame) {
    auto* self = static_cast<CMainFrame*>(frame);
    if (self->m_hWnd) self->RecalcLayout();
  };
  CReader_DlgCustomizeTools dialog(context, this);
  dialog.DoModal();
}
void CMainFrame::OnChangeSkin() {
  CCustomSkinsDlg dialog(nullptr, this);
  dialog.DoModal();
}

void CMainFrame::OnUpdateCustomizeToolbars(FwCmdUI* state) {
  state->Enable(!KitMDIFrameWnd::IsFullScreen());
}

void CMainFrame::OnUpdateAlwaysEnabled(FwCmdUI* state) { state->Enable(TRUE); }
