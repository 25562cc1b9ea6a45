#include "media/links/creader_createlinkdlg.h"

#include <algorithm>
#include <cstdio>

#include "annot/actions/creader_dialogservice.h"
#include "annot/modules/creader_propertybox.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/ui/creader_uimanager.h"
#include "media/links/creader_linkannot.h"
#include "media/links/creader_namedpositiondlg.h"
#include "media/links/link_geometry.h"
#include "media/links/link_strings.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_action.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/win/win.h"

namespace create_link_dlg {

constexpr char16_t kSection[] = u"Annotation\\Link";
constexpr int32_t kRepaintMargin = 5;
// Hide read-only, path must exist, file must exist.
constexpr DWORD kFileFlags = 0x1804;
constexpr uint32_t kErrorIcon = 0x10;

// The border style of each list item, and the highlight mode.
constexpr int32_t kStyles[] = {0, 1, 4};

int32_t StyleOfItem(LRESULT item) {
  if (item == 1) return kStyles[1];
  if (item == 2) return kStyles[2];
  return kStyles[0];
}

int32_t HighlightOfItem(LRESULT item) {
  if (item == 0) return 0;
  if (item == 2 || item == 3) return static_cast<int32_t>(item);
  return 1;
}

// Decimal digits at the start of the text, at most max_chars of them read,
// with an optional sign; 0 for none.
int32_t ParseInt(const CKL_WideString& text, int max_chars) {
  const int end = std::min(text.GetLength(), max_chars);
  int at = 0;
  while (at < end && (text[at] == u' ' || text[at] == u'\t')) ++at;
  bool negative = false;
  if (at < end && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  int64_t value = 0;
  for (; at < end && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

CKL_WideString Number(int32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%d", value);
  return CKL_WideString::FromLocal(digits);
}

CKL_WideString WindowText(HWND window, int max_chars) {
  std::vector<char16_t> text(static_cast<size_t>(max_chars) + 1, u'\0');
  if (window) ::GetWindowTextW(window, text.data(), max_chars + 1);
  return CKL_WideString(text.data());
}

CKL_WideString ListText(HWND list, int max_chars) {
  const LRESULT at = list ? ::SendMessageW(list, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (at < 0) return CKL_WideString();
  const LRESULT length = ::SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
  if (length <= 0) return CKL_WideString();
  std::vector<char16_t> text(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(at),
                 reinterpret_cast<LPARAM>(text.data()));
  return CKL_WideString(text.data(), std::min<int>(static_cast<int>(length), max_chars));
}

// Selects the first item whose text is exactly the stored one.
void SelectExact(HWND list, const CKL_WideString& stored) {
  if (!list || stored.IsEmpty()) return;
  const LRESULT count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = ::SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length < 0) continue;
    std::vector<char16_t> text(static_cast<size_t>(length) + 1, u'\0');
    ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(text.data()));
    if (CKL_WideString(text.data()) == stored) {
      ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
}

void AddItem(HWND list, const CKL_WideString& text) {
  if (list)
    ::SendMessageW(list, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
}

CReader_SettingsStore* Store(CReader_App* app) { return app ? app->GetSettingsStore() : nullptr; }

}  // namespace create_link_dlg

namespace cld = create_link_dlg;

void Link_RemoveWithoutUndo(CReader_LinkAnnot* link) {
  CReader_Page* page = link ? link->GetOwnerPage() : nullptr;
  if (!page) return;
  CKL_FloatRect rect = link->GetRect();
  rect.Normalize();
  page->RemoveAnnot(link);
  const float m = cld::kRepaintMargin;
  page->InvalidateRects(
      nullptr, {CKL_FloatRect(rect.left - m, rect.right + m, rect.bottom - m, rect.top + m)});
  if (CReader_Document* document = page->GetDocument()) document->SetChangeMark();
}

CReader_CreateLinkDlg::CReader_CreateLinkDlg(CReader_App* app, CReader_LinkAnnot* link,
                                             FwWnd* parent)
    : app_(app), link_(link) {
  CReader_Page* page = link_ ? link_->GetOwnerPage() : nullptr;
  document_ = page ? page->GetDocument() : nullptr;
  Link_BindDialog(*this, template_, kTemplateId, parent);
}

CReader_CreateLinkDlg::~CReader_CreateLinkDlg() = default;

INT_PTR CReader_CreateLinkDlg::DoModal() {
  INT_PTR result = template_.empty() ? -1 : FwDialog::DoModal();
  if (result < kCreateLinkCancelled || result > kCreateLinkOthers) result = kCreateLinkCancelled;
  // A run that never showed leaves no half-made link behind.
  if (result == kCreateLinkCancelled && !removed_ && link_) {
    Link_RemoveWithoutUndo(link_);
    link_ = nullptr;
  }
  return result;
}

BOOL CReader_CreateLinkDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Link_TranslateDialog(app_, m_hWnd, kTemplateId);
  if (!link_) return FALSE;
  SendDlgItemMessage(kThicknessEdit, EM_LIMITTEXT, 2);
  SendDlgItemMessage(kUpDown, UDM_SETRANGE32, 0, kMaxThickness);
  SendDlgItemMessage(kUpDown, UDM_SETPOS32, 0, 1);

  HWND styles = ::GetDlgItem(m_hWnd, kStyleList);
  for (uint32_t id = kLinkStringStyleSolid; id < kLinkStringStyleSolid + 3; ++id)
    cld::AddItem(styles, Link_LoadString(app_, id));
  ::SendMessageW(styles, CB_SETCURSEL, 0, 0);
  HWND highlights = ::GetDlgItem(m_hWnd, kHighlightList);
  const uint32_t modes = link_->IsQuadLink() ? 3 : 4;
  for (uint32_t id = kLinkStringHighlightNone; id < kLinkStringHighlightNone + modes; ++id)
    cld::AddItem(highlights, Link_LoadString(app_, id));
  ::SendMessageW(highlights, CB_SETCURSEL, 0, 0);

  if (HWND button = ::GetDlgItem(m_hWnd, kColorButton))
    ::SetWindowPos(button, nullptr, 0, 0, 2 * ::GetSystemMetrics(SM_CXEDGE) + 20,
                   2 * ::GetSystemMetrics(SM_CYEDGE) + 20,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int id : {kRadioPageView, kRadioNamed, kRadioFile, kRadioWeb, kRadioOthers})
    CheckDlgButton(id, id == kRadioPageView ? BST_CHECKED : BST_UNCHECKED);

  LoadDefaults();
  Apply();

  if (HWND updown = ::GetDlgItem(m_hWnd, kUpDown))
    ::SetWindowLongPtrW(updown, GWL_STYLE, ::GetWindowLongPtrW(updown, GWL_STYLE) | UDS_WRAP);
  initialised_ = true;
  return TRUE;
}

void CReader_CreateLinkDlg::LoadDefaults() {
  CReader_SettingsStore* store = cld::Store(app_);
  if (!store) return;
  const CKL_WideString position = store->ReadString(cld::kSection, u"Position", u"");
  if (!position.IsEmpty()) {
    const int comma = position.Find(u',');
    const int32_t left = cld::ParseInt(comma >= 0 ? position.Left(comma) : position, 64);
    const int32_t top = comma >= 0 ? cld::ParseInt(position.Mid(comma + 1), 64) : 0;
    // Used as stored, even when off screen.
    ::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  auto thickness = static_cast<int32_t>(store->ReadInt(cld::kSection, u"Thickness", 1));
  if (thickness < 0) thickness = 1;
  if (thickness > kMaxThickness) thickness = kMaxThickness;
  SendDlgItemMessage(kUpDown, UDM_SETPOS32, 0, thickness);
  cld::SelectExact(::GetDlgItem(m_hWnd, kStyleList),
                   store->ReadString(cld::kSection, u"BStyle", u""));
  cld::SelectExact(::GetDlgItem(m_hWnd, kHighlightList),
                   store->ReadString(cld::kSection, u"Highlight", u""));
  color_ = store->ReadInt(cld::kSection, u"BColor", 0x0000FF);
  if (HWND button = ::GetDlgItem(m_hWnd, kColorButton)) ::InvalidateRect(button, nullptr, TRUE);
  const uint32_t action = store->ReadInt(cld::kSection, u"Action", 0);
  CheckDlgButton(kRadioPageView, BST_UNCHECKED);
  const int radios[] = {kRadioPageView, kRadioNamed, kRadioFile, kRadioWeb, kRadioOthers};
  const int checked =
      action >= 1 && action <= 4 ? radios[action] : static_cast<int>(kRadioPageView);
  for (int id : radios) CheckDlgButton(id, id == checked ? BST_CHECKED : BST_UNCHECKED);
}

void CReader_CreateLinkDlg::SaveDefaults() {
  CReader_SettingsStore* store = cld::Store(app_);
  if (!store || !m_hWnd) return;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  char position[32];
  std::snprintf(position, sizeof(position), "%d,%d", static_cast<int>(window.left),
                static_cast<int>(window.top));
  store->WriteString(cld::kSection, u"Position",
                     static_cast<const char16_t*>(CKL_WideString::FromLocal(position)));
  store->WriteInt(cld::kSection, u"Thickness", static_cast<uint32_t>(Thickness()));
  store->WriteString(
      cld::kSection, u"BStyle",
      static_cast<const char16_t*>(cld::ListText(::GetDlgItem(m_hWnd, kStyleList), kMaxListText)));
  store->WriteString(cld::kSection, u"Highlight",
                     static_cast<const char16_t*>(
                         cld::ListText(::GetDlgItem(m_hWnd, kHighlightList), kMaxListText)));
  store->WriteInt(cld::kSection, u"BColor", color_);
  store->WriteInt(cld::kSection, u"Action", static_cast<uint32_t>(SelectedAction()));
}

int32_t CReader_CreateLinkDlg::Thickness() const {
  return cld::ParseInt(cld::WindowText(::GetDlgItem(m_hWnd, kThicknessEdit), 10), 10);
}

int32_t CReader_CreateLinkDlg::SelectedAction() const {
  if (IsDlgButtonChecked(kRadioNamed)) return kCreateLinkNamed;
  if (IsDlgButtonChecked(kRadioFile)) return kCreateLinkFile;
  if (IsDlgButtonChecked(kRadioWeb)) return kCreateLinkWeb;
  if (IsDlgButtonChecked(kRadioOthers)) return kCreateLinkOthers;
  return kCreateLinkPickView;
}

void CReader_CreateLinkDlg::Apply() {
  if (!link_) return;
  link_->SetBorderWidth(static_cast<int32_t>(SendDlgItemMessage(kUpDown, UDM_GETPOS32)));
  link_->SetBorderStyle(cld::StyleOfItem(SendDlgItemMessage(kStyleList, CB_GETCURSEL)));
  link_->SetHighlightMode(cld::HighlightOfItem(SendDlgItemMessage(kHighlightList, CB_GETCURSEL)));
  link_->SetColor(color_);
  Repaint();
}

void CReader_CreateLinkDlg::Repaint() {
  if (!link_) return;
  link_->ResetAppearance();
  if (CReader_Page* page = link_->GetOwnerPage()) page->InvalidateAnnot(nullptr, link_);
}

BOOL CReader_CreateLinkDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case IDOK:
    case kNextButton:
      if (code == BN_CLICKED) OnNext();
      return TRUE;
    case IDCANCEL:
    case kCancelButton:
      if (code == BN_CLICKED) OnCancelChosen();
      return TRUE;
    case kThicknessEdit:
      if (code == EN_CHANGE) OnThicknessChanged();
      return TRUE;
    case kStyleList:
      if (code == CBN_SELCHANGE) OnStyleChanged();
      return TRUE;
    case kHighlightList:
      if (code == CBN_SELCHANGE) OnHighlightChanged();
      return TRUE;
    case kColorButton:
      if (code == BN_CLICKED) OnColorClicked();
      return TRUE;
    default:
      return FwDialog::OnCommand(wParam, lParam);
  }
}

BOOL CReader_CreateLinkDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == kUpDown && header->code == UDN_DELTAPOS && link_) {
    auto* step = reinterpret_cast<NMUPDOWN*>(lParam);
    int32_t value = step->iPos + step->iDelta;
    if (value > kMaxThickness) value = 0;
    if (value < 0) value = kMaxThickness;
    link_->SetBorderWidth(value);
    Repaint();
    *result = 0;  // the step goes ahead
    return TRUE;
  }
  return FwDialog::OnNotify(wParam, lParam, result);
}

