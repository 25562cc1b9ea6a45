// The DialogProbe module: "Tools" > "Dialog Probe" opens a dialog of the
// module's own pack (and "Dialog Probe (Modeless)" the same one modeless) with one control of each
// of the dialogs' building blocks: a tab sheet of three pages (added through the UI manager), the
// integer (1 to 10), real (up to 4.5), percent and filtered edits, a
// context edit, a password edit with a stored secret, the three lists of
// the customisation dialogs filled with made-up commands, and two skinned
// radio buttons. uiprobe's "dialog" scripts drive it. "Dialog Probe
// (Color)" and "Dialog Probe (Color or None)" ask the dialog service for a
// colour under an anchor rectangle (screen points "L T R B" from
// KELST_COLORPROBE_ANCHOR, else 100 100 160 122), starting from white, and
// append the answer to colorprobe.txt in the current folder: "ChooseColor
// RESULT RRGGBB" or "ChooseColorOrNone RESULT NONE RRGGBB". "Dialog Probe
// (Permissions)" asks for permission bits starting from none and appends
// "EditPermissions RESULT BITS" to dialogprobe.txt; "Dialog Probe (Field
// Copies)" lays out two fields (keys 1 and 2) on a Letter page and appends
// "CreateFieldCopies RESULT" and each rectangle of the last layout as
// "KEY LEFT RIGHT BOTTOM TOP". "Dialog Probe (Security)" opens "DialogProbe
// Security", a tab dialog whose one page is the dialog service's document
// security page over the active document (the state reported: password
// under the standard handler, none otherwise) and appends
// "SecurityApply METHOD" for a chosen method.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "annot/actions/creader_dialogservice.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "dialogprobe_ids.h"
#include "dialogs/creader_commandlistbox.h"
#include "dialogs/creader_contextedit.h"
#include "dialogs/creader_favoritecommand.h"
#include "dialogs/creader_filterededit.h"
#include "dialogs/creader_numberedit.h"
#include "dialogs/creader_passwordedit.h"
#include "dialogs/creader_shortcutcommand.h"
#include "dialogs/creader_shortcutlistbox.h"
#include "dialogs/creader_skinradiobutton.h"
#include "dialogs/creader_textlistbox.h"
#include "dialogs/ctabsheet.h"
#include "dialogs/reader_dialogsetup.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/framework/fw_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace dialogprobe_module {

CReader_App* g_app = nullptr;

class ProbeDialog : public FwDialog {
 public:
  explicit ProbeDialog(FwWnd* parent) : FwDialog(IDD_DIALOGPROBE, parent) {}

  // The modeless copy goes with its window.
  void MakeModeless() { modeless_ = true; }
  void OnOK() override { modeless_ ? static_cast<void>(DestroyWindow()) : FwDialog::OnOK(); }
  void OnCancel() override {
    modeless_ ? static_cast<void>(DestroyWindow()) : FwDialog::OnCancel();
  }
  void PostNcDestroy() override {
    if (modeless_) delete this;
  }

  BOOL OnInitDialog() override {
    FwDialog::OnInitDialog();
    Reader_SetUpDialog(m_hWnd, IDD_DIALOGPROBE);
    sheet_.SubclassDlgItem(1200, this);
    CReader_UIManager* ui = g_app ? g_app->GetUIManager() : nullptr;
    // A tab dialog themes its tab control too.
    if (ui) ui->GetThemeHook()->ApplyTheme(sheet_.m_hWnd);
    const struct {
      FwDialog* page;
      UINT id;
      const char16_t* name;
    } pages[] = {{&lists_, IDD_DIALOGPROBE_LISTS, u"Lists"},
                 {&edits_, IDD_DIALOGPROBE_EDITS, u"Edits"},
                 {&numbers_, IDD_DIALOGPROBE_NUMBERS, u"Numbers"}};
    // Equal keys: each page added goes first.
    for (const auto& p : pages) {
      p.page->Create(p.id, this);
      Reader_SetUpDialog(p.page->m_hWnd, p.id);
      if (ui) ui->AddPreferencePage(&sheet_, CKL_WideString(p.name), p.page, 100);
    }
    sheet_.ShowPages(CKL_WideString(u"Numbers"));
    SetUpNumbers();
    SetUpEdits();
    SetUpLists();
    return TRUE;
  }

