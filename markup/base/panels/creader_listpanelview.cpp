#include "markup/base/panels/creader_listpanelview.h"

#include "markup/base/panels/creader_listpanelbar.h"
#include "platform/framework/fw_controls.h"
#include "platform/win/win.h"

int32_t CReader_ListPanelColumn::Insert(int32_t index) {
  if (!list_ || !list_->m_hWnd) return -1;
  index_ = list_->InsertColumn(index, static_cast<const char16_t*>(title_), LVCFMT_LEFT, width_);
  return index_;
}

void CReader_ListPanelRow::SetCells(int index) {
  for (int cell = 0; cell < kListPanelCells; ++cell) {
    list_->SetItemText(index, cell, static_cast<const char16_t*>(cells_[cell]));
  }
}

void CReader_ListPanelRow::Append() {
  if (!list_ || !list_->m_hWnd) return;
  const int index =
      list_->InsertItem(list_->GetItemCount(), static_cast<const char16_t*>(cells_[0]));
  if (index < 0) return;
  SetCells(index);
  list_->SetItemData(index, reinterpret_cast<DWORD_PTR>(this));
}

void CReader_ListPanelRow::Redraw() {
  if (!list_ || !list_->m_hWnd) return;
  const int count = list_->GetItemCount();
  for (int i = 0; i < count; ++i) {
    if (list_->GetItemData(i) == reinterpret_cast<DWORD_PTR>(this)) {
      SetCells(i);
      return;
    }
  }
}

CReader_ListPanelView::CReader_ListPanelView(CReader_App* app, CPDF_Document* document)
    : app_(app), document_(document), bar_(std::make_unique<CReader_ListPanelBar>(this, app)) {}

CReader_ListPanelView::~CReader_ListPanelView() {
  buttons_.clear();
  if (bar_->m_hWnd) bar_->DestroyWindow();
  for (auto& row : rows_) {
    if (callbacks_) callbacks_->RowRemoved(row.get());
    row.reset();
  }
  rows_.clear();
  columns_.clear();
}

HWND CReader_ListPanelView::GetWindow() { return bar_->m_hWnd; }

int32_t CReader_ListPanelView::Refresh() {
  EnsureInside();
  if (loader_) loader_->Load(this);
  return 0;
}

void CReader_ListPanelView::EnsureInside() {
  if (!inside_builder_) return;
  // Taken first: what the builder calls must not build again.
  const std::function<void(CReader_ListPanelView*)> build = std::move(inside_builder_);
  inside_builder_ = nullptr;
  build(this);
}

int32_t CReader_ListPanelView::Create(HWND parent) {
  parent_ = parent;
  if (!document_ || (bar_->m_hWnd && ::IsWindow(bar_->m_hWnd))) return 0;
  RECT rect{};
  if (!bar_->CreateEx(0, nullptr, u"ShowHideAnnotManager", kListPanelBarStyle, rect, parent,
                      kListPanelBarId)) {
    return 0;
  }
  bar_->ShowWindow(SW_SHOW);
  ::UpdateWindow(bar_->m_hWnd);
  return 1;
}

void CReader_ListPanelView::SetToolStripRect(int32_t left, int32_t top, int32_t right,
                                             int32_t bottom) {
  strip_rect_ = RECT{left, top, right, bottom};
  if (bar_->m_hWnd) bar_->Layout();
}

CReader_ListPanelButton* CReader_ListPanelView::AddButton(UINT control_id) {
  CReader_ListPanelToolStrip* strip = bar_->ToolStrip();
  if (!strip || !strip->m_hWnd) return nullptr;
  auto button = std::make_unique<CReader_ListPanelButton>(app_);
  RECT rect{};
  if (!button->Create(u"", kListPanelButtonStyle, rect, strip, control_id)) return nullptr;
  // The strip's own colour behind the image.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  button->SetNormalBackground(face, 0);
  button->SetHoverBackground(face, 0);
  buttons_.push_back(std::move(button));
  return buttons_.back().get();
}

void CReader_ListPanelView::EnableButton(UINT control_id, int32_t enable) {
  for (auto& button : buttons_) {
    if (button->m_hWnd && static_cast<UINT>(button->GetDlgCtrlID()) == control_id) {
      button->EnableWindow(enable ? TRUE : FALSE);
      return;
    }
  }
}

CReader_ListPanelButton* CReader_ListPanelView::GetButton(int32_t index) const {
  if (index < 0 || index >= GetButtonCount()) return nullptr;
  return buttons_[static_cast<size_t>(index)].get();
}

void CReader_ListPanelView::RemoveButton(int32_t index) {
  if (index < 0 || index >= GetButtonCount()) return;
  buttons_.erase(buttons_.begin() + index);
}

CReader_ListPanelColumn* CReader_ListPanelView::AddColumn() {
  columns_.push_back(std::make_unique<CReader_ListPanelColumn>(&bar_->List()));
  return columns_.back().get();
}

void CReader_ListPanelView::SetColumnTitle(int32_t column, const CKL_WideString& text) {
  if (!bar_->List().m_hWnd) return;
  LVCOLUMNW info{};
  info.mask = LVCF_TEXT;
  info.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(text));
  bar_->List().SetColumn(column, &info);
}

void CReader_ListPanelView::SetCallbacks(CReader_ListPanelCallbacks* callbacks) {
  callbacks_ = callbacks;
  bar_->SetCallbacks(callbacks);
  bar_->SetCallbacksEnabled(1);
}

void CReader_ListPanelView::SetCallbacksEnabled(int32_t enabled) {
  bar_->SetCallbacksEnabled(enabled);
}

CReader_ListPanelRow* CReader_ListPanelView::NewRow() {
  rows_.push_back(std::make_unique<CReader_ListPanelRow>(&bar_->List()));
  return rows_.back().get();
}

CReader_ListPanelRow* CReader_ListPanelView::GetSelectedRow() {
  FwListCtrl& list = bar_->List();
  if (!list.m_hWnd) return nullptr;
  const int item = list.GetNextItem(-1, LVNI_SELECTED);
  if (item < 0) return nullptr;
  auto* row = reinterpret_cast<CReader_ListPanelRow*>(list.GetItemData(item));
  bar_->SetRememberedRow(row);
  return row;
}

CReader_ListPanelRow* CReader_ListPanelView::GetRow(int32_t index) const {
  if (index < 0 || index >= GetRowCount()) return nullptr;
  return rows_[static_cast<size_t>(index)].get();
}

void CReader_ListPanelView::DeleteRow(int32_t index) {
  if (index < 0 || index >= GetRowCount()) return;
  CReader_ListPanelRow* row = rows_[static_cast<size_t>(index)].get();
  if (callbacks_) callbacks_->RowRemoved(row);
  FwListCtrl& list = bar_->List();
  if (list.m_hWnd) {
    const int count = list.GetItemCount();
    for (int i = 0; i < count; ++i) {
      if (list.GetItemData(i) == reinterpret_cast<DWORD_PTR>(row)) {
        bar_->DeleteListItem(i);
        break;
      }
    }
  }
  if (bar_->GetRememberedRow() == row) bar_->SetRememberedRow(nullptr);
  rows_.erase(rows_.begin() + index);
}
