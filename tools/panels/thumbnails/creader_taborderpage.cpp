#include "tools/panels/thumbnails/creader_taborderpage.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"
#include "tools/panels/thumbnails/creader_thumbnailpanel.h"

namespace taborderpage_detail {

constexpr const char* kTabsKey = "Tabs";
constexpr const char* kTabNames[] = {"R", "C", "S"};

int ChoiceOfName(const CKL_ByteString& name) {
  for (int i = 0; i < 3; ++i)
    if (name == kTabNames[i]) return i;
  return -1;
}

}  // namespace taborderpage_detail

namespace tabdetail = taborderpage_detail;

CReader_TabOrderPage::CReader_TabOrderPage(CReader_App* app) : app_(app) {}

CReader_TabOrderPage::~CReader_TabOrderPage() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

CKL_WideString CReader_TabOrderPage::GetTitle() {
  return Reader_ThumbnailString(app_, kThumbTextTabOrder);
}

int32_t CReader_TabOrderPage::AppliesTo(int32_t kind, CReader_PropertySource* source) {
  if (kind != kPagePropertyKind) return 0;
  std::vector<CKL_WideString> names;
  if (source) source->GetKinds(&names);
  for (const CKL_WideString& name : names)
    if (!(name == CKL_WideString(u"ShowHideThumbnails"))) return 0;
  return 1;
}

int32_t CReader_TabOrderPage::ShowsPageProperties() {
  return box_ && box_->GetCurrentKind() == kPagePropertyKind ? 1 : 0;
}

CPDF_Dictionary* CReader_TabOrderPage::CurrentPage() const {
  CReader_NavPanel* panel = app_ ? app_->FindToolByName(kThumbnailPanelName) : nullptr;
  return panel ? reinterpret_cast<CPDF_Dictionary*>(panel->GetCurrentObject()) : nullptr;
}

void CReader_TabOrderPage::ReadTabs(int32_t missing_choice) {
  CPDF_Dictionary* page = CurrentPage();
  if (!page) return;
  const CKL_ByteString tabs =
      page->HasKey(tabdetail::kTabsKey) ? page->GetString(tabdetail::kTabsKey) : CKL_ByteString();
  if (tabs.IsEmpty()) {
    if (missing_choice >= 0) choice_ = missing_choice;
    return;
  }
  const int chosen = tabdetail::ChoiceOfName(tabs);
  if (chosen >= 0) choice_ = chosen;
}

int32_t CReader_TabOrderPage::CreateWindow(HWND parent) {
  if (m_hWnd && ::IsWindow(m_hWnd)) return 1;
  pack_ = CReader_ResourcePack::Create(Reader_ThumbnailResData());
  if (!pack_) return 0;
  BOOL made = FALSE;
  HRSRC found = pack_->FindResource(MAKEINTRESOURCEW(kThumbTabOrderDialog), RT_DIALOG);
  const void* bytes = found ? pack_->LockResource(pack_->LoadResource(found)) : nullptr;
  if (bytes) made = CreateIndirect(static_cast<LPCDLGTEMPLATEW>(bytes), FwWnd::FromHandle(parent));
  pack_->Release();
  pack_ = nullptr;
  return made ? 1 : 0;
}

BOOL CReader_TabOrderPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  if (app_ && pack_) app_->TranslateWindow(pack_, m_hWnd, kThumbTabOrderDialog);
  for (int id = kRowOrder; id <= kExplanation; ++id) {
    const uint32_t text_id = kThumbTextRowOrder + static_cast<uint32_t>(id - kRowOrder);
    CKL_WideString text;
    if (app_ && pack_) text = app_->LoadStringFrom(pack_, text_id);
    SetDlgItemText(id, static_cast<const char16_t*>(text));
  }
  // Focus reaching an option (the page shown, Tab) must not choose it: only
  // a click writes the page.
  for (int id = kRowOrder; id <= kUnspecified; ++id)
    if (HWND button = ::GetDlgItem(m_hWnd, id)) ::SendMessageW(button, BM_SETDONTCLICK, TRUE, 0);
  ReadTabs(-1);
  UpdateData(FALSE);
  return TRUE;
}

void CReader_TabOrderPage::DoDataExchange(FwDataExchange* dx) {
  FwDialog::DoDataExchange(dx);
  DDX_Radio(dx, kRowOrder, choice_);
}

void CReader_TabOrderPage::Update() {
  if (!m_hWnd || !::IsWindow(m_hWnd) || !CurrentPage()) return;
  ReadTabs(3);
  UpdateData(FALSE);
}

void CReader_TabOrderPage::WriteTabs(int id) {
  CPDF_Dictionary* page = CurrentPage();
  if (!page) return;
  if (id == kUnspecified)
    page->Remove(tabdetail::kTabsKey);
  else
    page->PutName(tabdetail::kTabsKey, tabdetail::kTabNames[id - kRowOrder]);
  if (IReader_Document* doc = app_ ? app_->GetActiveDocument() : nullptr) doc->SetChangeMark();
}

BOOL CReader_TabOrderPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= kRowOrder && id <= kUnspecified && HIWORD(wParam) == BN_CLICKED) {
    UpdateData(TRUE);
    WriteTabs(id);
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

BOOL CReader_TabOrderPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    return FALSE;
  return FwDialog::PreTranslateMessage(msg);
}