 private:
  void SetUpNumbers() {
    integer_.SubclassDlgItem(1001, &numbers_);
    integer_.app = g_app;
    integer_.SetMinimum(1);
    integer_.SetMaximum(10);
    real_.SubclassDlgItem(1003, &numbers_);
    real_.app = g_app;
    real_.realMode = 1;
    real_.SetMaximum(4.5);
    percent_.SubclassDlgItem(1004, &numbers_);
    percent_.app = g_app;
    percent_.suffix = '%';
    filtered_.SubclassDlgItem(1005, &numbers_);
    filtered_.app = g_app;
    filtered_.excluded = CKL_WideString(u" ");
  }
  void SetUpEdits() {
    context_.SubclassDlgItem(1002, &edits_);
    context_.app = g_app;
    password_.app = g_app;
    password_.SetStoredText(CKL_WideString(u"secret"));
    password_.SubclassDlgItem(1006, &edits_);
    radios_[0].SubclassDlgItem(1301, &edits_);
    radios_[1].SubclassDlgItem(1302, &edits_);
    radios_[0].SetChecked(true);
  }
  void SetUpLists() {
    skins_.SubclassDlgItem(1101, &lists_);
    for (const char16_t* name : {u"Classic", u"Blue", u"Green"}) skins_.AddString(name);
    skins_.SetCurSel(1);
    favorites_.SubclassDlgItem(1102, &lists_);
    for (auto& command : favorite_commands_)
      favorites_.SetItemDataPtr(favorites_.AddString(static_cast<const char16_t*>(command.caption)),
                                &command);
    shortcuts_.SubclassDlgItem(1103, &lists_);
    for (auto& command : shortcut_commands_)
      shortcuts_.SetItemDataPtr(
          shortcuts_.AddString(static_cast<const char16_t*>(command.displayText)), &command);
  }

  bool modeless_ = false;
  CTabSheet sheet_;
  FwDialog numbers_, edits_, lists_;
  CReader_NumberEdit integer_, real_, percent_;
  CReader_FilteredEdit filtered_;
  CReader_ContextEdit context_;
  CReader_PasswordEdit password_;
  CReader_SkinRadioButton radios_[2];
  CReader_TextListBox skins_;
  CReader_CommandListBox favorites_;
  CReader_ShortcutListBox shortcuts_;
  CReader_FavoriteCommand favorite_commands_[3] = {
      {CKL_WideString(u"Open"), -1}, {CKL_WideString(u"Print"), -1}, {CKL_WideString(u"Zoom"), -1}};
  CReader_ShortcutCommand shortcut_commands_[3] = {
      {57601, CKL_WideString(u"Open"), -1, CReader_ShortcutEntry{FVIRTKEY | FCONTROL, 'O'}},
      {57607, CKL_WideString(u"Print"), -1, CReader_ShortcutEntry{FVIRTKEY | FCONTROL, 'P'}},
      {33000, CKL_WideString(u"Rotate"), -1, std::nullopt}};
};

int OpenProbeDialog(void*) {
  ProbeDialog dialog(nullptr);
  dialog.DoModal();
  return 1;
}

int OpenModelessProbeDialog(void*) {
  auto* dialog = new ProbeDialog(nullptr);
  dialog->MakeModeless();
  if (!dialog->Create(IDD_DIALOGPROBE, nullptr)) {
    delete dialog;
    return 0;
  }
  dialog->ShowWindow(SW_SHOW);
  return 1;
}

// Asks the UI manager for the document properties opened on "Fonts".
int OpenFontsProperties(void*) {
  CReader_UIManager* ui = g_app ? g_app->GetUIManager() : nullptr;
  if (!ui) return 0;
  ui->ShowDocumentProperties(CKL_WideString(u"Fonts"));
  return 1;
}

