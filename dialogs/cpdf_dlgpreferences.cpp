#include "dialogs/cpdf_dlgpreferences.h"

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_preferencepage.h"
#include "base/ckl_bytestring.h"
#include "dialogs/cpdf_dlgprefaccessibility.h"
#include "dialogs/cpdf_dlgprefdocuments.h"
#include "dialogs/cpdf_dlgpreffileassociation.h"
#include "dialogs/cpdf_dlgpreffullscreen.h"
#include "dialogs/cpdf_dlgprefgeneral.h"
#include "dialogs/cpdf_dlgprefhistory.h"
#include "dialogs/cpdf_dlgprefjavascript.h"
#include "dialogs/cpdf_dlgpreflanguages.h"
#include "dialogs/cpdf_dlgprefpagedisplay.h"
#include "dialogs/cpdf_dlgprefreading.h"
#include "dialogs/cpdf_dlgpreftrustmanager.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/win/win.h"

namespace dlgpreferences {

// The list text of each built-in page, in BuiltinPage order.
constexpr UINT kPageTitles[CPDF_DlgPreferences::kBuiltinCount] = {
    2120, 63496, 2121, 2119, 2063, 63559, 62000, 62034, 62035, 62036, 63498};

constexpr const char16_t* kSnapshotSection = u"SnapShot";

CKL_WideString DecimalText(int32_t value) {
  const CKL_ByteString text = CKL_ByteString::FormatInteger(value);
  return CKL_WideString::FromUTF8(static_cast<const char*>(text));
}

// A present, non-empty snapshot value replaces the record's.
void ReadSnapshotValue(CReader_SettingsStore* settings, const char16_t* name, int32_t* value) {
  const CKL_WideString text = settings->ReadString(kSnapshotSection, name, u"");
  if (!text.IsEmpty()) *value = text.GetInteger();
}

}  // namespace dlgpreferences

const FwRuntimeClass CPDF_DlgPreferences::kClass =
    FwRuntimeClassOf<CPDF_DlgPreferences, FwDialog>("CPDF_DlgPreferences");

CPDF_DlgPreferences::CPDF_DlgPreferences(FwWnd* owner, CReader_Preferences* preferences,
                                         CReader_SettingsStore* settings,
                                         IPDF_PreferencesHost* host)
    : FwDialog(kTemplateId, owner),
      preferences_(preferences ? preferences : &Reader_GetPreferences()),
      settings_(settings),
      host_(host ? host : &default_host_) {
  if (!settings_) {
    if (CReader_App* app = Reader_GetApp()) settings_ = app->GetSettingsStore();
  }
}

CPDF_DlgPreferences::~CPDF_DlgPreferences() = default;

int32_t CPDF_DlgPreferences::AddPage(HWND page, const CKL_WideString& name) {
  if (!page || count_ >= kMaxPages) return 0;
  pages_[count_] = page;
  names_[count_] = name;
  builtin_of_[count_] = -1;
  ++count_;
  return 1;
}

void CPDF_DlgPreferences::CreatePages() {
  CReader_App* app = Reader_GetApp();
  CReader_ProfStore* policies = app ? app->GetDeploymentStore() : nullptr;
  if (settings_) {
    dlgpreferences::ReadSnapshotValue(settings_, u"UseFixedSnapShotDpi",
                                      &preferences_->bFixedSnapShotDpi);
    dlgpreferences::ReadSnapshotValue(settings_, u"FixedSnapShotDpi", &preferences_->nSnapShotDpi);
  }
  CReader_Preferences* p = preferences_;
  builtin_[kDocuments] = std::make_unique<CPDF_DlgPrefDocuments>(p);
  builtin_[kAccessibility] = std::make_unique<CPDF_DlgPrefAccessibility>(p);
  builtin_[kPageDisplay] = std::make_unique<CPDF_DlgPrefPageDisplay>(p);
  builtin_[kGeneral] = std::make_unique<CPDF_DlgPrefGeneral>(p, host_, policies);
  builtin_[kFullScreen] = std::make_unique<CPDF_DlgPrefFullScreen>(p);
  builtin_[kJavaScript] = std::make_unique<CPDF_DlgPrefJavaScript>(p);
  builtin_[kHistory] = std::make_unique<CPDF_DlgPrefHistory>(p);
  builtin_[kReading] = std::make_unique<CPDF_DlgPrefReading>(p);
  builtin_[kTrustManager] = std::make_unique<CPDF_DlgPrefTrustManager>(p, policies);
  const bool with_associations = !host_->IsInPlace() && !host_->BothPolicyModesSet();
  const bool with_languages = !Reader_IsTranslationActive();
  if (with_associations)
    builtin_[kFileAssociation] = std::make_unique<CPDF_DlgPrefFileAssociation>(p, host_);
  if (with_languages) builtin_[kLanguages] = std::make_unique<CPDF_DlgPrefLanguages>(p, host_);
  for (int i = 0; i < kBuiltinCount; ++i) {
    if (!builtin_[i]) continue;
    if (!builtin_[i]->CreatePage(this)) {
      builtin_[i].reset();
      continue;
    }
    pages_[count_] = builtin_[i]->m_hWnd;
    builtin_of_[count_] = i;
    ++count_;
  }
  if (app) {
    app->FirePreferencePageCreate(m_hWnd);
    // Module pages come after the program's own, in registration order;
    // each adds itself through the UI manager.
    for (IReader_PreferencePage* page : app->GetPreferencePages()) page->CreatePage(m_hWnd);
  }
}