void CReader_CreateLinkDlg::OnThicknessChanged() {
  if (!initialised_ || !link_) return;
  int32_t value = Thickness();
  if (value == last_thickness_) return;
  value = std::clamp(value, 0, kMaxThickness);
  last_thickness_ = value;
  const CKL_WideString text = cld::Number(value);
  if (cld::WindowText(::GetDlgItem(m_hWnd, kThicknessEdit), 10) != text)
    SetDlgItemText(kThicknessEdit, static_cast<const char16_t*>(text));
  link_->SetBorderWidth(value);
  Repaint();
}

void CReader_CreateLinkDlg::OnStyleChanged() {
  if (!link_) return;
  link_->SetBorderStyle(cld::StyleOfItem(SendDlgItemMessage(kStyleList, CB_GETCURSEL)));
  Repaint();
}

void CReader_CreateLinkDlg::OnHighlightChanged() {
  if (!link_) return;
  link_->SetHighlightMode(cld::HighlightOfItem(SendDlgItemMessage(kHighlightList, CB_GETCURSEL)));
  Repaint();
}

void CReader_CreateLinkDlg::OnColorClicked() {
  HWND button = ::GetDlgItem(m_hWnd, kColorButton);
  CReader_DialogService* dialogs = CReader_GlobalWnd::FromApp(app_);
  if (button && dialogs) {
    RECT anchor{};
    ::GetWindowRect(button, &anchor);
    uint32_t chosen = color_;
    if (dialogs->PickColor(m_hWnd, anchor, color_, &chosen)) {
      color_ = chosen;
      if (link_) {
        link_->SetColor(color_);
        Repaint();
      }
      ::InvalidateRect(button, nullptr, TRUE);
    }
  }
  if (button) ::SetFocus(button);
}

