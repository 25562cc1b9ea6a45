// The outline tree of the bookmark window: a tree control whose items carry
// a record (the bound outline dictionary, the item's own colour and font),
// painted in those colours and fonts, with a current-bookmark mark, hot
// underlining, keys, click-to-go, renaming in place and dragging
// bookmarks to a new place. It also keeps the ordered list of all outline
// dictionaries, which finds the bookmark of a page.
#ifndef TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKTREECTRL_H_
#define TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKTREECTRL_H_

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_controls.h"
#include "platform/gdi/gdi_text.h"

class CBMTreeView;
class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Action;
class CPDF_Array;
struct CReader_SyncToPageRecord;

struct BookmarkItemInfo {
  int32_t color = -1;
  LOGFONTW font{};
  CPDF_Dictionary* dict = nullptr;
};

inline constexpr int kBookmarkImageCut = 1;
inline constexpr int kBookmarkImage = 2;
inline constexpr int kBookmarkImageCurrent = 3;
inline constexpr int kBookmarkImageCurrentCut = 4;
inline constexpr UINT kBookmarkQuickClickTimer = 19910;
inline constexpr UINT kBookmarkHoverExpandTimer = 19911;
inline constexpr UINT kBookmarkGoToMessage = WM_USER + 50;
// How far left of an item's text its press area reaches.
inline constexpr int kBookmarkPressMargin = 20;

class CReader_BookmarkTitleEdit : public FwWnd {
 public:
  // Stretches the label editor to 2 pixels short of the tree's right edge.
  void OnSize(UINT type, int cx, int cy) override;
  HWND tree = nullptr;
};

class CReader_BookmarkTreeCtrl : public FwTreeCtrl {
 public:
  explicit CReader_BookmarkTreeCtrl(CBMTreeView* owner);
  ~CReader_BookmarkTreeCtrl() override;

  // Item records.
  void SetItemDict(HTREEITEM item, CPDF_Dictionary* dict);
  CPDF_Dictionary* GetItemDict(HTREEITEM item) const;
  // Borrowed from the document: the item's destination (named ones
  // resolved) and action.
  CPDF_Array* GetItemDest(HTREEITEM item, CPDF_Document* document) const;
  CPDF_Dictionary* GetItemActionDict(HTREEITEM item) const;
  void SetItemFont(HTREEITEM item, const LOGFONTW& font);
  bool GetItemFont(HTREEITEM item, LOGFONTW* font) const;
  void SetItemColor(HTREEITEM item, int32_t color);
  int32_t GetItemColor(HTREEITEM item) const;
  void SetItemBold(HTREEITEM item, bool bold);
  bool IsItemBold(HTREEITEM item) const;
  void SetItemItalic(HTREEITEM item, bool italic);
  // The item bound to `dict` last among those still bound to it; null when
  // none is.
  HTREEITEM FindItemByDict(const CPDF_Dictionary* dict) const;
  bool HasItemForDict(const CPDF_Dictionary* dict) const;
  // 0 drops every record; else those of the item and its subtree.
  void ForgetItems(HTREEITEM item);
  void ResetState();
  bool IsDescendant(HTREEITEM ancestor, HTREEITEM item) const;
  // The tree depth of an item (1 for a top-level item).
  int32_t DepthOf(HTREEITEM item) const;

  // Copies; the copy is expanded when the source was. Children of a copied
  // branch go last under the copy, in their order.
  HTREEITEM CopyItem(HTREEITEM source, HTREEITEM parent, HTREEITEM insert_after);
  HTREEITEM CopyBranch(HTREEITEM source, HTREEITEM new_parent, HTREEITEM insert_after);

