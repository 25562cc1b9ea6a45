#include "tools/panels/bookmarks/creader_bookmarkundo.h"

#include <utility>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"

CReader_BookmarkUndoItem::CReader_BookmarkUndoItem(CReader_BookmarkPanel* panel,
                                                   CReader_BookmarkPanelView* view, Kind kind,
                                                   const CKL_WideString& caption,
                                                   CPDF_Dictionary* item, CPDF_Dictionary* parent,
                                                   CPDF_Dictionary* previous, CPDF_Dictionary* next)
    : panel_(panel),
      view_(view),
      item_(item),
      parent_(parent),
      previous_(previous),
      next_(next),
      kind_(kind),
      caption_(caption) {}

CBMTreeView* CReader_BookmarkUndoItem::Window() const {
  return panel_ && panel_->HasPanelView(view_) ? view_->GetView() : nullptr;
}

void CReader_BookmarkUndoItem::Undo() { Apply(true); }

void CReader_BookmarkUndoItem::Redo() { Apply(false); }

void CReader_BookmarkUndoItem::Apply(bool undo) {
  CBMTreeView* window = Window();
  CReader_BookmarkTreeCtrl* tree = window ? window->GetTree() : nullptr;
  if (!tree || !item_) return;
  const bool unlink = (kind_ == kAdded) == undo;
  switch (kind_) {
    case kAdded:
    case kDeleted:
      if (unlink) {
        HTREEITEM item = window->RowOf(item_);
        if (!item) return;
        window->DeleteItem(item, this);
      } else {
        if (tree->HasItemForDict(item_)) return;
        window->LinkItem(item_, parent_, previous_, next_);
        // Linked back as the only child, the parent gets its own Count
        // again: the adding rule can only guess it closed.
        if (kind_ == kDeleted && only_child_parent_count_ && parent_ && !previous_ && !next_)
          parent_->PutInteger("Count", *only_child_parent_count_);
        window->ExpandDicts(expanded_);
      }
      break;
    case kMoved: {
      // The window finds the item's row, opening its ancestors when a
      // refill left them unread.
      CPDF_Dictionary* now_parent = item_->GetDict("Parent");
      CPDF_Dictionary* now_previous = item_->GetDict("Prev");
      if (!window->MoveDictTo(item_, parent_, previous_)) return;
      // Back as the only child, the old parent is as open or closed as it
      // was: the move's rule for an empty parent counts it open.
      if (undo && moved_only_child_ && parent_) {
        if (only_child_parent_count_)
          parent_->PutInteger("Count", *only_child_parent_count_);
        else
          parent_->Remove("Count");
      }
      parent_ = now_parent;
      previous_ = now_previous;
      break;
    }
    case kTitleChanged: {
      HTREEITEM item = window->RowOf(item_);
      if (!item) return;
      window->RenameItem(item, undo ? oldTitle_ : newTitle_, this);
      break;
    }
  }
  CReader_App* app = panel_->GetApp();
  if (IReader_Document* current = app ? app->GetActiveDocument() : nullptr)
    current->SetChangeMark();
}
