#include "annot/undo/creader_undostack.h"

#include "annot/undo/creader_undoitem.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"

// A group's members each mark the document changed: the titles show the
// change after the first and are brought up to date once at the end.
void CReader_UndoGroup::Undo() {
  const CReader_Document::BatchedTitleRefresh titles;
  for (auto it = members_.rbegin(); it != members_.rend(); ++it) (*it)->Undo();
}

void CReader_UndoGroup::Redo() {
  const CReader_Document::BatchedTitleRefresh titles;
  for (CReader_UndoItem* member : members_) member->Redo();
}

void CReader_UndoGroup::Add(CReader_UndoItem* item) {
  if (!item) return;
  members_.push_back(item);
  if (caption_.IsEmpty()) caption_ = item->GetCaption();
}

CReader_UndoGroup::~CReader_UndoGroup() {
  for (CReader_UndoItem* member : members_) member->Release();
}

CReader_UndoStack::~CReader_UndoStack() { Clear(); }

void CReader_UndoStack::Push(CReader_UndoItem* item) {
  if (!item) return;
  if (position_ < GetCount()) DropAbove();
  if (GetCount() >= capacity_ && GetCount() > 0) DropOldest();
  items_.push_back(item);
  position_ = GetCount();
}

void CReader_UndoStack::Undo() {
  replaying_ = true;
  if (position_ > 0) {
    items_[position_ - 1]->Undo();
    --position_;
  }
  replaying_ = false;
}

void CReader_UndoStack::Redo() {
  replaying_ = true;
  if (position_ < GetCount()) {
    items_[position_]->Redo();
    ++position_;
  }
  replaying_ = false;
}

void CReader_UndoStack::Clear() {
  // Detach first: an item's Release must not find itself still listed.
  std::vector<CReader_UndoItem*> items;
  items.swap(items_);
  position_ = 0;
  for (CReader_UndoItem* item : items) item->Release();
}

CReader_UndoItem* CReader_UndoStack::GetItem(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items_[index];
}

void CReader_UndoStack::DropAbove() {
  while (GetCount() > position_) {
    CReader_UndoItem* item = items_.back();
    items_.pop_back();
    item->Release();
  }
}

void CReader_UndoStack::DropOldest() {
  CReader_UndoItem* item = items_.front();
  items_.erase(items_.begin());
  if (position_ > 0) --position_;
  item->Release();
}

void Reader_MarkPageChanged(CReader_Page* page) {
  if (CReader_Document* document = page ? page->GetDocument() : nullptr) document->SetChangeMark();
}