BOOL CPDF_DlgPreferences::OnInitDialog() {
  FwDialog::OnInitDialog();
  CreatePages();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  list_.SubclassDlgItem(kPageList, this);
  for (int32_t i = 0; i < count_; ++i) {
    CKL_WideString text = names_[i];
    if (builtin_of_[i] >= 0) Reader_LoadString(text, dlgpreferences::kPageTitles[builtin_of_[i]]);
    const int index = list_.AddString(text);
    list_.SetItemData(index, static_cast<DWORD_PTR>(i));
  }
  int select = 0;
  for (int i = 0; i < list_.GetCount(); ++i) {
    CKL_WideString text;
    list_.GetText(i, text);
    if (text == preferences_->nPreferItem) {
      select = i;
      break;
    }
  }
  if (list_.GetCount() > 0) list_.SetCurSel(select);
  if (HWND area = ::GetDlgItem(m_hWnd, kPageArea)) {
    ::SetWindowLongPtrW(area, GWL_EXSTYLE,
                        ::GetWindowLongPtrW(area, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  }
  if (list_.GetCount() > 0) {
    ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(kPageList, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list_.m_hWnd));
  }
  return TRUE;
}

void CPDF_DlgPreferences::ShowSelectedPage() {
  const int selected = list_.GetCurSel();
  if (selected < 0) return;
  const DWORD_PTR entry = list_.GetItemData(selected);
  if (entry >= static_cast<DWORD_PTR>(count_)) return;
  HWND page = pages_[entry];
  if (!page || page == shown_) return;
  RECT area{};
  if (HWND placeholder = ::GetDlgItem(m_hWnd, kPageArea)) {
    ::GetWindowRect(placeholder, &area);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
  }
  ::SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  if (shown_) ::ShowWindow(shown_, SW_HIDE);
  shown_ = page;
}

BOOL CPDF_DlgPreferences::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kPageList && HIWORD(wParam) == LBN_SELCHANGE) {
    ShowSelectedPage();
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

BOOL CPDF_DlgPreferences::DestroyWindow() {
  if (m_hWnd) OnDestroyWindow();
  return FwDialog::DestroyWindow();
}

void CPDF_DlgPreferences::OnDestroy() {
  OnDestroyWindow();
  FwDialog::OnDestroy();
}

void CPDF_DlgPreferences::OnDestroyWindow() {
  if (destroy_notified_) return;
  destroy_notified_ = true;
  if (CReader_App* app = Reader_GetApp()) {
    app->FirePreferencePageDestroy();
    for (IReader_PreferencePage* page : app->GetPreferencePages()) page->DestroyPage();
  }
}

void CPDF_DlgPreferences::OnOK() {
  // Every page that can refuse is asked first, so a refusal leaves the
  // record as it was and Cancel still keeps everything unchanged.
  for (const auto& page : builtin_) {
    if (page && !page->CanSave()) return;
  }
  const CReader_Preferences& p = *preferences_;
  const int selected = list_.GetCurSel();
  if (selected >= 0) list_.GetText(selected, preferences_->nPreferItem);
  const int32_t old_tab_width = p.nTabMaxWidth;
  auto save = [this](BuiltinPage which) { return !builtin_[which] || builtin_[which]->Save(); };
  save(kDocuments);
  save(kAccessibility);
  if (!save(kPageDisplay)) return;
  if (auto* display = static_cast<CPDF_DlgPrefPageDisplay*>(builtin_[kPageDisplay].get())) {
    host_->RelayoutViews(display->GetOldFacingCount(), display->GetOldMargin());
    if (display->LogicalPageChanged()) host_->RefreshPageNumbers();
  }
  save(kGeneral);
  save(kFullScreen);
  save(kFileAssociation);
  save(kJavaScript);
  save(kHistory);
  save(kLanguages);
  save(kReading);
  if (builtin_[kReading]) host_->RefreshAccessibility();
  save(kTrustManager);
  if (!p.nMinMode) host_->RemoveTrayIcon();
  if (p.nTabMaxWidth != old_tab_width && !host_->IsInPlace()) host_->SetTabMaxWidth(p.nTabMaxWidth);
  host_->ApplyMenuExclusiveRow(p.bMenuExclusiveRow != 0);
  host_->SetHandToolSelectsText(p.bHandToolSelect != 0);
  if (settings_) {
    settings_->WriteString(dlgpreferences::kSnapshotSection, u"UseFixedSnapShotDpi",
                           dlgpreferences::DecimalText(p.bFixedSnapShotDpi));
    settings_->WriteString(dlgpreferences::kSnapshotSection, u"FixedSnapShotDpi",
                           dlgpreferences::DecimalText(p.nSnapShotDpi));
  }
  host_->ResizeRecentList(p.nRecentlyUseListSize);
  EndDialog(IDOK);
  if (settings_) {
    preferences_->Save(settings_);
    preferences_->SaveTrustManager(settings_);
  }
  if (CReader_App* app = Reader_GetApp()) {
    app->FirePreferencePageOK();
    for (IReader_PreferencePage* page : app->GetPreferencePages()) page->ApplyPage();
  }
  host_->RefreshLayout();
}
