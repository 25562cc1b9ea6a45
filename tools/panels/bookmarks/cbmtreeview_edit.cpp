// The outline writes of the bookmark window: each edit changes the
// document's dictionaries first and the tree only when the outline took the
// change, so a refused edit (a direct item, a damaged chain) leaves both as
// they were.
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "pdf/interactive/cpdf_outlinewalker.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"
#include "tools/panels/bookmarks/creader_bookmarkundo.h"
#include "tools/panels/bookmarks/reader_outlineedit.h"

namespace bmtreeview_edit_detail {

// The place the current view shows: its current page (the one `state`
// reports) and that page view's destination; the document's first visible
// page view when the view has no current page.
bool CurrentLocation(IReader_Document* document, int32_t* page_index, CReader_ViewDest* dest) {
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_PageView* page_view = view ? view->GetCurrentPageView() : nullptr;
  if (!page_view) return document && document->GetCurrentLocation(page_index, dest);
  *page_index = page_view->GetPageIndex();
  page_view->GetDestination(dest);
  return true;
}

// Whether `item` is the only child of its parent; `count` gets the
// parent's Count (none when it has none), which moving the item out
// removes.
bool IsOnlyChild(const CPDF_Dictionary* item, std::optional<int32_t>* count) {
  const CPDF_Dictionary* parent = item ? item->GetDict("Parent") : nullptr;
  if (!parent || item->GetDict("Prev") || item->GetDict("Next")) return false;
  *count =
      parent->HasKey("Count") ? std::optional<int32_t>(parent->GetInteger("Count")) : std::nullopt;
  return true;
}

}  // namespace bmtreeview_edit_detail

HTREEITEM CBMTreeView::ItemOfParent(CPDF_Dictionary* parent) const {
  if (!parent || parent == Reader_OutlineRoot(GetDocument())) return TVI_ROOT;
  return tree_ ? tree_->FindItemByDict(parent) : nullptr;
}

HTREEITEM CBMTreeView::RowOf(CPDF_Dictionary* dict) {
  if (!tree_ || !dict) return nullptr;
  if (HTREEITEM item = tree_->FindItemByDict(dict)) return item;
  tree_->ExpandToBookmark(nullptr, dict->GetDict("Parent"));
  return tree_->FindItemByDict(dict);
}

void CBMTreeView::PushUndo(CReader_BookmarkUndoItem* item) {
  CReader_App* app = GetApp();
  CReader_UndoManager* undo = app ? Reader_GetUndoManager(app) : nullptr;
  IReader_Document* document = GetReaderDocument();
  if (!undo || !document) {
    item->Release();
    return;
  }
  undo->AddItem(document, item, 0);
}

void CBMTreeView::NoteEdit(CPDF_Dictionary* dict, CPDF_Dictionary* other, int32_t mode) {
  if (CReader_BookmarkPanel* panel = GetPanel()) panel->MarkDocumentModified(GetDocument(), 1);
  if (link_) link_->SetFlag(1);
  if (tree_->IsListBuilt())
    tree_->UpdateOrderedList(dict, other, mode);
  else
    tree_->MarkListDirty();
}

std::vector<CPDF_Dictionary*> CBMTreeView::ExpandedUnder(HTREEITEM item) const {
  std::vector<CPDF_Dictionary*> expanded;
  std::vector<HTREEITEM> stack{item};
  while (!stack.empty()) {
    HTREEITEM at = stack.back();
    stack.pop_back();
    if (tree_->GetChildItem(at) && (tree_->GetItemState(at, TVIS_EXPANDED) & TVIS_EXPANDED))
      if (CPDF_Dictionary* dict = tree_->GetItemDict(at)) expanded.push_back(dict);
    for (HTREEITEM child = tree_->GetChildItem(at); child; child = tree_->GetNextSiblingItem(child))
      stack.push_back(child);
  }
  return expanded;
}

void CBMTreeView::ExpandDicts(const std::vector<CPDF_Dictionary*>& dicts) {
  for (CPDF_Dictionary* dict : dicts)
    if (HTREEITEM item = tree_->FindItemByDict(dict)) tree_->Expand(item, TVE_EXPAND);
}