void CReader_CreateLinkDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id != static_cast<int>(kColorButton) || !item) {
    FwDialog::OnDrawItem(id, item);
    return;
  }
  const COLORREF color = color_;
  Link_DrawColorButton(*item, &color, nullptr, false);
}

void CReader_CreateLinkDlg::OnCancelChosen() {
  EndDialog(kCreateLinkCancelled);
  removed_ = true;
  Link_RemoveWithoutUndo(link_);
  link_ = nullptr;
}

void CReader_CreateLinkDlg::OnNext() {
  switch (SelectedAction()) {
    case kCreateLinkNamed:
      if (ChooseNamedPosition()) EndDialog(kCreateLinkNamed);
      return;
    case kCreateLinkFile:
      if (ChooseFile()) EndDialog(kCreateLinkFile);
      return;
    case kCreateLinkWeb:
      if (ChooseWebPage()) EndDialog(kCreateLinkWeb);
      return;
    case kCreateLinkOthers:
      ChooseOthers();
      EndDialog(kCreateLinkOthers);
      return;
    default:
      EndDialog(kCreateLinkPickView);
      return;
  }
}

void CReader_CreateLinkDlg::EnumNamedPositions(void* data) {
  auto* list = static_cast<CReader_NamedPositionList*>(data);
  if (!list || !list->names) return;
  CReader_LinkAnnot::CollectNamedDests(list->document, "Dests", *list->names, list->keys);
}

