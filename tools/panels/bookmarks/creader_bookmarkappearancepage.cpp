#include "tools/panels/bookmarks/creader_bookmarkappearancepage.h"

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/creader_colorpickerpopup.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"
#include "tools/panels/bookmarks/reader_outlineedit.h"

// --- The source -------------------------------------------------------------------------

IReader_Document* CReader_BookmarkPropertySource::GetDocument() {
  return app_ ? app_->GetActiveDocument() : nullptr;
}

void* CReader_BookmarkPropertySource::GetSelected(int32_t) {
  return panel_ ? reinterpret_cast<void*>(panel_->GetCurrentObject()) : nullptr;
}

void CReader_BookmarkPropertySource::GetKinds(std::vector<CKL_WideString>* kinds) {
  if (kinds && GetDocument()) kinds->push_back(CKL_WideString(u"bookmark"));
}

int32_t CReader_BookmarkPropertySource::CanEditKind(const CKL_WideString&) {
  IReader_Document* document = GetDocument();
  return document && document->CheckPermission(1024 | 8) != 0 ? 1 : 0;
}

CKL_WideString CReader_BookmarkPropertySource::GetTitle(const CKL_WideString&) {
  return Reader_BookmarkString(app_, kBmTextPropertiesTitle);
}

// --- The style and colour undo step -------------------------------------------------------

void CReader_BookmarkStyleUndoItem::Swap() {
  CBMTreeView* window = panel_ && panel_->HasPanelView(view_) ? view_->GetView() : nullptr;
  CReader_BookmarkTreeCtrl* tree = window ? window->GetTree() : nullptr;
  HTREEITEM item = tree ? tree->FindItemByDict(dict_) : nullptr;
  if (!item) return;
  if (kind_ == kStyle) {
    dict_->PutInteger("F", static_cast<int32_t>(other_));
    tree->SetItemBold(item, (other_ & CPDF_Bookmark::kBold) != 0);
    tree->SetItemItalic(item, (other_ & CPDF_Bookmark::kItalic) != 0);
  } else {
    Reader_PutOutlineColor(dict_, other_);
    tree->SetItemColor(item, static_cast<int32_t>(other_));
  }
  panel_->OnCommand(window->GetDocument(), kBmCmdPropertiesChanged,
                    reinterpret_cast<intptr_t>(dict_));
  std::swap(now_, other_);
  if (CReader_BookmarkAppearancePage* page = panel_->GetAppearancePage()) {
    page->SetSource(panel_, window->GetDocument());
    page->Update();
  }
  CReader_App* app = panel_->GetApp();
  if (IReader_Document* current = app ? app->GetActiveDocument() : nullptr)
    current->SetChangeMark();
}

// --- The page ---------------------------------------------------------------------------

CReader_BookmarkAppearancePage::CReader_BookmarkAppearancePage(CReader_BookmarkPanel* panel,
                                                               CReader_App* app)
    : panel_(panel), app_(app) {}

CReader_BookmarkAppearancePage::~CReader_BookmarkAppearancePage() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

CKL_WideString CReader_BookmarkAppearancePage::GetTitle() {
  return Reader_BookmarkString(app_, kBmTextAppearance);
}

int32_t CReader_BookmarkAppearancePage::AppliesTo(int32_t kind, CReader_PropertySource* source) {
  if (kind != kBookmarkPropertyKind) return 0;
  std::vector<CKL_WideString> names;
  if (source) source->GetKinds(&names);
  for (const CKL_WideString& name : names)
    if (!(name == CKL_WideString(u"bookmark"))) return 0;
  return 1;
}

int32_t CReader_BookmarkAppearancePage::ShowsBookmarkProperties() {
  return box_ && box_->GetCurrentKind() == kBookmarkPropertyKind ? 1 : 0;
}

void CReader_BookmarkAppearancePage::SetSource(CReader_BookmarkPanel* panel,
                                               CPDF_Document* document) {
  panel_ = panel;
  document_ = document;
  auto* dict = panel ? reinterpret_cast<CPDF_Dictionary*>(panel->GetCurrentObject()) : nullptr;
  if (!dict) return;
  CPDF_Bookmark bookmark(dict);
  style_ = bookmark.GetFontStyle() & 3;
  color_ = bookmark.GetColorRef();
}

void CReader_BookmarkAppearancePage::Update() {
  if (!m_hWnd || !::IsWindow(m_hWnd) || !app_ || !app_->GetActiveDocument()) return;
  showSwatch_ = ShowsBookmarkProperties();
  FillStyles();
}

int32_t CReader_BookmarkAppearancePage::CreateWindow(HWND parent) {
  if (m_hWnd && ::IsWindow(m_hWnd)) return 1;
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(Reader_BookmarkResData());
  if (!pack) return 0;
  BOOL made = FALSE;
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(kBmAppearanceDialog), RT_DIALOG);
  {
    const CReader_LoadedResource loaded(pack, found);
    if (const void* bytes = loaded.GetData())
      made = CreateIndirect(static_cast<LPCDLGTEMPLATEW>(bytes), FwWnd::FromHandle(parent));
  }
  if (made && app_) app_->TranslateWindow(pack, m_hWnd, kBmAppearanceDialog);
  pack->Release();
  return made ? 1 : 0;
}

BOOL CReader_BookmarkAppearancePage::OnInitDialog() {
  FwDialog::OnInitDialog();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  FillStyles();
  return TRUE;
}

