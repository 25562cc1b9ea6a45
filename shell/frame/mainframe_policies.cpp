// The deployment's say over the default-reader question and the menus:
// which Help and File items and which "Basic" toolbar button are shown,
// whether the program makes itself the default PDF viewer without asking,
// and whether the browser display component stays registered. The
// question itself (message 0x415) is answered here as well.
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_profstore.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/cpdf_dlgdefaultviewer.h"
#include "platform/system/win_file.h"
#include "platform/win/win_message.h"
#include "shell/desktop/creader_filetypereg.h"
#include "shell/desktop/reader_registration.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/reader_sysutils.h"

namespace mainframe_policies {

constexpr UINT kSetDefaultReaderCommand = 2272;
constexpr const char16_t* kHelpPolicy = u"Menus\\Help";
constexpr const char16_t* kFilePolicy = u"Menus\\File";
constexpr const char16_t* kPreferencesPolicy = u"Preferences";

// A Help item that its own "Disable" switch removes.
struct HelpItemSwitch {
  const char16_t* policy_value;
  const char16_t* document_item;
  const char* item_name;
};
constexpr HelpItemSwitch kHelpItemSwitches[] = {
    {u"DisableCommandLineHelp", u"CommandLineHelp", "CommandlineHelp"},
    {u"DisableFreeOffers", u"FreeOffers", "FreeOffers"},
    {u"DisableTicketSupport", u"TicketSupport", "TicketSupport"},
};

// The switch's answer (0 or 1), or -1 when it does not answer.
int Lookup(CReader_ProfStore* store, const char16_t* sub_key, const char16_t* value,
           const char16_t* item, const char* attribute) {
  bool answer = false;
  if (!store || !store->GetBool(sub_key, value, sub_key, item, attribute, &answer)) return -1;
  return answer ? 1 : 0;
}

bool IsSet(CReader_ProfStore* store, const char16_t* sub_key, const char16_t* value,
           const char16_t* item, const char* attribute) {
  return Lookup(store, sub_key, value, item, attribute) == 1;
}

bool IsEmailDisabled(CReader_ProfStore* store) {
  return IsSet(store, kFilePolicy, u"DisableEmail", u"Email", "Disable");
}

void HideItem(CReader_Menu* menu, const char* name) {
  if (CReader_MenuItem* item = menu ? menu->FindItemByName(CKL_ByteString(name), true) : nullptr)
    item->SetVisible(0);
}

// Whether the browser display component is installed beside the program.
// The layer loads a library named "*.dll" from the shared object of the
// same stem, so either file counts.
bool IsBrowserComponentInstalled(const CKL_WideString& library) {
  if (GetFileAttributesW(library) != INVALID_FILE_ATTRIBUTES) return true;
  CKL_WideString shared = library.Left(library.GetLength() - 4);
  shared += u".so";
  return GetFileAttributesW(shared) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace mainframe_policies

int Reader_IsUserAdmin() { return Reader_IsAdmin() ? 1 : 0; }

void CMainFrame::ReadReaderPolicies() {
  using namespace mainframe_policies;
  const int remove_menu = Lookup(switches_, kPreferencesPolicy, u"RemoveDefaultReaderMenu",
                                 u"DefaultReader", "Disable");
  if (remove_menu >= 0) {
    reader_policy_present_ = 1;
    remove_default_reader_menu_ = remove_menu;
  }
  if (Reader_IsUserAdmin() != 1) return;
  const int mode =
      Lookup(switches_, kPreferencesPolicy, u"DefaultPDFReaderMode", u"DefaultReader", "Mode");
  if (mode >= 0) {
    reader_policy_present_ = 1;
    default_reader_mode_ = mode;
  }
  const int embed =
      Lookup(switches_, kPreferencesPolicy, u"DefaultEmbedReaderMode", u"EmbedReader", "Mode");
  if (embed < 0) return;
  CKL_WideString library = Reader_GetProgramFolder();
  library += u"plugins/";
  library += kReaderBrowserControlLibrary;
  if (!IsBrowserComponentInstalled(library)) return;
  embed_reader_mode_ = embed;
  embed_policy_present_ = 1;
  CReader_FileTypeReg registry;
  const bool served =
      registry.IsMimeHandlerOurs(CKL_WideString(u"application/pdf"),
                                 CKL_WideString(kReaderBrowserControlClsid), library) != 0;
  // Each switch routine takes its own elevation step first.
  if (served && embed == 0)
    Reader_UndisplayInBrowser();
  else if (!served && embed == 1)
    Reader_DisplayInBrowser();
}

void CMainFrame::ApplyMenuPolicies() {
  using namespace mainframe_policies;
  CReader_Menu* help =
      menu_model_ ? menu_model_->GetSubMenuByName(CKL_ByteString("Help"), false) : nullptr;
  if (default_reader_mode_ || remove_default_reader_menu_) HideItem(help, "SetDefaultPDFReader");
  for (const HelpItemSwitch& rule : kHelpItemSwitches)
    if (IsSet(switches_, kHelpPolicy, rule.policy_value, rule.document_item, "Disable"))
      HideItem(help, rule.item_name);

  CReader_MenuItem* home = help ? help->FindItemByName(CKL_ByteString("HomePage"), true) : nullptr;
  if (IsSet(switches_, kHelpPolicy, u"DisableHomePage", u"HomePage", "Disable")) {
    HideItem(help, "HomePage");
  } else if (home && switches_) {
    CKL_WideString title, tooltip;
    if (switches_->GetString(kHelpPolicy, u"HomePageTitle", kHelpPolicy, u"HomePage", "Title",
                             &title) &&
        !title.IsEmpty())
      home->SetTitle(title);
    if (switches_->GetString(kHelpPolicy, u"HomePageTip", kHelpPolicy, u"HomePage", "Tooltip",
                             &tooltip))
      home->SetTooltip(tooltip);
  }

  if (IsEmailDisabled(switches_)) {
    CReader_Menu* file =
        menu_model_ ? menu_model_->GetSubMenuByName(CKL_ByteString("File"), false) : nullptr;
    HideItem(file, "AcroSendMail:SendMail");
  }
  ApplyEmailToolbarPolicy();
}

void CMainFrame::ApplyEmailToolbarPolicy() {
  using namespace mainframe_policies;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui || !IsEmailDisabled(switches_)) return;
  CReader_Toolbar* basic = ui->FindToolbar(CKL_ByteString("Basic"), nullptr);
  if (CReader_ToolButton* email =
          basic ? basic->FindButtonByName(CKL_ByteString("Email")) : nullptr)
    basic->RemoveButton(email);
}

LRESULT CMainFrame::OnCheckDefaultReader(WPARAM wParam, LPARAM lParam) {
  using namespace mainframe_policies;
  if (Reader_IsDefaultReader(nullptr, nullptr)) return 1;
  if (default_reader_mode_ == 1) {
    SendMessageW(m_hWnd, WM_COMMAND, kSetDefaultReaderCommand, 0);
    return 1;
  }
  CReader_Preferences& preferences = Reader_GetPreferences();
  if (!preferences.bCheckRegister) return 1;
  if (wParam) {
    Reader_RegisterAsDefault();
  } else if (lParam == 1) {
    CPDF_DlgDefaultViewer question(&preferences, this);
    if (question.DoModal() == IDOK) Reader_RegisterAsDefault();
  }
  return 1;
}
