#include "xfa/foundation/graphics/ckl_visualtreeiterator.h"

#include "xfa/foundation/graphics/ikl_visualset.h"

CKL_VisualTreeIterator::CKL_VisualTreeIterator() : stack_(100, sizeof(Entry)) {}

bool CKL_VisualTreeIterator::Start(IKL_VisualSet* canvas) {
  stack_.RemoveAll(true);
  if (!canvas) return false;
  auto* entry = static_cast<Entry*>(stack_.Push());
  if (!entry) return false;
  *entry = {canvas, nullptr, canvas->GetFirstPosition(nullptr)};
  return entry->position != nullptr;
}

bool CKL_VisualTreeIterator::SetFilter(KL_INT32 kinds) {
  if (stack_.GetSize() == 0) return false;
  stack_.RemoveFrom(1);
  requested_filter_ = kinds;
  filter_ = kinds & ~KL_VISUAL_MIXED;
  if (kinds & KL_VISUAL_MIXED) filter_ |= 0x0000FF00;
  auto* root = static_cast<Entry*>(stack_.GetAt(0));
  root->position = root->set->GetFirstPosition(nullptr);
  return true;
}

void* CKL_VisualTreeIterator::GetNext(IKL_VisualSet*& set, void*& parent, IKL_VisualSet*& canvas) {
  set = nullptr;
  parent = nullptr;
  canvas = nullptr;
  while (stack_.GetSize() > 0) {
    auto* top = static_cast<Entry*>(stack_.GetTop());
    if (!top->position) {
      if (stack_.GetSize() == 1) return nullptr;  // the root stays for a restart
      stack_.Pop();
      continue;
    }
    IKL_VisualSet* child_set = nullptr;
    void* piece = top->set->GetNextPiece(top->parent, top->position, child_set);
    // A set that gives no piece has none left, whatever its position says.
    if (!piece) {
      top->position = nullptr;
      continue;
    }
    if (!child_set) continue;
    KL_INT32 kind = child_set->GetType();
    if (kind == KL_VISUAL_CANVAS) {
      Entry child{child_set, piece, child_set->GetFirstPosition(piece)};
      auto* pushed = static_cast<Entry*>(stack_.Push());
      if (!pushed) return nullptr;
      *pushed = child;
      continue;
    }
    if (kind == KL_VISUAL_MIXED) kind = child_set->GetPieceType(piece);
    if (kind & filter_) {
      set = child_set;
      parent = top->parent;
      canvas = top->set;
      return piece;
    }
  }
  return nullptr;
}