void CReader_BookmarkAppearancePage::FillStyles() {
  HWND list = ::GetDlgItem(m_hWnd, kBmStyleList);
  if (!list || !panel_) return;
  filling_ = true;
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (uint32_t id = kBmTextPlain; id < kBmTextPlain + 4; ++id) {
    const CKL_WideString text = Reader_BookmarkString(app_, id);
    ::SendMessageW(list, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  }
  ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(style_), 0);
  filling_ = false;
  if (HWND button = ::GetDlgItem(m_hWnd, kBmColorButton)) ::InvalidateRect(button, nullptr, TRUE);
}

void CReader_BookmarkAppearancePage::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id != kBmColorButton || !item) {
    FwDialog::OnDrawItem(id, item);
    return;
  }
  RECT rect = item->rcItem;
  const bool inactive = (item->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  const bool pushed = (item->itemState & ODS_SELECTED) != 0;
  UINT state = DFCS_BUTTONPUSH;
  if (inactive)
    state |= DFCS_INACTIVE;
  else if (pushed)
    state |= DFCS_PUSHED;
  ::DrawFrameControl(item->hDC, &rect, DFC_BUTTON, state);
  if (showSwatch_ != 1) return;
  const int cx = ::GetSystemMetrics(SM_CXEDGE);
  const int cy = ::GetSystemMetrics(SM_CYEDGE);
  RECT swatch{cx, cy, cx + 19, cy + 19};
  if (pushed || inactive) {
    ++swatch.left;
    ++swatch.top;
  }
  HBRUSH brush = ::CreateSolidBrush(color_);
  ::FillRect(item->hDC, &swatch, brush);
  ::DeleteObject(brush);
}

BOOL CReader_BookmarkAppearancePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kBmStyleList && HIWORD(wParam) == CBN_SELCHANGE) {
    if (!filling_) OnStyleChanged();
    return TRUE;
  }
  if (id == kBmColorButton && HIWORD(wParam) == BN_CLICKED) {
    OnColorClicked();
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CReader_BookmarkAppearancePage::OnStyleChanged() {
  auto* dict = panel_ ? reinterpret_cast<CPDF_Dictionary*>(panel_->GetCurrentObject()) : nullptr;
  auto* view = dict && document_
                   ? static_cast<CReader_BookmarkPanelView*>(panel_->LookupPanelView(document_))
                   : nullptr;
  CReader_BookmarkTreeCtrl* tree = view ? view->GetTree() : nullptr;
  if (!tree) return;
  const int32_t index =
      static_cast<int32_t>(::SendMessageW(::GetDlgItem(m_hWnd, kBmStyleList), CB_GETCURSEL, 0, 0));
  if (index < 0 || index > 3) return;
  const int32_t before = CPDF_Bookmark(dict).GetFontStyle();
  dict->PutInteger("F", index);
  HTREEITEM caret = tree->GetSelectedItem();
  tree->SetItemBold(caret, (index & CPDF_Bookmark::kBold) != 0);
  tree->SetItemItalic(caret, (index & CPDF_Bookmark::kItalic) != 0);
  style_ = index;
  CReader_UndoManager* undo = app_ ? Reader_GetUndoManager(app_) : nullptr;
  IReader_Document* current = app_ ? app_->GetActiveDocument() : nullptr;
  if (undo && current)
    undo->AddItem(
        current,
        new CReader_BookmarkStyleUndoItem(
            panel_, view, dict, CReader_BookmarkStyleUndoItem::kStyle, static_cast<uint32_t>(index),
            static_cast<uint32_t>(before), Reader_BookmarkString(app_, kBmTextUndoStyle)),
        0);
  panel_->MarkDocumentModified(document_, 1);
  panel_->OnCommand(document_, kBmCmdPropertiesChanged, reinterpret_cast<intptr_t>(dict));
}

void CReader_BookmarkAppearancePage::OnColorClicked() {
  auto* dict = panel_ ? reinterpret_cast<CPDF_Dictionary*>(panel_->GetCurrentObject()) : nullptr;
  auto* view = dict && document_
                   ? static_cast<CReader_BookmarkPanelView*>(panel_->LookupPanelView(document_))
                   : nullptr;
  CReader_BookmarkTreeCtrl* tree = view ? view->GetTree() : nullptr;
  HWND button = ::GetDlgItem(m_hWnd, kBmColorButton);
  if (!tree || !button) return;
  RECT anchor{};
  ::GetWindowRect(button, &anchor);
  CReader_ColorPickerPopup popup(app_, anchor, this, 1, Reader_BookmarkResData(),
                                 kBmColorPickerDialog, kBmTextNoColor, kBmTextOtherColor);
  popup.SetColor(color_);
  if (popup.DoModal() != IDOK) return;
  const uint32_t before = CPDF_Bookmark(dict).GetColorRef();
  color_ = popup.GetColor();
  ::InvalidateRect(button, nullptr, TRUE);
  Reader_PutOutlineColor(dict, color_);
  tree->SetItemColor(tree->GetSelectedItem(), static_cast<int32_t>(color_));
  CReader_UndoManager* undo = app_ ? Reader_GetUndoManager(app_) : nullptr;
  IReader_Document* current = app_ ? app_->GetActiveDocument() : nullptr;
  if (undo && current)
    undo->AddItem(current,
                  new CReader_BookmarkStyleUndoItem(
                      panel_, view, dict, CReader_BookmarkStyleUndoItem::kColor, color_, before,
                      Reader_BookmarkString(app_, kBmTextUndoColor)),
                  0);
  panel_->MarkDocumentModified(document_, 1);
  panel_->OnCommand(document_, kBmCmdPropertiesChanged, reinterpret_cast<intptr_t>(dict));
}

BOOL CReader_BookmarkAppearancePage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    return FALSE;
  return FwDialog::PreTranslateMessage(msg);
}