RECT ColorProbeAnchor() {
  RECT anchor{100, 100, 160, 122};
  if (const char* given = std::getenv("KELST_COLORPROBE_ANCHOR")) {
    int l = 0, t = 0, r = 0, b = 0;
    if (std::sscanf(given, "%d %d %d %d", &l, &t, &r, &b) == 4) anchor = RECT{l, t, r, b};
  }
  return anchor;
}

// The colour the popup answered, as RRGGBB.
void WriteColorProbe(const char* line_head, int32_t result, const int32_t* none, uint32_t color) {
  FILE* out = std::fopen("colorprobe.txt", "a");
  if (!out) return;
  std::fprintf(out, "%s %d", line_head, result);
  if (none) std::fprintf(out, " %d", *none);
  std::fprintf(out, " %02X%02X%02X\n", static_cast<unsigned>(GetRValue(color)),
               static_cast<unsigned>(GetGValue(color)), static_cast<unsigned>(GetBValue(color)));
  std::fclose(out);
}

int ProbeChooseColor(void*) {
  CReader_DialogService* dialogs = g_app ? CReader_GlobalWnd::FromApp(g_app) : nullptr;
  if (!dialogs) return 0;
  uint32_t chosen = 0xFFFFFF;
  const int32_t result =
      dialogs->ChooseColor(g_app->GetFrameWindowHandle(), ColorProbeAnchor(), 0xFFFFFF, &chosen);
  WriteColorProbe("ChooseColor", result, nullptr, chosen);
  return 1;
}

int ProbeChooseColorOrNone(void*) {
  CReader_DialogService* dialogs = g_app ? CReader_GlobalWnd::FromApp(g_app) : nullptr;
  if (!dialogs) return 0;
  uint32_t chosen = 0xFFFFFF;
  int32_t none = 0;
  const int32_t result = dialogs->ChooseColorOrNone(
      g_app->GetFrameWindowHandle(), ColorProbeAnchor(), 0, 0xFFFFFF, &none, &chosen);
  WriteColorProbe("ChooseColorOrNone", result, &none, chosen);
  return 1;
}

FILE* OpenDialogProbeTrace() { return std::fopen("dialogprobe.txt", "a"); }

int ProbeEditPermissions(void*) {
  CReader_DialogService* dialogs = g_app ? CReader_GlobalWnd::FromApp(g_app) : nullptr;
  if (!dialogs) return 0;
  int32_t bits = 0;
  const int32_t result = dialogs->EditPermissions(g_app->GetFrameWindowHandle(), &bits);
  if (FILE* out = OpenDialogProbeTrace()) {
    std::fprintf(out, "EditPermissions %d %d\n", result, bits);
    std::fclose(out);
  }
  return 1;
}

class ProbeCopiesListener final : public CReader_FieldCopiesListener {
 public:
  std::vector<CReader_FieldCopies> last;
  void OnCopiesChanged(const std::vector<CReader_FieldCopies>& copies, int32_t, int32_t) override {
    last = copies;
  }
};

int ProbeCreateFieldCopies(void*) {
  CReader_DialogService* dialogs = g_app ? CReader_GlobalWnd::FromApp(g_app) : nullptr;
  if (!dialogs) return 0;
  ProbeCopiesListener listener;
  const std::vector<CReader_FieldCopyRecord> fields{{1, CKL_FloatRect(100, 200, 700, 720)},
                                                    {2, CKL_FloatRect(120, 150, 650, 680)}};
  const int32_t result = dialogs->CreateFieldCopies(g_app->GetFrameWindowHandle(), &listener,
                                                    fields, CKL_FloatRect(0, 612, 0, 792), 1);
  if (FILE* out = OpenDialogProbeTrace()) {
    std::fprintf(out, "CreateFieldCopies %d\n", result);
    for (const auto& copy : listener.last)
      for (const auto& r : copy.rects)
        std::fprintf(out, "%u %.2f %.2f %.2f %.2f\n", copy.key, r.left, r.right, r.bottom, r.top);
    std::fclose(out);
  }
  return 1;
}

