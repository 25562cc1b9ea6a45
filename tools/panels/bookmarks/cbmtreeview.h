// The bookmark window of one document and pane page: hosts the outline
// tree, fills it from the outline (closed items load their children when
// expanded), goes to bookmarks and carries out the bookmark commands, whose
// writes go straight into the document's outline dictionaries, each pushed
// as one undo step.
#ifndef TOOLS_PANELS_BOOKMARKS_CBMTREEVIEW_H_
#define TOOLS_PANELS_BOOKMARKS_CBMTREEVIEW_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_wnd.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_OutlineWalker;
class CReader_App;
class CReader_BookmarkLink;
class CReader_BookmarkPanel;
class CReader_BookmarkPanelView;
class CReader_BookmarkTreeCtrl;
class CReader_BookmarkUndoItem;
class IReader_Document;

inline constexpr UINT kBookmarkWindowId = 19500;
inline constexpr UINT kBookmarkTreeId = 19501;

// The bookmark commands.
enum : int32_t {
  kBmCmdCut = 19650,
  kBmCmdPasteAfter = 19651,
  kBmCmdPasteUnder = 19652,
  kBmCmdSetDestination = 19653,
  kBmCmdProperties = 19654,
  kBmCmdPropertiesChanged = 19655,
  kBmCmdRename = 19656,
  kBmCmdRenameFinished = 19657,
  kBmCmdGoTo = 19658,
  kBmCmdDelete = 19659,
  kBmCmdUseAsDefault = 19660,
  kBmCmdAdd = 19662,
  kBmCmdShowCurrent = 19663,
};

class CBMTreeView : public FwWnd {
 public:
  explicit CBMTreeView(CReader_BookmarkPanelView* owner);
  ~CBMTreeView() override;

  // Makes the window (hidden, 0, 0, 300, 400, id 19500) in parent.
  BOOL CreateIn(HWND parent);

  CReader_BookmarkTreeCtrl* GetTree() const { return tree_.get(); }
  CReader_BookmarkPanelView* GetOwner() const { return owner_; }
  CReader_BookmarkPanel* GetPanel() const;
  CPDF_Document* GetDocument() const;
  CReader_App* GetApp() const;
  // The application-model document of the core document, or null.
  IReader_Document* GetReaderDocument() const;
  CPDF_OutlineWalker* GetWalker() const { return walker_; }
  CReader_BookmarkLink* GetLink() const { return link_; }

  // Gives the tree its image list, still empty: see FillImages.
  void LoadImages();
  // Puts the pictures into the list made by LoadImages, once; the tree
  // calls it before it first draws itself.
  void FillImages();
  // 0 the full fill, 1 the incremental one; 0 without a document.
  int32_t Reload(int32_t incremental);
  void OnOutlineChanged(CPDF_Dictionary* dict);
  void RefreshItem(HTREEITEM item);
  // Loads the children of an item that has the children flag but none.
  void LoadChildren(HTREEITEM item);

  void GoToBookmark(HTREEITEM item);
  void GoToSelected();
  void StartRename();
  void UseAppearanceAsDefault();
  void ShowProperties();
  // The property source and the Appearance page follow the selection.
  void OnSelectionChanged();
  int32_t OnBookmarkCommand(int32_t command_id, intptr_t argument);

  // The outline writes; 1 when they did their work.
  CPDF_Dictionary* AddBookmark();
  int32_t DeleteItem(HTREEITEM item, CReader_BookmarkUndoItem* undo);
  int32_t LinkItem(CPDF_Dictionary* item, CPDF_Dictionary* parent, CPDF_Dictionary* previous,
                   CPDF_Dictionary* next);
  // Moves the item's dictionary (the tree is the caller's); 0 when the
  // outline refuses the move.
  int32_t MoveItem(HTREEITEM item, HTREEITEM new_parent, HTREEITEM previous);
  int32_t Paste(int32_t under);
  int32_t CutItem();
  int32_t RenameItem(HTREEITEM item, const CKL_WideString& title, CReader_BookmarkUndoItem* undo);
  int32_t SetDestination();
  // Moves an item's tree branch and dictionary to after `previous` under
  // `parent` (both dictionaries, null for the root or first place); the
  // undo and redo of a move.
  int32_t MoveDictTo(CPDF_Dictionary* item, CPDF_Dictionary* parent, CPDF_Dictionary* previous);
  // The tree item of a parent dictionary: TVI_ROOT for the root.
  HTREEITEM ItemOfParent(CPDF_Dictionary* parent) const;
  // The tree item of an item dictionary, its closed ancestors opened when a
  // refill since an edit left their children unread; null when the tree
  // does not show the item.
  HTREEITEM RowOf(CPDF_Dictionary* dict);
  // Expands the items of these dictionaries.
  void ExpandDicts(const std::vector<CPDF_Dictionary*>& dicts);
  // After every edit: the document is modified, the ordered list and the
  // link follow.
  void NoteEdit(CPDF_Dictionary* dict, CPDF_Dictionary* other, int32_t mode);
  // After a drop moved a bookmark: the move's undo step and the report.
  void OnMoved(CPDF_Dictionary* moved, CPDF_Dictionary* old_parent, CPDF_Dictionary* old_previous,
               CPDF_Dictionary* other);

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The fill of one parent's children below `parent_item` (TVI_ROOT for
  // the root), opening levels as their Count says; explicit stack, at
  // most the walker's depth bound.
  void Fill(CPDF_Dictionary* parent, HTREEITEM parent_item, bool incremental);
  HTREEITEM InsertBound(CPDF_Dictionary* dict, HTREEITEM parent_item, HTREEITEM after,
                        int32_t depth);
  void SetChildrenFlag(HTREEITEM item, bool children);
  void PushUndo(CReader_BookmarkUndoItem* item);
  // The dictionary's subtree dictionaries whose items are expanded.
  std::vector<CPDF_Dictionary*> ExpandedUnder(HTREEITEM item) const;
  void DeleteTreeItem(HTREEITEM item);

  CReader_BookmarkPanelView* owner_;
  std::unique_ptr<CReader_BookmarkTreeCtrl> tree_;
  CPDF_OutlineWalker* walker_ = nullptr;
  // Without an application-model document (headless checks) the window
  // walks the outline itself.
  std::unique_ptr<CPDF_OutlineWalker> ownWalker_;
  CReader_BookmarkLink* link_ = nullptr;
  // Set by MoveItem when the moved item was its parent's only child (the
  // parent's Count, or none), for the undo step OnMoved pushes.
  bool movedOnlyChild_ = false;
  std::optional<int32_t> movedParentCount_;
  int32_t fillCounter_ = 0;
  std::unordered_set<const CPDF_Dictionary*> visited_;
  HIMAGELIST images_ = nullptr;
  bool imagesFilled_ = false;
};

#endif  // TOOLS_PANELS_BOOKMARKS_CBMTREEVIEW_H_