void CBMTreeView::DeleteTreeItem(HTREEITEM item) {
  HTREEITEM parent = tree_->GetParentItem(item);
  tree_->ForgetItems(item);
  tree_->DeleteItem(item);
  if (parent && !tree_->GetChildItem(parent)) SetChildrenFlag(parent, false);
}

CPDF_Dictionary* CBMTreeView::AddBookmark() {
  CReader_App* app = GetApp();
  CReader_BookmarkPanel* panel = GetPanel();
  CPDF_Document* document = GetDocument();
  IReader_Document* current = app ? app->GetActiveDocument() : nullptr;
  if (!panel || !document || !current || !tree_) return nullptr;
  int32_t page_index = 0;
  CReader_ViewDest location;
  if (!bmtreeview_edit_detail::CurrentLocation(current, &page_index, &location)) return nullptr;

  HTREEITEM selected = tree_->GetSelectedItem();
  HTREEITEM next_item = selected ? tree_->GetNextSiblingItem(selected) : nullptr;
  HTREEITEM parent_item = selected ? tree_->GetParentItem(selected) : nullptr;
  CPDF_Dictionary* previous = tree_->GetItemDict(selected);
  CPDF_Dictionary* next = tree_->GetItemDict(next_item);
  if (selected && !previous) return nullptr;
  CPDF_Dictionary* parent =
      parent_item ? tree_->GetItemDict(parent_item) : Reader_EnsureOutlineRoot(document);
  if (!parent) return nullptr;
  if (!selected) {
    // At the end of the top level.
    HTREEITEM last = nullptr;
    for (HTREEITEM at = tree_->GetRootItem(); at; at = tree_->GetNextSiblingItem(at)) last = at;
    previous = tree_->GetItemDict(last);
    selected = last;
  }

  const CKL_WideString title = Reader_BookmarkString(app, kBmTextUntitled);
  CPDF_Dictionary* item = Reader_MakeOutlineItem(document, title);
  if (!item) return nullptr;
  if (!Reader_LinkOutlineItem(document, item, parent, previous, next)) return nullptr;
  CPDF_Array* dest =
      Reader_MakeViewDestination(document, page_index, location.kind, location.params);
  if (CPDF_Dictionary* action = Reader_MakeGoToAction(document, dest))
    item->PutReference("A", document->GetObjectTable(), action->GetObjNum());
  item->PutInteger("F", panel->GetDefaultStyle());
  Reader_PutOutlineColor(item, panel->GetDefaultColor());

  HTREEITEM tree_item =
      tree_->InsertItem(title, kBookmarkImage, kBookmarkImage, parent_item ? parent_item : TVI_ROOT,
                        selected ? selected : TVI_LAST);
  if (tree_item) {
    tree_->SetItemDict(tree_item, item);
    tree_->SetItemColor(tree_item, static_cast<int32_t>(panel->GetDefaultColor()));
    tree_->SetItemBold(tree_item, (panel->GetDefaultStyle() & CPDF_Bookmark::kBold) != 0);
    if (panel->GetDefaultStyle() & CPDF_Bookmark::kItalic) tree_->SetItemItalic(tree_item, true);
    if (parent_item) SetChildrenFlag(parent_item, true);
    tree_->SelectItem(tree_item);
    tree_->SetEditingItem(tree_item);
    tree_->EditLabel(tree_item);
  }
  NoteEdit(item, previous, 2);
  panel->RefreshOtherViews(document, owner_, item);
  PushUndo(new CReader_BookmarkUndoItem(panel, owner_, CReader_BookmarkUndoItem::kAdded,
                                        Reader_BookmarkString(app, kBmTextUndoCreate), item, parent,
                                        previous, next));
  return item;
}

