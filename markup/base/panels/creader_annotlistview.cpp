#include "markup/base/panels/creader_annotlistview.h"

#include "markup/base/panels/creader_annotlistbutton.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "markup/base/panels/creader_annotlistwnd.h"
#include "platform/win/win.h"

CReader_AnnotListView::CReader_AnnotListView(CReader_App* app, CPDF_Document* document)
    : app_(app), document_(document) {}

CReader_AnnotListView::~CReader_AnnotListView() {
  closing_ = true;
  deferred_.clear();
  buttons_.clear();
  if (container_ && container_->m_hWnd) container_->DestroyWindow();
  container_.reset();
  selected_ = nullptr;
  groups_.clear();
}

HWND CReader_AnnotListView::GetWindow() { return container_ ? container_->m_hWnd : nullptr; }

int32_t CReader_AnnotListView::Refresh() {
  if (loader_) loader_->Build();
  return 0;
}

int32_t CReader_AnnotListView::Create(HWND parent) {
  parent_ = parent;
  if (!document_ || (container_ && container_->m_hWnd && ::IsWindow(container_->m_hWnd))) return 0;
  container_ = std::make_unique<CReader_AnnotListContainer>(this, app_);
  RECT rect{};
  if (!container_->CreateEx(0, nullptr, u"ShowHideAnnotManager", kAnnotListContainerStyle, rect,
                            parent, kAnnotListContainerId)) {
    container_.reset();
    return 0;
  }
  container_->ShowWindow(SW_SHOW);
  ::UpdateWindow(container_->m_hWnd);
  return 1;
}

void CReader_AnnotListView::SetToolStripRect(int32_t left, int32_t top, int32_t right,
                                             int32_t bottom) {
  strip_rect_ = RECT{left, top, right, bottom};
  if (container_ && container_->m_hWnd) container_->Place();
}

CReader_AnnotListButton* CReader_AnnotListView::AddButton(UINT command_id) {
  CReader_AnnotListToolStrip* strip = container_ ? container_->GetToolStrip() : nullptr;
  if (!strip || !strip->m_hWnd) return nullptr;
  auto button = std::make_unique<CReader_AnnotListButton>(app_);
  RECT rect{};
  if (!button->Create(u"", kAnnotListButtonStyle, rect, strip, command_id)) return nullptr;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  button->SetNormalBackground(face, 0);
  button->SetHoverBackground(face, 0);
  buttons_.push_back(std::move(button));
  return buttons_.back().get();
}

CReader_AnnotListButton* CReader_AnnotListView::GetButton(UINT command_id) const {
  for (const auto& button : buttons_) {
    if (button->m_hWnd && static_cast<UINT>(button->GetDlgCtrlID()) == command_id)
      return button.get();
  }
  return nullptr;
}

CReader_AnnotListButton* CReader_AnnotListView::GetButtonAt(int32_t index) const {
  if (index < 0 || index >= GetButtonCount()) return nullptr;
  return buttons_[static_cast<size_t>(index)].get();
}

void CReader_AnnotListView::RemoveButtonAt(int32_t index) {
  if (index < 0 || index >= GetButtonCount()) return;
  buttons_.erase(buttons_.begin() + index);
}

void CReader_AnnotListView::EnableButton(UINT command_id, int32_t enable) {
  CReader_AnnotListButton* button = GetButton(command_id);
  if (button) button->EnableWindow(enable ? TRUE : FALSE);
}

CReader_AnnotListNode* CReader_AnnotListView::AppendGroup() {
  return InsertGroupAt(GetGroupCount());
}

CReader_AnnotListNode* CReader_AnnotListView::InsertGroupAt(int32_t index) {
  if (index < 0) index = 0;
  if (index > GetGroupCount()) index = GetGroupCount();
  auto group = std::make_unique<CReader_AnnotListNode>(nullptr);
  group->is_group = 1;
  auto it = groups_.insert(groups_.begin() + index, std::move(group));
  return it->get();
}

int32_t CReader_AnnotListView::IndexOfGroup(const CReader_AnnotListNode* group) const {
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].get() == group) return static_cast<int32_t>(i);
  }
  return -1;
}

void CReader_AnnotListView::RemoveGroupAt(int32_t index) { DetachGroupAt(index).reset(); }

std::unique_ptr<CReader_AnnotListNode> CReader_AnnotListView::DetachGroupAt(int32_t index) {
  if (index < 0 || index >= GetGroupCount()) return nullptr;
  std::unique_ptr<CReader_AnnotListNode> group = std::move(groups_[index]);
  groups_.erase(groups_.begin() + index);
  if (selected_ && group->Contains(selected_)) selected_ = nullptr;
  return group;
}

std::vector<std::unique_ptr<CReader_AnnotListNode>> CReader_AnnotListView::DetachGroups() {
  std::vector<std::unique_ptr<CReader_AnnotListNode>> groups = std::move(groups_);
  groups_.clear();
  for (const auto& group : groups) {
    if (selected_ && group->Contains(selected_)) selected_ = nullptr;
  }
  return groups;
}

void CReader_AnnotListView::Relayout() {
  CReader_AnnotListWnd* list = GetListWnd();
  if (!list || !list->m_hWnd || closing_) return;
  // A layout already walking the tree finishes first; this one follows.
  if (IsWalking()) {
    Defer([this] { Relayout(); });
    return;
  }
  list->Layout();
}

bool CReader_AnnotListView::AllItemsHidden() const {
  for (const auto& group : groups_) {
    for (int32_t i = 0; i < group->GetChildCount(); ++i) {
      if (group->GetChild(i)->visible) return false;
    }
  }
  return true;
}

bool CReader_AnnotListView::AllItemsVisible() const {
  for (const auto& group : groups_) {
    for (int32_t i = 0; i < group->GetChildCount(); ++i) {
      if (!group->GetChild(i)->visible) return false;
    }
  }
  return true;
}

void CReader_AnnotListView::EnsureSelectionVisible() {
  if (loader_) loader_->EnsureSelectionVisible();
}

int32_t CReader_AnnotListView::GetListHeight() const {
  CReader_AnnotListWnd* list = GetListWnd();
  return list ? list->GetClientHeight() : 0;
}

CReader_AnnotListWnd* CReader_AnnotListView::GetListWnd() const {
  return container_ ? container_->GetList() : nullptr;
}

void CReader_AnnotListView::EndWalk() {
  if (walking_ > 0) --walking_;
  if (walking_ > 0 || closing_) return;
  // Changes that arrived during the walk, in their order; each may queue
  // more only if it starts a walk of its own.
  if (draining_) return;
  draining_ = true;
  while (!deferred_.empty() && walking_ == 0 && !closing_) {
    std::vector<std::function<void()>> pending = std::move(deferred_);
    deferred_.clear();
    for (auto& change : pending) {
      if (closing_) break;
      if (walking_ > 0) {
        deferred_.push_back(std::move(change));
        continue;
      }
      change();
    }
  }
  draining_ = false;
}