bool ProbeSecurityState(IReader_App*, int32_t* can_change, int32_t* method) {
  IReader_Document* document = g_app ? g_app->GetActiveDocument() : nullptr;
  CPDF_Parser* parser = document ? document->GetParser() : nullptr;
  const CPDF_Dictionary* encrypt = parser ? parser->GetEncryptDict() : nullptr;
  if (!encrypt || encrypt->GetString("Filter") != "Standard") return false;
  *can_change = 1;
  *method = 0;
  return true;
}

void ProbeSecurityApply(IReader_App*, int32_t* method) {
  if (FILE* out = OpenDialogProbeTrace()) {
    std::fprintf(out, "SecurityApply %d\n", method ? *method : -1);
    std::fclose(out);
  }
}

class SecurityProbeDialog : public FwDialog {
 public:
  SecurityProbeDialog() : FwDialog(IDD_DIALOGPROBE_SECURITY, nullptr) {}

  BOOL OnInitDialog() override {
    FwDialog::OnInitDialog();
    Reader_SetUpDialog(m_hWnd, IDD_DIALOGPROBE_SECURITY);
    sheet_.SubclassDlgItem(1200, this);
    CReader_DialogService* dialogs = CReader_GlobalWnd::FromApp(g_app);
    CReader_UIManager* ui = g_app->GetUIManager();
    // The page belongs to its window from here on.
    FwWnd* page =
        dialogs ? dialogs->CreateSecurityPage(sheet_.m_hWnd, ProbeSecurityState, ProbeSecurityApply)
                : nullptr;
    if (page && ui) ui->AddPreferencePage(&sheet_, CKL_WideString(u"Security"), page, 100);
    sheet_.ShowPages(CKL_WideString(u"Security"));
    return TRUE;
  }

 private:
  CTabSheet sheet_;
};

int ProbeSecurityPage(void*) {
  if (!g_app) return 0;
  SecurityProbeDialog dialog;
  dialog.DoModal();
  return 1;
}

class DialogProbeModule : public CReader_Module {
 public:
  explicit DialogProbeModule(CReader_App* app) {
    g_app = app;
    static const bool registered = [] {
      plat::RegisterModuleResources(GetModuleHandleW(nullptr), dialogprobe_pack());
      return true;
    }();
    (void)registered;
    UiModules_AddToolsItem(app, "DialogProbe", u"Dialog Probe", OpenProbeDialog);
    UiModules_AddToolsItem(app, "DialogProbeModeless", u"Dialog Probe (Modeless)",
                           OpenModelessProbeDialog);
    UiModules_AddToolsItem(app, "DialogProbeFonts", u"Dialog Probe (Fonts)", OpenFontsProperties);
    UiModules_AddToolsItem(app, "DialogProbeColor", u"Dialog Probe (Color)", ProbeChooseColor);
    UiModules_AddToolsItem(app, "DialogProbeColorOrNone", u"Dialog Probe (Color or None)",
                           ProbeChooseColorOrNone);
    UiModules_AddToolsItem(app, "DialogProbePermissions", u"Dialog Probe (Permissions)",
                           ProbeEditPermissions);
    UiModules_AddToolsItem(app, "DialogProbeFieldCopies", u"Dialog Probe (Field Copies)",
                           ProbeCreateFieldCopies);
    UiModules_AddToolsItem(app, "DialogProbeSecurity", u"Dialog Probe (Security)",
                           ProbeSecurityPage);
  }
  void Release() override {
    g_app = nullptr;
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("DialogProbe"); }
};

CReader_Module* MakeDialogProbeModule(HINSTANCE, CReader_App* app) {
  return new DialogProbeModule(app);
}

}  // namespace dialogprobe_module

void UiModules_InstallDialogProbeModule() {
  Reader_AddTestModuleFactory(dialogprobe_module::MakeDialogProbeModule);
}