  // The ordered list: mode 0 moved, 1 removed, 2 inserted.
  void UpdateOrderedList(CPDF_Dictionary* dict, CPDF_Dictionary* other, int32_t mode);
  void RefreshOrderedList();
  const std::vector<CPDF_Dictionary*>& GetOrderedList() const { return orderedList_; }
  void MarkListDirty() { listDirty_ = true; }
  bool IsListBuilt() const { return listBuilt_; }
  CPDF_Dictionary* FindBookmarkForPage(CPDF_Document* document, int32_t page_index) const;
  // Expands the ancestors of dict's item and the item; when dict is the
  // target, selects it and makes it current.
  void ExpandToBookmark(CPDF_Dictionary* target, CPDF_Dictionary* dict);
  int32_t SyncCurrentToPage(int32_t page_index);
  int32_t MarkCurrentForPageRecord(const CReader_SyncToPageRecord& record);

  HTREEITEM GetCurrentItem() const { return currentItem_; }
  void SetCurrentItem(HTREEITEM item);
  HTREEITEM GetCutItem() const { return cutItem_; }
  void SetCutItem(HTREEITEM item) { cutItem_ = item; }
  HTREEITEM GetEditingItem() const { return editingItem_; }
  void SetEditingItem(HTREEITEM item) { editingItem_ = item; }
  HFONT GetTreeFont() const { return font_; }
  const LOGFONTW& GetTreeLogFont() const { return logFont_; }
  // The page of an item's destination, or -1.
  int32_t PageOfItem(HTREEITEM item) const;
  // The page of a dictionary's destination (its own, else its action's),
  // or -1.
  static int32_t PageOfDict(CPDF_Document* document, CPDF_Dictionary* dict);
  // Selects an item as the keys do: image 2 unless current, caret, focus.
  void SelectAsKey(HTREEITEM item);

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  int32_t CommandIdOf(uint32_t text_id) const;
  int32_t SendPanelCommand(uint32_t text_id);
  // The press area of an item: its text rectangle widened to the left.
  bool PressArea(HTREEITEM item, RECT* rect) const;
  // 0 no drop, 1 first child, 2 next sibling, 3 first of the outline.
  int32_t DropPositionAt(POINT point, HTREEITEM* target) const;
  void ShowDropMark(HTREEITEM target, int32_t position);
  void EraseDropMark();
  void EndDrag();
  void Drop();
  void OnItemExpanding(NMTREEVIEWW* info);
  void InvalidateRow(HTREEITEM item, int left_widen);

  CBMTreeView* owner_;
  void Unbind(HTREEITEM item, const CPDF_Dictionary* dict);
  void EraseRecord(HTREEITEM item);

  std::unordered_map<HTREEITEM, BookmarkItemInfo> itemInfo_;
  // The items of each bound dictionary, in binding order: fills and undo
  // find an item by its dictionary once per item, which a walk of every
  // record made quadratic in the outline's size.
  std::unordered_map<const CPDF_Dictionary*, std::vector<HTREEITEM>> itemsOfDict_;
  std::vector<CPDF_Dictionary*> orderedList_;
  bool listDirty_ = true;
  bool listBuilt_ = false;
  HTREEITEM currentItem_ = nullptr;
  HTREEITEM hotItem_ = nullptr;
  RECT pressRect_{};
  HTREEITEM pressItem_ = nullptr;
  bool quickClick_ = false;
  POINT lastMouse_{-1, -1};
  bool dragging_ = false;
  HTREEITEM dragItem_ = nullptr;
  // Null no drop, kDropTop before the first item of the outline.
  HTREEITEM dropTarget_ = nullptr;
  int32_t dropPosition_ = 0;
  RECT dropMark_{};
  HTREEITEM hoverExpandItem_ = nullptr;
  HTREEITEM editingItem_ = nullptr;
  HTREEITEM cutItem_ = nullptr;
  COLORREF selectedBack_;
  COLORREF selectedText_;
  COLORREF inactiveSelectedBack_ = RGB(223, 223, 223);
  COLORREF inactiveSelectedText_ = 0;
  LOGFONTW logFont_{};
  HFONT font_ = nullptr;
  HCURSOR pressCursor_ = nullptr;
  CReader_BookmarkTitleEdit titleEdit_;
};

#endif  // TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKTREECTRL_H_