int32_t CBMTreeView::DeleteItem(HTREEITEM item, CReader_BookmarkUndoItem* undo) {
  CReader_BookmarkPanel* panel = GetPanel();
  CPDF_Document* document = GetDocument();
  if (!panel || !document || !tree_) return 0;
  if (!item) item = tree_->GetSelectedItem();
  CPDF_Dictionary* dict = tree_->GetItemDict(item);
  if (!dict) return 0;
  CPDF_Dictionary* previous = tree_->GetItemDict(tree_->GetPrevSiblingItem(item));
  CPDF_Dictionary* next = tree_->GetItemDict(tree_->GetNextSiblingItem(item));
  HTREEITEM parent_item = tree_->GetParentItem(item);
  CPDF_Dictionary* parent =
      parent_item ? tree_->GetItemDict(parent_item) : Reader_OutlineRoot(document);
  const bool counted_only_child = parent && !previous && !next && parent->HasKey("Count");
  const int32_t parent_count = counted_only_child ? parent->GetInteger("Count") : 0;
  if (!Reader_UnlinkOutlineItem(document, dict, parent, previous, next)) return 0;
  std::vector<CPDF_Dictionary*> expanded = ExpandedUnder(item);
  DeleteTreeItem(item);
  NoteEdit(dict, nullptr, 1);
  panel->RefreshOtherViews(document, owner_, nullptr);
  if (!undo) {
    auto* step = new CReader_BookmarkUndoItem(panel, owner_, CReader_BookmarkUndoItem::kDeleted,
                                              Reader_BookmarkString(GetApp(), kBmTextUndoDelete),
                                              dict, parent, previous, next);
    step->SetExpanded(std::move(expanded));
    if (counted_only_child) step->SetOnlyChildParentCount(parent_count);
    PushUndo(step);
  }
  return 1;
}

int32_t CBMTreeView::LinkItem(CPDF_Dictionary* item, CPDF_Dictionary* parent,
                              CPDF_Dictionary* previous, CPDF_Dictionary* next) {
  CPDF_Document* document = GetDocument();
  if (!document || !tree_) return 0;
  HTREEITEM parent_item = ItemOfParent(parent);
  if (!parent_item) parent_item = RowOf(parent);
  if (!parent_item) return 0;
  if (!Reader_LinkOutlineItem(document, item, parent, previous, next)) return 0;
  // The parent's children are shown again from the dictionaries.
  if (parent_item == TVI_ROOT) {
    Reload(1);
  } else {
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = tree_->GetChildItem(parent_item); child;
         child = tree_->GetNextSiblingItem(child))
      children.push_back(child);
    for (HTREEITEM child : children) {
      tree_->ForgetItems(child);
      tree_->DeleteItem(child);
    }
    SetChildrenFlag(parent_item, true);
    Fill(parent, parent_item, false);
    tree_->Expand(parent_item, TVE_EXPAND);
  }
  NoteEdit(item, previous ? previous : (parent_item == TVI_ROOT ? nullptr : parent), 2);
  if (CReader_BookmarkPanel* panel = GetPanel()) panel->RefreshOtherViews(document, owner_, item);
  return 1;
}

int32_t CBMTreeView::MoveItem(HTREEITEM item, HTREEITEM new_parent, HTREEITEM previous) {
  CReader_BookmarkPanel* panel = GetPanel();
  CPDF_Document* document = GetDocument();
  if (!panel || !document || !tree_) return 0;
  CPDF_Dictionary* dict = tree_->GetItemDict(item);
  CPDF_Dictionary* parent =
      new_parent ? tree_->GetItemDict(new_parent) : Reader_OutlineRoot(document);
  CPDF_Dictionary* after = previous ? tree_->GetItemDict(previous) : nullptr;
  if (!dict || !parent || (previous && !after)) return 0;
  std::optional<int32_t> parent_count;
  const bool only_child = bmtreeview_edit_detail::IsOnlyChild(dict, &parent_count);
  // The children of a closed item never shown are read before the move:
  // read after it, they hold the moved item, whose copy the tree then adds
  // as well.
  LoadChildren(new_parent);
  if (!panel->MoveOutlineItem(document, dict, parent, after, owner_)) return 0;
  movedOnlyChild_ = only_child;
  movedParentCount_ = parent_count;
  return 1;
}

void CBMTreeView::OnMoved(CPDF_Dictionary* moved, CPDF_Dictionary* old_parent,
                          CPDF_Dictionary* old_previous, CPDF_Dictionary* other) {
  auto* step = new CReader_BookmarkUndoItem(GetPanel(), owner_, CReader_BookmarkUndoItem::kMoved,
                                            Reader_BookmarkString(GetApp(), kBmTextUndoMove), moved,
                                            old_parent, old_previous, nullptr);
  if (movedOnlyChild_) step->SetMovedOnlyChild(movedParentCount_);
  movedOnlyChild_ = false;
  PushUndo(step);
  NoteEdit(moved, other, 0);
}

