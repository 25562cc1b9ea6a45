// The undo steps of the outline edits: an added, deleted, moved or renamed
// bookmark. A step reaches its bookmark window through the panel (only
// while the panel still has the window's panel view) and its tree item
// through the bound dictionary (a move opens the closed ancestors a refill
// left unread to find it); when either is gone, Undo and Redo do nothing.
#ifndef TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKUNDO_H_
#define TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKUNDO_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_widestring.h"

class CBMTreeView;
class CPDF_Dictionary;
class CReader_BookmarkPanel;
class CReader_BookmarkPanelView;

class CReader_BookmarkUndoItem : public CReader_UndoItem {
 public:
  enum Kind : int32_t { kAdded = 0, kDeleted = 1, kMoved = 2, kTitleChanged = 3 };

  CReader_BookmarkUndoItem(CReader_BookmarkPanel* panel, CReader_BookmarkPanelView* view, Kind kind,
                           const CKL_WideString& caption, CPDF_Dictionary* item,
                           CPDF_Dictionary* parent, CPDF_Dictionary* previous,
                           CPDF_Dictionary* next);
  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

  void SetExpanded(std::vector<CPDF_Dictionary*> expanded) { expanded_ = std::move(expanded); }
  // The parent's Count before a delete took its only child, which took
  // the Count away with it and so whether the parent was open.
  void SetOnlyChildParentCount(int32_t count) { only_child_parent_count_ = count; }
  // The same for a move that took its old parent's only child: the
  // parent's Count before the move (none when it had none), put back when
  // the undo moves the child home.
  void SetMovedOnlyChild(std::optional<int32_t> parent_count) {
    moved_only_child_ = true;
    only_child_parent_count_ = parent_count;
  }
  void SetTitles(const CKL_WideString& new_title, const CKL_WideString& old_title) {
    newTitle_ = new_title;
    oldTitle_ = old_title;
  }

 private:
  // The window, or null when its view is gone.
  CBMTreeView* Window() const;
  void Apply(bool undo);

  std::vector<CPDF_Dictionary*> expanded_;
  std::optional<int32_t> only_child_parent_count_;
  bool moved_only_child_ = false;
  CReader_BookmarkPanel* panel_;
  CReader_BookmarkPanelView* view_;
  CPDF_Dictionary* item_;
  CPDF_Dictionary* parent_;
  CPDF_Dictionary* previous_;
  CPDF_Dictionary* next_;
  Kind kind_;
  CKL_WideString caption_;
  CKL_WideString newTitle_;
  CKL_WideString oldTitle_;
};

#endif  // TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKUNDO_H_
