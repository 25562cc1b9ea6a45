#include "media/links/creader_linkappearancepage.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "annot/actions/creader_dialogservice.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "media/links/creader_linkannot.h"
#include "media/links/creader_linkannothandler.h"
#include "media/links/creader_linkpropertyundoitem.h"
#include "media/links/link_geometry.h"
#include "media/links/link_strings.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace link_appearance_page {

// The border style of each list entry.
constexpr int32_t kStyleOfEntry[] = {0, 1, 4};

int32_t EntryOfStyle(uint32_t style) {
  for (int32_t i = 0; i < 3; ++i)
    if (static_cast<uint32_t>(kStyleOfEntry[i]) == style) return i;
  return -1;
}

// The selected links of the document.
std::vector<CReader_LinkAnnot*> SelectedLinks(IReader_Document* document) {
  std::vector<CReader_LinkAnnot*> out;
  const int32_t count = document ? document->GetSelectedAnnotCount() : 0;
  for (int32_t i = 0; i < count; ++i)
    if (CReader_LinkAnnot* link = Link_AsLinkAnnot(document->GetSelectedAnnot(i)))
      out.push_back(link);
  return out;
}

// The value every link shares, or none.
std::optional<uint32_t> Shared(const std::vector<CReader_LinkAnnot*>& links, int32_t kind,
                               uint32_t when_empty) {
  if (links.empty()) return when_empty;
  const uint32_t first = Link_ReadProperty(links[0], kind);
  for (CReader_LinkAnnot* link : links)
    if (Link_ReadProperty(link, kind) != first) return std::nullopt;
  return first;
}

void Select(HWND page, int id, int32_t entry) {
  ::SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

void AddItem(HWND list, const CKL_WideString& text) {
  ::SendMessageW(list, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
}

CKL_WideString ListText(HWND list) {
  const int length = ::GetWindowTextLengthW(list);
  std::vector<char16_t> text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  ::GetWindowTextW(list, text.data(), length + 1);
  return CKL_WideString(text.data());
}

}  // namespace link_appearance_page

namespace lap = link_appearance_page;

CReader_LinkAppearancePage::CReader_LinkAppearancePage(CReader_App* app) : app_(app) {
  CReader_LinkPackScope scope;
  template_ = scope.CopyDialogTemplate(kTemplateId);
}

CReader_LinkAppearancePage::~CReader_LinkAppearancePage() {
  if (m_hWnd) DestroyWindow();
}

CKL_WideString CReader_LinkAppearancePage::GetTitle() {
  CKL_WideString title = Link_LoadString(app_, kLinkStringAppearance);
  return title.IsEmpty() ? CKL_WideString(u"Appearance") : title;
}

int32_t CReader_LinkAppearancePage::AppliesTo(int32_t kind, CReader_PropertySource* source) {
  if (kind != 0 || !source) return 0;
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  return std::all_of(kinds.begin(), kinds.end(),
                     [](const CKL_WideString& name) { return name == u"Link"; })
             ? 1
             : 0;
}

int32_t CReader_LinkAppearancePage::CreateWindow(HWND parent) {
  if (m_hWnd && ::IsWindow(m_hWnd)) return 1;
  if (template_.empty()) return 0;
  // The pack is built into the program.
  SetTemplateSource(GetModuleHandleW(nullptr), kTemplateId);
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()),
                        parent ? FwWnd::FromHandle(parent) : nullptr)
             ? 1
             : 0;
}

BOOL CReader_LinkAppearancePage::OnInitDialog() {
  FwDialog::OnInitDialog();
  if (HWND button = ::GetDlgItem(m_hWnd, kColorButton))
    ::SetWindowPos(button, nullptr, 0, 0, 20 + 2 * ::GetSystemMetrics(SM_CXEDGE),
                   20 + 2 * ::GetSystemMetrics(SM_CYEDGE),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Link_TranslateDialog(app_, m_hWnd, kTemplateId);
  return TRUE;
}

BOOL CReader_LinkAppearancePage::PreTranslateMessage(MSG* msg) {
  // Enter and Escape belong to the focused control, not the dialog.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    return FALSE;
  return FwDialog::PreTranslateMessage(msg);
}

void CReader_LinkAppearancePage::Fill(bool quad) {
  HWND styles = ::GetDlgItem(m_hWnd, kStyleList);
  HWND highlights = ::GetDlgItem(m_hWnd, kHighlightList);
  HWND thickness = ::GetDlgItem(m_hWnd, kThicknessList);
  ::SendMessageW(styles, CB_RESETCONTENT, 0, 0);
  for (uint32_t id = kLinkStringStyleSolid; id < kLinkStringStyleSolid + 3; ++id)
    lap::AddItem(styles, Link_LoadString(app_, id));
  ::SendMessageW(highlights, CB_RESETCONTENT, 0, 0);
  const uint32_t modes = quad ? 3 : 4;
  for (uint32_t id = kLinkStringHighlightNone; id < kLinkStringHighlightNone + modes; ++id)
    lap::AddItem(highlights, Link_LoadString(app_, id));
  ::SendMessageW(thickness, CB_RESETCONTENT, 0, 0);
  for (int32_t width = 0; width <= kMaxThickness; ++width) {
    char text[8];
    std::snprintf(text, sizeof(text), "%d", width);
    lap::AddItem(thickness, CKL_WideString::FromLocal(text));
  }
}

void CReader_LinkAppearancePage::Update() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!m_hWnd || !document) return;
  CReader_Annot* focus = document->GetFocusAnnot();
  if (!focus) return;
  CReader_LinkAnnot* focus_link = Link_AsLinkAnnot(focus);
  Fill(focus_link && focus_link->IsQuadLink());
  const std::vector<CReader_LinkAnnot*> links = lap::SelectedLinks(document);
  std::optional<uint32_t> width, mode, style, color;
  if (document->GetSelectedAnnotCount() == 1 && focus_link) {
    width = Link_ReadProperty(focus_link, kLinkPropertyWidth);
    mode = Link_ReadProperty(focus_link, kLinkPropertyHighlight);
    style = Link_ReadProperty(focus_link, kLinkPropertyStyle);
    uint32_t value = 0;
    has_color_ = focus_link->GetColor(value);
    color_ = value;
  } else {
    width = lap::Shared(links, kLinkPropertyWidth, 1);
    mode = lap::Shared(links, kLinkPropertyHighlight, 0);
    style = lap::Shared(links, kLinkPropertyStyle, 0);
    color = lap::Shared(links, kLinkPropertyColor, 0);
    has_color_ = color.has_value();
    if (color) color_ = *color;
  }
  lap::Select(
      m_hWnd, kThicknessList,
      width && *width <= static_cast<uint32_t>(kMaxThickness) ? static_cast<int32_t>(*width) : -1);
  lap::Select(m_hWnd, kHighlightList, mode ? static_cast<int32_t>(*mode) : -1);
  lap::Select(m_hWnd, kStyleList, style ? lap::EntryOfStyle(*style) : -1);
  if (HWND button = ::GetDlgItem(m_hWnd, kColorButton)) ::InvalidateRect(button, nullptr, TRUE);
}