int32_t CBMTreeView::MoveDictTo(CPDF_Dictionary* item, CPDF_Dictionary* parent,
                                CPDF_Dictionary* previous) {
  CReader_BookmarkPanel* panel = GetPanel();
  CPDF_Document* document = GetDocument();
  if (!panel || !document || !tree_ || !item) return 0;
  // A refill since the move shows closed items with their children unread:
  // the item's ancestors are opened and the target's children read, before
  // the move as in MoveItem.
  HTREEITEM tree_item = RowOf(item);
  HTREEITEM parent_item = ItemOfParent(parent);
  if (!parent_item) parent_item = RowOf(parent);
  if (parent_item && parent_item != TVI_ROOT) LoadChildren(parent_item);
  HTREEITEM previous_item = previous ? tree_->FindItemByDict(previous) : nullptr;
  if (!tree_item || !parent_item || (previous && !previous_item)) return 0;
  if (!panel->MoveOutlineItem(document, item, parent == nullptr ? nullptr : parent, previous,
                              owner_))
    return 0;
  if (parent_item != TVI_ROOT) tree_->Expand(parent_item, TVE_EXPAND);
  HTREEITEM copy =
      tree_->CopyBranch(tree_item, parent_item, previous_item ? previous_item : TVI_FIRST);
  if (copy) {
    DeleteTreeItem(tree_item);
    if (parent_item != TVI_ROOT) SetChildrenFlag(parent_item, true);
  }
  CPDF_Dictionary* other = nullptr;
  if (previous && walker_) {
    const std::vector<CPDF_Dictionary*> below = walker_->ListSubtree(previous);
    other = below.empty() ? previous : below.back();
  } else if (parent_item != TVI_ROOT) {
    other = parent;
  }
  NoteEdit(item, other, 0);
  return 1;
}

int32_t CBMTreeView::CutItem() {
  HTREEITEM selected = tree_ ? tree_->GetSelectedItem() : nullptr;
  if (!selected) return 0;
  if (HTREEITEM old = tree_->GetCutItem()) tree_->SetItemState(old, 0, TVIS_CUT);
  tree_->SetItemState(selected, TVIS_CUT, TVIS_CUT);
  tree_->SetCutItem(selected);
  return 1;
}