bool CReader_CreateLinkDlg::ChooseNamedPosition() {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (!link_ || !core) return false;
  CReader_NamedPositionDlg names(app_, this);
  std::vector<CKL_ByteString> keys;
  CReader_NamedPositionList list{core, &names.GetNames(), &keys};
  {
    CReader_WaitDlg wait(this, this, &list, app_);
    wait.SetMessage(Link_LoadString(app_, kLinkStringEnumerating));
    wait.DoModal();
  }
  if (names.GetNames().empty()) {
    if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
      ui->MessageBox(Link_LoadString(app_, kLinkStringNoNamedPositions), cld::kErrorIcon,
                     Link_LoadString(app_, kLinkStringError), nullptr, 0, m_hWnd);
    return false;
  }
  if (names.DoModal() != IDOK || names.GetSelectedName().IsEmpty()) return false;
  const int32_t index = names.GetSelectedIndex();
  if (index < 0 || static_cast<size_t>(index) >= keys.size()) return false;
  CPDF_Dictionary* action = CPDF_Action::Create(core, "GoTo");
  if (!action) return false;
  // The key's stored bytes: a lookup matches them, not the display text.
  action->PutString("D", keys[static_cast<size_t>(index)]);
  link_->SetAction(action);
  document_->SetChangeMark();
  return true;
}

bool CReader_CreateLinkDlg::ChooseFile() {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (!link_ || !core) return false;
  const CKL_WideString filter = Link_LoadString(app_, kLinkStringFileFilter);
  FwFileDialog dialog(
      TRUE, nullptr, nullptr, cld::kFileFlags,
      filter.IsEmpty() ? u"All Files (*.*)|*.*||" : static_cast<const char16_t*>(filter), this);
  if (dialog.DoModal() != IDOK) return false;
  const CKL_WideString path = dialog.GetPathName();
  if (path.IsEmpty()) return false;
  CPDF_Dictionary* dict = CPDF_Action::Create(core, "Launch");
  if (!dict) return false;
  CPDF_Action(dict).SetFilePath(path, false);
  dict->PutBoolean("NewWindow", true);
  link_->SetAction(dict);
  document_->SetChangeMark();
  return true;
}

bool CReader_CreateLinkDlg::ChooseWebPage() {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  CReader_DialogService* dialogs = CReader_GlobalWnd::FromApp(app_);
  if (!link_ || !core || !dialogs) return false;
  CKL_WideString address;
  if (!dialogs->EditWebLink(m_hWnd, &address) || address.IsEmpty()) return false;
  CPDF_Dictionary* dict = CPDF_Action::Create(core, "URI");
  if (!dict) return false;
  // Code page 0 is UTF-8 here; web addresses are ASCII in practice.
  CPDF_Action(dict).SetURI(address.UTF8Encode());
  link_->SetAction(dict);
  document_->SetChangeMark();
  return true;
}

void CReader_CreateLinkDlg::ChooseOthers() {
  if (!document_ || !link_) return;
  document_->AddToSelection(link_);
  document_->SetFocusAnnot(link_);
  CReader_PropertyBox* box = Reader_GetPropertyBox(app_);
  if (!box) return;
  box->Show(0);
  if (CReader_PropertyPage* page = box->FindPage(u"Actions")) box->ActivatePage(page);
}

void CReader_CreateLinkDlg::OnDestroy() {
  SaveDefaults();
  FwDialog::OnDestroy();
}