BOOL CReader_LinkAppearancePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if ((id == kThicknessList || id == kStyleList || id == kHighlightList) && code == CBN_SELCHANGE) {
    OnListChanged(id);
    return TRUE;
  }
  if (id == kColorButton && code == BN_CLICKED) {
    OnColorClicked();
    return TRUE;
  }
  // Enter and Escape do not close the page.
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return FwDialog::OnCommand(wParam, lParam);
}

void CReader_LinkAppearancePage::OnListChanged(int id) {
  const LRESULT entry = SendDlgItemMessage(id, CB_GETCURSEL);
  switch (id) {
    case kThicknessList:
      if (entry >= 0) ApplyToSelection(kLinkPropertyWidth, static_cast<uint32_t>(entry));
      return;
    case kStyleList: {
      // By the shown text, as the list's entries are the translated names.
      const CKL_WideString text = lap::ListText(::GetDlgItem(m_hWnd, kStyleList));
      int32_t style = 0;
      for (int32_t i = 1; i < 3; ++i)
        if (text == Link_LoadString(app_, kLinkStringStyleSolid + i)) style = lap::kStyleOfEntry[i];
      ApplyToSelection(kLinkPropertyStyle, static_cast<uint32_t>(style));
      return;
    }
    default:
      ApplyToSelection(kLinkPropertyHighlight,
                       entry >= 1 && entry <= 3 ? static_cast<uint32_t>(entry) : 0);
      return;
  }
}

void CReader_LinkAppearancePage::ApplyToSelection(int32_t kind, uint32_t value) {
  auto* document = dynamic_cast<CReader_Document*>(app_ ? app_->GetActiveDocument() : nullptr);
  if (!document) return;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  const CKL_WideString caption =
      Link_FormatUndoCaption(app_, kLinkStringChangeProperty, kLinkStringName);
  if (undo) undo->BeginGroup(document, caption, 0);
  for (CReader_LinkAnnot* link : lap::SelectedLinks(document)) {
    const uint32_t old = Link_ReadProperty(link, kind);
    Link_WriteProperty(link, kind, value);
    link->ResetAppearance();
    CReader_Page* page = link->GetOwnerPage();
    if (page) page->InvalidateAnnot(nullptr, link);
    if (old == value || !page || !undo) continue;
    auto* item = new CReader_LinkPropertyUndoItem(page, link->GetAnnotDict(), kind);
    item->SetValues(kind, old, value);
    item->SetCaption(caption);
    undo->AddItem(document, item, 0);
  }
  if (undo) undo->EndGroup(document);
  document->SetChangeMark();
}

void CReader_LinkAppearancePage::OnColorClicked() {
  HWND button = ::GetDlgItem(m_hWnd, kColorButton);
  CReader_DialogService* dialogs = CReader_GlobalWnd::FromApp(app_);
  if (button && dialogs && app_ && app_->GetActiveDocument()) {
    RECT anchor{};
    ::GetWindowRect(button, &anchor);
    uint32_t chosen = color_;
    if (dialogs->PickColor(m_hWnd, anchor, color_, &chosen)) {
      color_ = chosen;
      has_color_ = true;
      ApplyToSelection(kLinkPropertyColor, chosen);
      ::InvalidateRect(button, nullptr, TRUE);
    }
  }
  if (button) ::SetFocus(button);
}

void CReader_LinkAppearancePage::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id != static_cast<int>(kColorButton) || !item) {
    FwDialog::OnDrawItem(id, item);
    return;
  }
  const COLORREF color = color_;
  const bool inactive = (item->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  CReader_AnnotHandlerMgr* manager = has_color_ ? nullptr : Reader_GetAnnotHandlerMgr(app_);
  // Picture 0 is bitmap 20025, picture 1 (inactive) 20024.
  HBITMAP empty = manager ? manager->GetBitmap(inactive ? 1 : 0) : nullptr;
  Link_DrawColorButton(*item, has_color_ ? &color : nullptr, empty, true);
}