int32_t CBMTreeView::Paste(int32_t under) {
  CReader_BookmarkPanel* panel = GetPanel();
  CPDF_Document* document = GetDocument();
  if (!panel || !document || !tree_) return 0;
  HTREEITEM cut = tree_->GetCutItem();
  if (!cut) return 1;
  HTREEITEM target = tree_->GetSelectedItem();
  CPDF_Dictionary* dict = tree_->GetItemDict(cut);
  CPDF_Dictionary* target_dict = tree_->GetItemDict(target);
  if (!target || !dict || !target_dict || target == cut || tree_->IsDescendant(cut, target))
    return 0;
  HTREEITEM old_parent_item = tree_->GetParentItem(cut);
  CPDF_Dictionary* old_parent =
      old_parent_item ? tree_->GetItemDict(old_parent_item) : Reader_OutlineRoot(document);
  CPDF_Dictionary* old_previous = tree_->GetItemDict(tree_->GetPrevSiblingItem(cut));
  HTREEITEM target_parent = tree_->GetParentItem(target);
  CPDF_Dictionary* new_parent =
      under ? target_dict
            : (target_parent ? tree_->GetItemDict(target_parent) : Reader_OutlineRoot(document));
  std::optional<int32_t> parent_count;
  const bool only_child = bmtreeview_edit_detail::IsOnlyChild(dict, &parent_count);
  // Read before the move, as in MoveItem.
  if (under) LoadChildren(target);
  if (!panel->MoveOutlineItem(document, dict, new_parent, under ? nullptr : target_dict, owner_))
    return 0;
  const bool was_expanded = (tree_->GetItemState(cut, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  HTREEITEM copy = nullptr;
  if (under) {
    SetChildrenFlag(target, true);
    tree_->Expand(target, TVE_EXPAND);
    copy = tree_->CopyBranch(cut, target, TVI_FIRST);
    tree_->Expand(target, TVE_EXPAND);
  } else {
    copy = tree_->CopyBranch(cut, target_parent ? target_parent : TVI_ROOT, target);
    if (target_parent) tree_->Expand(target_parent, TVE_EXPAND);
  }
  if (copy) {
    if (was_expanded) tree_->Expand(copy, TVE_EXPAND);
    tree_->SetItemState(copy, 0, TVIS_CUT);
    DeleteTreeItem(cut);
    RECT row{};
    if (tree_->GetItemRect(copy, &row, FALSE)) {
      row.top -= 3;
      row.bottom += 4;
      tree_->InvalidateRect(&row, FALSE);
    }
  }
  auto* step = new CReader_BookmarkUndoItem(panel, owner_, CReader_BookmarkUndoItem::kMoved,
                                            Reader_BookmarkString(GetApp(), kBmTextUndoMove), dict,
                                            old_parent, old_previous, nullptr);
  if (only_child) step->SetMovedOnlyChild(parent_count);
  PushUndo(step);
  CPDF_Dictionary* other = target_dict;
  if (!under && walker_) {
    const std::vector<CPDF_Dictionary*> below = walker_->ListSubtree(target_dict);
    if (!below.empty()) other = below.back();
  }
  NoteEdit(dict, other, 0);
  tree_->SetCutItem(nullptr);
  return 1;
}

int32_t CBMTreeView::RenameItem(HTREEITEM item, const CKL_WideString& title,
                                CReader_BookmarkUndoItem* undo) {
  CReader_BookmarkPanel* panel = GetPanel();
  CPDF_Dictionary* dict = tree_ ? tree_->GetItemDict(item) : nullptr;
  if (!panel || !dict) return 0;
  const CKL_WideString old_title = CPDF_Bookmark(dict).GetTitle();
  dict->Put("Title", CPDF_String::CreateFromWide(title));
  tree_->SetItemText(item, title);
  panel->MarkDocumentModified(GetDocument(), 1);
  panel->OnCommand(GetDocument(), kBmCmdRenameFinished, reinterpret_cast<intptr_t>(dict));
  if (title == old_title) return 1;
  if (link_) link_->SetFlag(1);
  if (!undo) {
    auto* step = new CReader_BookmarkUndoItem(
        panel, owner_, CReader_BookmarkUndoItem::kTitleChanged,
        Reader_BookmarkString(GetApp(), kBmTextUndoTitle), dict, nullptr, nullptr, nullptr);
    step->SetTitles(title, old_title);
    PushUndo(step);
  }
  return 1;
}

int32_t CBMTreeView::SetDestination() {
  CReader_App* app = GetApp();
  CReader_BookmarkPanel* panel = GetPanel();
  CPDF_Document* document = GetDocument();
  CPDF_Dictionary* dict = tree_ ? tree_->GetItemDict(tree_->GetSelectedItem()) : nullptr;
  if (!app || !panel || !document || !dict) return 0;
  CReader_UIManager* ui = app->GetUIManager();
  if (!ui ||
      ui->MessageBox(Reader_BookmarkString(app, kBmTextSetDestQuestion), MB_YESNO | MB_ICONQUESTION,
                     CKL_WideString(), nullptr, 0, nullptr) != IDYES)
    return 0;
  IReader_Document* current = app->GetActiveDocument();
  int32_t page_index = 0;
  CReader_ViewDest location;
  if (!bmtreeview_edit_detail::CurrentLocation(current, &page_index, &location)) return 0;
  CPDF_Array* dest =
      Reader_MakeViewDestination(document, page_index, location.kind, location.params);
  CPDF_Dictionary* action = Reader_MakeGoToAction(document, dest);
  if (!action) return 0;
  dict->Remove("Dest");
  dict->PutReference("A", document->GetObjectTable(), action->GetObjNum());
  panel->MarkDocumentModified(document, 1);
  return 1;
}
