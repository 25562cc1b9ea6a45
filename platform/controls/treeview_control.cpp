// The tree view: items in sibling lists under their parents, addressed by
// handles that are validated on every message and never reused during the
// control's life (a deleted item's handle fails instead of being
// dereferenced, and maps keyed by handles never alias a new item).
//
// Layout (pinned by the tests): rows of the item height, an indent per
// level (plus one with TVS_LINESATROOT), then the normal image when an
// image list is set, then the text with 2 pixels of padding either side.
#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/image_list.h"
#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/control_common.h"
#include "platform/controls/internal/treeview_internal.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/system/win_time.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace plat {
namespace controls_detail {
namespace tree {

TreeRecord* Rec(HWND hwnd) { return RecordOf<TreeRecord>(hwnd); }

Item* Find(TreeRecord* r, HTREEITEM h) {
  auto it = r->items.find(reinterpret_cast<uintptr_t>(h));
  return it == r->items.end() ? nullptr : it->second.get();
}

HTREEITEM Handle(const Item* item) {
  return item ? reinterpret_cast<HTREEITEM>(item->handle) : nullptr;
}

Item*& FirstOf(TreeRecord* r, Item* parent) { return parent ? parent->first : r->first; }
Item*& LastOf(TreeRecord* r, Item* parent) { return parent ? parent->last : r->last; }

void Link(TreeRecord* r, Item* parent, Item* after, Item* item) {
  item->parent = parent;
  item->prev = after;
  item->next = after ? after->next : FirstOf(r, parent);
  if (item->next)
    item->next->prev = item;
  else
    LastOf(r, parent) = item;
  if (after)
    after->next = item;
  else
    FirstOf(r, parent) = item;
}

void Unlink(TreeRecord* r, Item* item) {
  if (item->prev)
    item->prev->next = item->next;
  else
    FirstOf(r, item->parent) = item->next;
  if (item->next)
    item->next->prev = item->prev;
  else
    LastOf(r, item->parent) = item->prev;
  item->prev = item->next = nullptr;
}

int CompareText(const std::u16string& a, const std::u16string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    const auto ca = std::towlower(static_cast<wint_t>(a[k]));
    const auto cb = std::towlower(static_cast<wint_t>(b[k]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool Expanded(const Item* item) { return item->state & TVIS_EXPANDED; }

bool IsVisible(const Item* item) {
  for (const Item* p = item->parent; p; p = p->parent)
    if (!Expanded(p)) return false;
  return true;
}

// The next item in display order among the expanded ones.
Item* NextVisible(TreeRecord* r, Item* item) {
  (void)r;
  if (item->first && Expanded(item)) return item->first;
  for (Item* i = item; i; i = i->parent)
    if (i->next) return i->next;
  return nullptr;
}

Item* LastVisibleBelow(Item* item) {
  while (item->last && Expanded(item)) item = item->last;
  return item;
}

Item* PrevVisible(Item* item) {
  if (item->prev) return LastVisibleBelow(item->prev);
  return item->parent;
}

int Level(const Item* item) {
  int level = 0;
  for (const Item* p = item->parent; p; p = p->parent) ++level;
  return level;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// The first row shown: the scrolled-to item, or its nearest shown ancestor
// when a collapse hid it.
Item* Top(TreeRecord* r) {
  Item* top = r->top ? r->top : r->first;
  for (Item* p = top ? top->parent : nullptr; p; p = p->parent)
    if (!Expanded(p)) top = p;
  return top;
}

// Positions among all shown items, counted from the first root.
int VisibleIndex(TreeRecord* r, const Item* item) {
  if (!item || !IsVisible(item)) return -1;
  int k = 0;
  for (Item* i = r->first; i; i = NextVisible(r, i), ++k)
    if (i == item) return k;
  return -1;
}

int VisibleTotal(TreeRecord* r) {
  int k = 0;
  for (Item* i = r->first; i; i = NextVisible(r, i)) ++k;
  return k;
}

Item* VisibleAt(TreeRecord* r, int index) {
  Item* i = r->first;
  for (int k = 0; i && k < index; ++k) i = NextVisible(r, i);
  return i;
}

void FillItem(const Item* item, TVITEMW* out, UINT action_mask) {
  out->mask = action_mask;
  out->hItem = Handle(item);
  out->state = item->state;
  out->stateMask = 0xFFFF;
  out->lParam = item->param;
  out->iImage = item->image;
  out->iSelectedImage = item->selected_image;
  out->cChildren = item->children;
}

// Sends a tree notification with the old and new items; answers the result.
LRESULT NotifyTree(HWND hwnd, UINT code, UINT action, const Item* old_item, const Item* new_item) {
  NMTREEVIEWW nm{};
  nm.action = action;
  if (old_item) FillItem(old_item, &nm.itemOld, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
  if (new_item) FillItem(new_item, &nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
  DWORD pos = GetMessagePos();
  nm.ptDrag = POINT{GET_X_LPARAM(static_cast<LPARAM>(pos)), GET_Y_LPARAM(static_cast<LPARAM>(pos))};
  return SendNotify(hwnd, code, &nm.hdr);
}

// The whole client area is invalidated once until the next paint (unless
// someone validated it meanwhile), which keeps filling a large tree from
// making a region per item.
void Redraw(HWND hwnd, TreeRecord* r) {
  if (!r->redraw || (r->invalid && GetUpdateRect(hwnd, nullptr, FALSE))) return;
  r->invalid = true;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Moves the caret; false when TVN_SELCHANGINGW forbade it.
bool SelectCaret(HWND hwnd, TreeRecord* r, Item* item, UINT action) {
  if (item == r->caret) return true;
  Item* old = r->caret;
  if (NotifyTree(hwnd, TVN_SELCHANGINGW, action, old, item)) return false;
  // The answer may have deleted either item.
  if (old && !Find(r, Handle(old))) old = nullptr;
  if (item && !Find(r, Handle(item))) return false;
  if (old) old->state &= ~TVIS_SELECTED;
  if (item) {
    item->state |= TVIS_SELECTED;
    for (Item* p = item->parent; p; p = p->parent) p->state |= TVIS_EXPANDED;
  }
  r->caret = item;
  const uintptr_t h = item ? item->handle : 0;
  NotifyTree(hwnd, TVN_SELCHANGEDW, action, old, item);
  // The caret is kept in view.
  if (Item* now = h ? FindHandle(r, h) : nullptr) EnsureVisible(hwnd, r, now);
  Redraw(hwnd, r);
  return true;
}

// Children first, each with TVN_DELETEITEMW before it goes.
// A handler that deletes the item again, or inserts under it, is refused:
// the item is marked dying first.
void DeleteSubtree(HWND hwnd, TreeRecord* r, Item* item) {
  item->dying = true;
  while (item->first) DeleteSubtree(hwnd, r, item->first);
  NotifyTree(hwnd, TVN_DELETEITEMW, 0, item, nullptr);
  if (r->drop == item) r->drop = nullptr;
  if (r->top == item) r->top = nullptr;
  if (r->hot == item) r->hot = nullptr;
  Unlink(r, item);
  r->items.erase(item->handle);
}

bool InsideOf(const Item* item, const Item* ancestor) {
  for (const Item* i = item; i; i = i->parent)
    if (i == ancestor) return true;
  return false;
}

LRESULT DeleteItem(HWND hwnd, TreeRecord* r, HTREEITEM h) {
  if (!h || h == TVI_ROOT) {
    if (r->edit) EndEdit(hwnd, r, true);
    r->top = nullptr;
    r->x_offset = 0;
    while (r->first && !r->first->dying) DeleteSubtree(hwnd, r, r->first);
    if (r->caret) {
      r->caret = nullptr;
      NotifyTree(hwnd, TVN_SELCHANGEDW, TVC_UNKNOWN, nullptr, nullptr);
    }
    Redraw(hwnd, r);
    return TRUE;
  }
  Item* item = Find(r, h);
  if (!item || item->dying) return FALSE;
  if (r->edit) {
    Item* edited = FindHandle(r, r->edit_item);
    if (edited && InsideOf(edited, item)) {
      EndEdit(hwnd, r, true);
      item = Find(r, h);
      if (!item || item->dying) return FALSE;
    }
  }
  // A top row that goes leaves the view where it was.
  if (r->top && InsideOf(r->top, item)) r->top = item->next ? item->next : PrevVisible(item);
  const bool caret_inside = r->caret && InsideOf(r->caret, item);
  // Where the caret goes once the item is gone: the next sibling, else the
  // previous one, else the parent.
  Item* heir = item->next ? item->next : item->prev ? item->prev : item->parent;
  const uintptr_t heir_handle = heir ? heir->handle : 0;
  if (caret_inside) {
    r->caret->state &= ~TVIS_SELECTED;
    r->caret = nullptr;
  }
  DeleteSubtree(hwnd, r, item);
  if (caret_inside) {
    Item* next = heir_handle ? Find(r, reinterpret_cast<HTREEITEM>(heir_handle)) : nullptr;
    // The caret is already gone: the move is announced from no item.
    SelectCaret(hwnd, r, next, TVC_UNKNOWN);
  }
  Redraw(hwnd, r);
  return TRUE;
}

void SetText(Item* item, LPCWSTR text) {
  item->text_callback = text == LPSTR_TEXTCALLBACKW;
  item->text = (text && !item->text_callback) ? std::u16string(text) : std::u16string();
  item->width = -1;
}

// The texts and images of callback items, asked of the parent.
void AskDisplay(HWND hwnd, Item* item, UINT mask, NMTVDISPINFOW* info, WCHAR* buffer,
                int buffer_size) {
  FillItem(item, &info->item, mask);
  info->item.pszText = buffer;
  info->item.cchTextMax = buffer_size;
  if (buffer && buffer_size > 0) buffer[0] = 0;
  SendNotify(hwnd, TVN_GETDISPINFOW, &info->hdr);
  if (info->item.mask & TVIF_DI_SETITEM) {
    if ((mask & TVIF_TEXT) && info->item.pszText) SetText(item, info->item.pszText);
    if (mask & TVIF_IMAGE) item->image = info->item.iImage;
    if (mask & TVIF_SELECTEDIMAGE) item->selected_image = info->item.iSelectedImage;
    if (mask & TVIF_CHILDREN) item->children = info->item.cChildren;
  }
}

std::u16string DisplayText(HWND hwnd, Item* item) {
  if (!item->text_callback) return item->text;
  WCHAR buffer[260];
  NMTVDISPINFOW info{};
  AskDisplay(hwnd, item, TVIF_TEXT, &info, buffer, 260);
  buffer[259] = 0;
  return info.item.pszText ? std::u16string(info.item.pszText) : std::u16string();
}

bool HasChildren(HWND hwnd, Item* item) {
  if (item->first) return true;
  if (item->children != I_CHILDRENCALLBACK) return item->children != 0;
  NMTVDISPINFOW info{};
  AskDisplay(hwnd, item, TVIF_CHILDREN, &info, nullptr, 0);
  return info.item.cChildren != 0;
}

bool HasCheckBoxes(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE) & TVS_CHECKBOXES; }

constexpr UINT kUnchecked = 1u << 12, kChecked = 2u << 12;

// The control's own state images for TVS_CHECKBOXES: 0 blank, 1 unchecked,
// 2 checked. Made again each time the style is switched on; every item
// without a state image becomes unchecked.
void BuildCheckImages(TreeRecord* r) {
  if (r->check_images) ImageList_Destroy(r->check_images);
  r->check_images = CreateCheckStateImages({1, 1, 14, 14});
  r->state_images = r->check_images;
  for (auto& [handle, item] : r->items)
    if (!(item->state & TVIS_STATEIMAGEMASK)) item->state |= kUnchecked;
}

void ToggleCheck(HWND hwnd, TreeRecord* r, Item* item) {
  const UINT image = item->state & TVIS_STATEIMAGEMASK;
  item->state = (item->state & ~TVIS_STATEIMAGEMASK) | (image == kChecked ? kUnchecked : kChecked);
  Redraw(hwnd, r);
}

HTREEITEM Insert(HWND hwnd, TreeRecord* r, const TVINSERTSTRUCTW* ins) {
  if (!ins) return nullptr;
  Item* parent = nullptr;
  if (ins->hParent && ins->hParent != TVI_ROOT) {
    parent = Find(r, ins->hParent);
    if (!parent || parent->dying) return nullptr;
  }
  if (r->items.size() >= 0x7FFFFFFF) return nullptr;
  auto item = std::make_unique<Item>();
  item->handle = r->next_handle++;
  const TVITEMW& tv = ins->item;
  if (tv.mask & TVIF_TEXT) SetText(item.get(), tv.pszText);
  if (tv.mask & TVIF_IMAGE) item->image = tv.iImage;
  if (tv.mask & TVIF_SELECTEDIMAGE) item->selected_image = tv.iSelectedImage;
  if (tv.mask & TVIF_PARAM) item->param = tv.lParam;
  if (tv.mask & TVIF_CHILDREN) item->children = tv.cChildren;
  // The selection and the caret go through TVM_SELECTITEM only.
  if (tv.mask & TVIF_STATE) item->state = tv.state & tv.stateMask & ~TVIS_SELECTED;
  if (HasCheckBoxes(hwnd) && !(item->state & TVIS_STATEIMAGEMASK)) item->state |= kUnchecked;

  Item* after = nullptr;  // null: first
  const HTREEITEM where = ins->hInsertAfter;
  if (where == TVI_FIRST) {
    after = nullptr;
  } else if (where == TVI_SORT) {
    const std::u16string text = DisplayText(hwnd, item.get());
    for (Item* i = FirstOf(r, parent); i; i = i->next) {
      if (CompareText(DisplayText(hwnd, i), text) > 0) break;
      after = i;
    }
  } else {
    Item* given = where == TVI_LAST ? nullptr : Find(r, where);
    // An item of another parent (or none) counts as TVI_LAST.
    after = (given && given->parent == parent) ? given : LastOf(r, parent);
  }
  Item* raw = item.get();
  r->items.emplace(raw->handle, std::move(item));
  const bool first_child = parent && !parent->first;
  Link(r, parent, after, raw);
  if (parent && parent->children == 0) parent->children = 1;
  // An item under a collapsed parent changes nothing shown, unless it is
  // the first child of a shown parent, which gains its button: filling a
  // collapsed branch then costs no repaint per item.
  if (IsVisible(raw) || (first_child && IsVisible(parent))) Redraw(hwnd, r);
  return Handle(raw);
}

LRESULT GetItem(HWND hwnd, TreeRecord* r, TVITEMW* tv) {
  if (!tv) return FALSE;
  Item* item = Find(r, tv->hItem);
  if (!item) return FALSE;
  if (tv->mask & TVIF_STATE) tv->state = item->state & tv->stateMask;
  if (tv->mask & TVIF_PARAM) tv->lParam = item->param;
  if (tv->mask & TVIF_IMAGE) tv->iImage = item->image;
  if (tv->mask & TVIF_SELECTEDIMAGE) tv->iSelectedImage = item->selected_image;
  if (tv->mask & TVIF_CHILDREN) tv->cChildren = item->children;
  if (tv->mask & TVIF_TEXT) {
    if (item->text_callback) {
      NMTVDISPINFOW info{};
      AskDisplay(hwnd, item, TVIF_TEXT, &info, tv->pszText, tv->cchTextMax);
      if (info.item.pszText && info.item.pszText != tv->pszText && tv->pszText &&
          tv->cchTextMax > 0) {
        const std::u16string text(info.item.pszText);
        const size_t n = std::min(text.size(), static_cast<size_t>(tv->cchTextMax - 1));
        std::copy_n(text.data(), n, tv->pszText);
        tv->pszText[n] = 0;
      }
    } else if (tv->pszText && tv->cchTextMax > 0) {
      const size_t n = std::min(item->text.size(), static_cast<size_t>(tv->cchTextMax - 1));
      std::copy_n(item->text.data(), n, tv->pszText);
      tv->pszText[n] = 0;
    }
  }
  if ((tv->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) &&
      (item->image == I_IMAGECALLBACK || item->selected_image == I_IMAGECALLBACK)) {
    NMTVDISPINFOW info{};
    AskDisplay(hwnd, item, tv->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE), &info, nullptr, 0);
    if ((tv->mask & TVIF_IMAGE) && item->image == I_IMAGECALLBACK) tv->iImage = info.item.iImage;
    if ((tv->mask & TVIF_SELECTEDIMAGE) && item->selected_image == I_IMAGECALLBACK)
      tv->iSelectedImage = info.item.iSelectedImage;
  }
  return TRUE;
}

LRESULT SetItem(HWND hwnd, TreeRecord* r, const TVITEMW* tv) {
  if (!tv) return FALSE;
  Item* item = Find(r, tv->hItem);
  if (!item) return FALSE;
  if (tv->mask & TVIF_TEXT) SetText(item, tv->pszText);
  if (tv->mask & TVIF_IMAGE) item->image = tv->iImage;
  if (tv->mask & TVIF_SELECTEDIMAGE) item->selected_image = tv->iSelectedImage;
  if (tv->mask & TVIF_PARAM) item->param = tv->lParam;
  if (tv->mask & TVIF_CHILDREN) item->children = tv->cChildren;
  if (tv->mask & TVIF_STATE) {
    // Selection goes through the caret; the rest is stored as given.
    const UINT mask = tv->stateMask & ~TVIS_SELECTED;
    if ((item->state ^ tv->state) & mask & TVIS_BOLD) item->width = -1;
    item->state = (item->state & ~mask) | (tv->state & mask);
  }
  Redraw(hwnd, r);
  return TRUE;
}

// Expands or collapses; `by_user` always offers TVN_ITEMEXPANDINGW, while
// TVM_EXPAND does only until the item has been expanded once.
LRESULT Expand(HWND hwnd, TreeRecord* r, Item* item, UINT code, bool by_user) {
  if (!item) return FALSE;
  const UINT op = code & 0x3;
  bool expand = op == TVE_EXPAND || (op == TVE_TOGGLE && !Expanded(item));
  if (op == 0) return FALSE;
  // A partial expansion shows the children but keeps the "+" button.
  const UINT partial = (expand && (code & TVE_EXPANDPARTIAL)) ? TVIS_EXPANDPARTIAL : 0;
  if (expand == Expanded(item) && !(code & TVE_COLLAPSERESET)) {
    if (expand && (item->state & TVIS_EXPANDPARTIAL) != partial) {
      item->state = (item->state & ~TVIS_EXPANDPARTIAL) | partial;
      Redraw(hwnd, r);
    }
    return expand ? TRUE : FALSE;
  }
  if (expand && !HasChildren(hwnd, item)) return FALSE;
  const bool notify = by_user || !(item->state & TVIS_EXPANDEDONCE);
  const UINT action = expand ? TVE_EXPAND : TVE_COLLAPSE;
  const uintptr_t h = item->handle;
  if (notify && NotifyTree(hwnd, TVN_ITEMEXPANDINGW, action, nullptr, item)) return FALSE;
  item = Find(r, reinterpret_cast<HTREEITEM>(h));
  if (!item) return FALSE;
  item->state = (item->state & ~TVIS_EXPANDPARTIAL) | partial;
  if (expand) {
    item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    item->state &= ~TVIS_EXPANDED;
    // A caret below moves up to the collapsed item.
    if (r->caret && r->caret != item && InsideOf(r->caret, item))
      SelectCaret(hwnd, r, item, TVC_UNKNOWN);
    if (code & TVE_COLLAPSERESET) {
      while (item->first) DeleteSubtree(hwnd, r, item->first);
      item->state &= ~TVIS_EXPANDEDONCE;
    }
  }
  if (notify) NotifyTree(hwnd, TVN_ITEMEXPANDEDW, action, nullptr, item);
  Redraw(hwnd, r);
  return TRUE;
}

HTREEITEM NextItem(TreeRecord* r, UINT code, HTREEITEM h) {
  switch (code) {
    case TVGN_ROOT:
      return Handle(r->first);
    case TVGN_CARET:
      return Handle(r->caret);
    case TVGN_DROPHILITE:
      return Handle(r->drop);
    case TVGN_FIRSTVISIBLE:
      return Handle(Top(r));
    case TVGN_LASTVISIBLE:
      return r->last ? Handle(LastVisibleBelow(r->last)) : nullptr;
  }
  Item* item = Find(r, h);
  if (!item) return nullptr;
  switch (code) {
    case TVGN_NEXT:
      return Handle(item->next);
    case TVGN_PREVIOUS:
      return Handle(item->prev);
    case TVGN_PARENT:
      return Handle(item->parent);
    case TVGN_CHILD:
      return Handle(item->first);
    case TVGN_NEXTVISIBLE:
      return IsVisible(item) ? Handle(NextVisible(r, item)) : nullptr;
    case TVGN_PREVIOUSVISIBLE:
      return IsVisible(item) ? Handle(PrevVisible(item)) : nullptr;
  }
  return nullptr;
}

template <typename Less>
void SortChildren(TreeRecord* r, Item* parent, bool recurse, Less less) {
  std::vector<Item*> kids;
  for (Item* i = FirstOf(r, parent); i; i = i->next) kids.push_back(i);
  std::stable_sort(kids.begin(), kids.end(), less);
  FirstOf(r, parent) = LastOf(r, parent) = nullptr;
  for (Item* i : kids) {
    i->prev = i->next = nullptr;
    Link(r, parent, LastOf(r, parent), i);
  }
  if (recurse)
    for (Item* i : kids) SortChildren(r, i, true, less);
}

int ItemHeight(HWND hwnd, TreeRecord* r) {
  if (r->item_height > 0) return r->item_height;
  const TEXTMETRICW tm = ControlFontMetrics(hwnd, r);
  int h = tm.tmHeight + 3;
  int cx = 0, cy = 0;
  if (r->normal && ImageList_GetIconSize(r->normal, &cx, &cy)) h = std::max(h, cy + 1);
  if (!(GetWindowLongW(hwnd, GWL_STYLE) & TVS_NONEVENHEIGHT)) h += h & 1;
  return h;
}

int ImageWidth(HIMAGELIST list) {
  int cx = 0, cy = 0;
  return list && ImageList_GetIconSize(list, &cx, &cy) ? cx : 0;
}

int RowIndex(TreeRecord* r, Item* item) {
  const int index = VisibleIndex(r, item);
  return index < 0 ? kHiddenRow : index - VisibleIndex(r, Top(r));
}

// A font like the control's with one change; owned by the caller.
HFONT DerivedFont(const TreeRecord* r, bool bold, bool underline) {
  HGDIOBJ base = r->font ? static_cast<HGDIOBJ>(r->font) : GetStockObject(SYSTEM_FONT);
  LOGFONTW lf{};
  if (!GetObjectW(base, sizeof lf, &lf)) return nullptr;
  if (bold) lf.lfWeight = FW_BOLD;
  if (underline) lf.lfUnderline = TRUE;
  return CreateFontIndirectW(&lf);
}

HGDIOBJ ItemFont(TreeRecord* r, const Item* item) {
  if (item->state & TVIS_BOLD) {
    if (!r->bold_font) r->bold_font = DerivedFont(r, true, false);
    if (r->bold_font) return r->bold_font;
  }
  return r->font ? static_cast<HGDIOBJ>(r->font) : GetStockObject(SYSTEM_FONT);
}

// Fonts and measured widths follow the control's font.
void DropFonts(TreeRecord* r) {
  if (r->bold_font) DeleteObject(r->bold_font);
  if (r->hot_font) DeleteObject(r->hot_font);
  r->bold_font = r->hot_font = nullptr;
  for (auto& [handle, item] : r->items) item->width = -1;
}

int LabelWidth(HWND hwnd, TreeRecord* r, Item* item, HDC dc) {
  if (item->width >= 0 && !item->text_callback) return item->width;
  HGDIOBJ old = SelectObject(dc, ItemFont(r, item));
  const std::u16string text = DisplayText(hwnd, item);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  item->width = static_cast<int>(size.cx);
  return item->width;
}

// Where an item's content starts, before the horizontal scroll.
int ContentLeft(HWND hwnd, TreeRecord* r, const Item* item) {
  const int level = Level(item) + ((StyleOf(hwnd) & TVS_LINESATROOT) ? 1 : 0);
  return level * r->indent;
}

RowLayout Layout(HWND hwnd, TreeRecord* r, Item* item, int row_index, int height) {
  const DWORD style = StyleOf(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  RowLayout out;
  const int y = row_index * height;
  out.row = {0, y, client.right, y + height};
  const int level = Level(item) + ((style & TVS_LINESATROOT) ? 1 : 0);
  int x = ContentLeft(hwnd, r, item) - r->x_offset;
  if ((style & TVS_HASBUTTONS) && level > 0 && HasChildren(hwnd, item)) {
    const int cx = x - r->indent / 2, cy = y + height / 2;
    out.button = {cx - 4, cy - 4, cx + 5, cy + 5};
  }
  if (const int w = ImageWidth(r->state_images)) {
    out.state = {x, y, x + w, y + height};
    x += w;
  }
  if (const int w = ImageWidth(r->normal)) {
    out.icon = {x, y, x + w, y + height};
    x += w;
  }
  HDC dc = GetDC(hwnd);
  const int width = LabelWidth(hwnd, r, item, dc);
  ReleaseDC(hwnd, dc);
  out.label = {x, y, x + width + 4, y + height};
  return out;
}

Item* ItemAtRow(TreeRecord* r, int row_index) {
  if (row_index < 0) return nullptr;
  Item* i = Top(r);
  for (int k = 0; i && k < row_index; ++k) i = NextVisible(r, i);
  return i;
}

UINT HitTest(HWND hwnd, TreeRecord* r, POINT pt, Item** hit) {
  *hit = nullptr;
  RECT client;
  GetClientRect(hwnd, &client);
  UINT flags = 0;
  if (pt.y < 0) flags |= TVHT_ABOVE;
  if (pt.y >= client.bottom) flags |= TVHT_BELOW;
  if (pt.x < 0) flags |= TVHT_TOLEFT;
  if (pt.x >= client.right) flags |= TVHT_TORIGHT;
  if (flags) return flags;
  const int height = ItemHeight(hwnd, r);
  Item* item = ItemAtRow(r, pt.y / height);
  if (!item) return TVHT_NOWHERE;
  *hit = item;
  const RowLayout l = Layout(hwnd, r, item, pt.y / height, height);
  if (PtInRect(&l.button, pt)) return TVHT_ONITEMBUTTON;
  if (PtInRect(&l.state, pt)) return TVHT_ONITEMSTATEICON;
  if (PtInRect(&l.icon, pt)) return TVHT_ONITEMICON;
  if (PtInRect(&l.label, pt)) return TVHT_ONITEMLABEL;
  const int content_left = !IsRectEmpty(&l.state)  ? l.state.left
                           : !IsRectEmpty(&l.icon) ? l.icon.left
                                                   : l.label.left;
  return pt.x < content_left ? TVHT_ONITEMINDENT : TVHT_ONITEMRIGHT;
}

// ---------------------------------------------------------------------------
// Scrolling: the top row is an item (so inserts above it keep the view
// still), the horizontal position is in pixels. Bars are brought up to date
// lazily, at the next paint, so that filling a large tree stays linear.

int PageRows(HWND hwnd, TreeRecord* r) {
  RECT client;
  GetClientRect(hwnd, &client);
  return std::max(1, static_cast<int>(client.bottom) / ItemHeight(hwnd, r));
}

// The right edge of the widest shown row, unscrolled.
int ContentWidth(HWND hwnd, TreeRecord* r) {
  const int images = ImageWidth(r->state_images) + ImageWidth(r->normal);
  HDC dc = GetDC(hwnd);
  int widest = 0;
  for (Item* i = r->first; i; i = NextVisible(r, i))
    widest = std::max(widest, ContentLeft(hwnd, r, i) + images + LabelWidth(hwnd, r, i, dc) + 4);
  ReleaseDC(hwnd, dc);
  return widest;
}

void ShowBar(HWND hwnd, int bar, bool want) {
  const bool shown = (StyleOf(hwnd) & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
  if (want != shown) ShowScrollBar(hwnd, bar, want);
}

// Clamps the scroll position to the content and sets the window's bars:
// none with TVS_NOSCROLL, no horizontal one with TVS_NOHSCROLL. A bar that
// comes or goes changes the client area, hence the second pass.
void SyncScroll(HWND hwnd, TreeRecord* r) {
  if (r->syncing) return;
  r->syncing = true;
  for (int pass = 0; pass < 2; ++pass) {
    const DWORD style = StyleOf(hwnd);
    const int total = VisibleTotal(r);
    const int page = PageRows(hwnd, r);
    const int top = std::clamp(VisibleIndex(r, Top(r)), 0, std::max(0, total - page));
    r->top = VisibleAt(r, top);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool horizontal = !(style & (TVS_NOSCROLL | TVS_NOHSCROLL));
    const int width = horizontal ? ContentWidth(hwnd, r) : 0;
    r->x_offset = std::clamp(r->x_offset, 0, std::max(0, width - static_cast<int>(client.right)));
    if (style & TVS_NOSCROLL) {
      ShowBar(hwnd, SB_VERT, false);
      ShowBar(hwnd, SB_HORZ, false);
    } else {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      si.nMax = std::max(0, total - 1);
      si.nPage = static_cast<UINT>(page);
      si.nPos = top;
      SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
      ShowBar(hwnd, SB_VERT, total > page);
      if (horizontal) {
        si.nMax = std::max(0, width - 1);
        si.nPage = static_cast<UINT>(std::max(1, static_cast<int>(client.right)));
        si.nPos = r->x_offset;
        SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
      }
      ShowBar(hwnd, SB_HORZ, horizontal && width > client.right);
    }
    if (StyleOf(hwnd) == style) break;
  }
  r->syncing = false;
}

// Makes the item at a position among the shown items the top row, as far
// as the content allows.
void ScrollTo(HWND hwnd, TreeRecord* r, int index) {
  const int max_top = std::max(0, VisibleTotal(r) - PageRows(hwnd, r));
  Item* top = VisibleAt(r, std::clamp(index, 0, max_top));
  if (top == Top(r)) return;
  // The editor would be left over another row.
  if (r->edit) EndEdit(hwnd, r, false);
  r->top = top;
  SyncScroll(hwnd, r);
  Redraw(hwnd, r);
}

void ScrollX(HWND hwnd, TreeRecord* r, int x) {
  if (StyleOf(hwnd) & (TVS_NOSCROLL | TVS_NOHSCROLL)) return;
  RECT client;
  GetClientRect(hwnd, &client);
  x = std::clamp(x, 0, std::max(0, ContentWidth(hwnd, r) - static_cast<int>(client.right)));
  if (x == r->x_offset) return;
  if (r->edit) EndEdit(hwnd, r, false);
  r->x_offset = x;
  SyncScroll(hwnd, r);
  Redraw(hwnd, r);
}

bool EnsureVisible(HWND hwnd, TreeRecord* r, Item* item) {
  const uintptr_t h = item->handle;
  bool expanded = false;
  for (Item* p = item->parent; p; p = p->parent) {
    if (Expanded(p)) continue;
    const uintptr_t ph = p->handle;
    Expand(hwnd, r, p, TVE_EXPAND, false);
    expanded = true;
    // The parent's answers may delete anything.
    if (!FindHandle(r, h) || !FindHandle(r, ph)) return false;
  }
  if (!IsVisible(item)) return false;  // an expansion was refused
  const int index = VisibleIndex(r, item);
  const int top = VisibleIndex(r, Top(r));
  const int page = PageRows(hwnd, r);
  int want = top;
  if (index < top) want = index;
  if (index >= top + page) want = index - page + 1;
  if (want == top) return false;
  ScrollTo(hwnd, r, want);
  return !expanded;
}

LRESULT OnScroll(HWND hwnd, TreeRecord* r, UINT message, WPARAM wParam) {
  const bool vertical = message == WM_VSCROLL;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &si);
  RECT client;
  GetClientRect(hwnd, &client);
  const int line = vertical ? 1 : std::max(1, r->indent);
  const int page = vertical ? PageRows(hwnd, r) : std::max(1, static_cast<int>(client.right));
  int pos = vertical ? VisibleIndex(r, Top(r)) : r->x_offset;
  if (!ScrollRequest(LOWORD(wParam), {line, page, 0x3FFFFFFF, si.nTrackPos}, &pos)) return 0;
  if (vertical)
    ScrollTo(hwnd, r, pos);
  else
    ScrollX(hwnd, r, pos);
  return 0;
}

// Lines per wheel notch from the system setting; WHEEL_PAGESCROLL pages.
void OnWheel(HWND hwnd, TreeRecord* r, WPARAM wParam) {
  if (StyleOf(hwnd) & TVS_NOSCROLL) return;
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  r->wheel_rest += GET_WHEEL_DELTA_WPARAM(wParam);
  const int notches = r->wheel_rest / WHEEL_DELTA;
  if (notches == 0) return;
  r->wheel_rest -= notches * WHEEL_DELTA;
  const int per =
      lines == 0xFFFFFFFFu ? PageRows(hwnd, r) : static_cast<int>(std::min(lines, 100u));
  ScrollTo(hwnd, r, VisibleIndex(r, Top(r)) - notches * per);
}

// The dotted lines of one row: from the item's column to its content, up
// to the previous sibling (or parent), down to the next sibling, and the
// through-lines of ancestors that have siblings below.
void DrawLines(HDC dc, TreeRecord* r, Item* item, const RowLayout& l, DWORD style) {
  const int root_levels = (style & TVS_LINESATROOT) ? 1 : 0;
  const int level = Level(item) + root_levels;
  if (level == 0) return;
  const int mid = (l.row.top + l.row.bottom) / 2;
  const int base = -r->x_offset - r->indent / 2;
  const int column = base + level * r->indent;
  const int content = !IsRectEmpty(&l.state)  ? l.state.left
                      : !IsRectEmpty(&l.icon) ? l.icon.left
                                              : l.label.left;
  MoveToEx(dc, column, mid, nullptr);
  LineTo(dc, content, mid);
  const bool above = item->prev || item->parent;
  MoveToEx(dc, column, above ? l.row.top : mid, nullptr);
  LineTo(dc, column, item->next ? l.row.bottom : mid + 1);
  int k = level - 1;
  for (Item* p = item->parent; p && k > 0; p = p->parent, --k) {
    if (!p->next) continue;
    const int x = base + k * r->indent;
    MoveToEx(dc, x, l.row.top, nullptr);
    LineTo(dc, x, l.row.bottom);
  }
}

void DrawButton(HDC dc, const RECT& button, COLORREF bk, bool expanded) {
  const HBRUSH ground = CreateSolidBrush(bk);
  FillRect(dc, &button, ground);
  DeleteObject(ground);
  FrameRect(dc, &button, GetSysColorBrush(COLOR_GRAYTEXT));
  const int cx = (button.left + button.right) / 2;
  const int cy = (button.top + button.bottom) / 2;
  RECT h{button.left + 2, cy, button.right - 2, cy + 1};
  FillRect(dc, &h, GetSysColorBrush(COLOR_WINDOWTEXT));
  if (!expanded) {
    RECT v{cx, button.top + 2, cx + 1, button.bottom - 2};
    FillRect(dc, &v, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
}

void Paint(HWND hwnd, TreeRecord* r, UINT message, WPARAM wParam) {
  r->invalid = false;
  SyncScroll(hwnd, r);
  ControlPaint paint(hwnd, message, wParam);
  HDC dc = paint.dc();
  RECT client;
  GetClientRect(hwnd, &client);
  const COLORREF bk = r->bk != CLR_NONE ? r->bk : GetSysColor(COLOR_WINDOW);
  HBRUSH ground = CreateSolidBrush(bk);
  FillRect(dc, &client, ground);
  DeleteObject(ground);
  const DWORD style = StyleOf(hwnd);
  const bool focused = GetFocus() == hwnd;
  const bool full_row = (style & TVS_FULLROWSELECT) != 0;
  const int height = ItemHeight(hwnd, r);
  HGDIOBJ old_font = SelectControlFont(dc, r);
  HPEN lines = nullptr;
  HGDIOBJ old_pen = nullptr;
  // Lines do not go with whole-row selection.
  if ((style & TVS_HASLINES) && !full_row) {
    const LOGBRUSH brush{BS_SOLID, r->line == CLR_DEFAULT ? GetSysColor(COLOR_GRAYTEXT) : r->line,
                         0};
    lines = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
    old_pen = SelectObject(dc, lines);
  }
  if ((style & TVS_TRACKSELECT) && r->hot && !r->hot_font)
    r->hot_font = DerivedFont(r, false, true);
  SetBkMode(dc, OPAQUE);
  NMTVCUSTOMDRAW record{};
  CustomDraw cd(hwnd, dc, client, &record.nmcd);
  if (!cd.SkipAll()) {
    int row = 0;
    for (Item* item = Top(r); item && row * height < client.bottom;
         item = NextVisible(r, item), ++row) {
      const uintptr_t handle = item->handle;
      const RowLayout l = Layout(hwnd, r, item, row, height);
      const bool selected = item == r->caret || (item->state & TVIS_DROPHILITED);
      const bool show_sel =
          item == r->drop || (selected && (focused || (style & TVS_SHOWSELALWAYS)));
      const bool hot = item == r->hot && (style & TVS_TRACKSELECT);
      record.nmcd.dwItemSpec = item->handle;
      record.nmcd.lItemlParam = item->param;
      record.nmcd.rc = l.row;
      record.nmcd.uItemState = (item == r->caret ? CDIS_SELECTED : 0) |
                               (item == r->caret && focused ? CDIS_FOCUS : 0) |
                               (hot ? CDIS_HOT : 0);
      record.iLevel = Level(item);
      // The drop target shows as selected whatever has the focus.
      const bool strong = focused || item == r->drop;
      const COLORREF plain = r->text != CLR_NONE ? r->text : GetSysColor(COLOR_WINDOWTEXT);
      record.clrText = show_sel ? GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT)
                       : hot    ? GetSysColor(COLOR_HOTLIGHT)
                                : plain;
      record.clrTextBk = show_sel ? GetSysColor(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : bk;
      HGDIOBJ font = hot && r->hot_font ? static_cast<HGDIOBJ>(r->hot_font) : ItemFont(r, item);
      SelectObject(dc, font);
      const DWORD answer = cd.ItemPrePaint();
      // The parent's answer may have deleted the item.
      item = FindHandle(r, handle);
      if (!item) break;
      if (!(answer & CDRF_NEWFONT)) SelectObject(dc, font);
      if (!(answer & CDRF_SKIPDEFAULT)) {
        if (full_row && show_sel) {
          const HBRUSH sel = CreateSolidBrush(record.clrTextBk);
          FillRect(dc, &l.row, sel);
          DeleteObject(sel);
        }
        if (lines) DrawLines(dc, r, item, l, style);
        if (!IsRectEmpty(&l.button))
          DrawButton(dc, l.button, bk, Expanded(item) && !(item->state & TVIS_EXPANDPARTIAL));
        const UINT state_image = (item->state & TVIS_STATEIMAGEMASK) >> 12;
        if (r->state_images && state_image)
          ImageList_Draw(r->state_images, static_cast<int>(state_image), dc, l.state.left,
                         l.state.top, ILD_TRANSPARENT);
        if (r->normal) {
          const int image = selected ? item->selected_image : item->image;
          // A cut item's image is ghosted: half blended into the background.
          const bool cut = (item->state & TVIS_CUT) != 0;
          ImageList_DrawEx(
              r->normal, image, dc, l.icon.left, l.icon.top, 0, 0, CLR_NONE, cut ? bk : CLR_DEFAULT,
              ILD_TRANSPARENT | (item->state & TVIS_OVERLAYMASK) | (cut ? ILD_BLEND50 : 0));
        }
        const std::u16string text = DisplayText(hwnd, item);
        SetTextColor(dc, record.clrText);
        SetBkColor(dc, record.clrTextBk);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        ExtTextOutW(dc, l.label.left + 2, l.label.top + (height - tm.tmHeight) / 2,
                    ETO_OPAQUE | ETO_CLIPPED, &l.label, text.c_str(),
                    static_cast<UINT>(text.size()), nullptr);
        if (item == r->caret && focused) DrawFocusRect(dc, full_row ? &l.row : &l.label);
      }
      cd.EndItem(answer);
    }
  }
  SelectObject(dc, old_font);
  if (lines) {
    SelectObject(dc, old_pen);
    DeleteObject(lines);
  }
}

// ---------------------------------------------------------------------------
// Mouse: a press is held with the capture until its release (a click) or a
// move out of the drag box (a drag). It is a state machine on the messages
// that follow rather than a nested loop, so input injected by a test and a
// subclass that takes the press itself see the same control.

constexpr DWORD kSearchPauseMs = 1000;   // type-ahead: a longer pause starts afresh
constexpr int kExpandAllLimit = 100000;  // "*" on a tree that keeps growing stops

void EndPress(HWND hwnd, TreeRecord* r) {
  const bool held = r->press != Press::kNone;
  r->press = Press::kNone;
  r->press_item = 0;
  if (held && GetCapture() == hwnd) {
    ReleaseCapture();
    // The parent learns that the press is over, whether it ends in a click,
    // a drag or somewhere else.
    SendSimpleNotify(hwnd, NM_RELEASEDCAPTURE);
  }
}

// With TVS_SINGLEEXPAND a click expands the new caret and collapses the
// branch of the old one (not with Ctrl held); TVN_SINGLEEXPAND may skip
// either half.
void SingleExpand(HWND hwnd, TreeRecord* r, uintptr_t old_handle, Item* item) {
  const uintptr_t h = item->handle;
  const LRESULT answer =
      NotifyTree(hwnd, TVN_SINGLEEXPAND, TVC_BYMOUSE, FindHandle(r, old_handle), FindHandle(r, h));
  Item* old = FindHandle(r, old_handle);
  if (old && !(answer & TVNRET_SKIPOLD) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
    // Every collapsed item is an ancestor of the old caret, not of the new.
    std::vector<uintptr_t> branch;
    for (Item* i = old; i; i = i->parent) {
      Item* now = FindHandle(r, h);
      if (!now || InsideOf(now, i)) break;
      branch.push_back(i->handle);
    }
    for (uintptr_t b : branch)
      if (Item* i = FindHandle(r, b)) Expand(hwnd, r, i, TVE_COLLAPSE, true);
  }
  if (Item* now = FindHandle(r, h); now && !(answer & TVNRET_SKIPNEW))
    Expand(hwnd, r, now, TVE_EXPAND, true);
}

void OnButtonDown(HWND hwnd, TreeRecord* r, UINT message, LPARAM lParam) {
  const bool had_focus = GetFocus() == hwnd;
  if (!had_focus) SetFocus(hwnd);
  KillTimer(hwnd, kEditTimer);
  r->edit_on_release = false;
  RelayToTips(hwnd, r, message, 0, lParam);
  Item* item = nullptr;
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const UINT where = HitTest(hwnd, r, pt, &item);
  const DWORD style = StyleOf(hwnd);
  const bool on_item =
      item && ((where & TVHT_ONITEM) || ((style & TVS_FULLROWSELECT) && where == TVHT_ONITEMRIGHT));
  if (message == WM_LBUTTONDBLCLK) {
    if (!SendSimpleNotify(hwnd, NM_DBLCLK) && on_item) {
      if (Item* i = FindHandle(r, item->handle)) Expand(hwnd, r, i, TVE_TOGGLE, true);
    }
    return;
  }
  EndPress(hwnd, r);
  r->press = message == WM_LBUTTONDOWN ? Press::kLeft : Press::kRight;
  r->press_at = pt;
  SetCapture(hwnd);
  if (message != WM_LBUTTONDOWN) {
    r->press_item = on_item ? item->handle : 0;
    return;
  }
  if (item && where == TVHT_ONITEMBUTTON) {
    Expand(hwnd, r, item, TVE_TOGGLE, true);
    return;
  }
  // The check toggles while the press is processed, so a handler of
  // NM_CLICK already sees the new state.
  if (item && where == TVHT_ONITEMSTATEICON && (style & TVS_CHECKBOXES)) ToggleCheck(hwnd, r, item);
  if (!on_item) return;
  const uintptr_t h = item->handle;
  r->press_item = h;
  // A second press on the caret's label edits it, once the double-click
  // time has passed without a double click.
  r->edit_on_release =
      had_focus && item == r->caret && where == TVHT_ONITEMLABEL && (style & TVS_EDITLABELS);
  const uintptr_t old = r->caret ? r->caret->handle : 0;
  if (SelectCaret(hwnd, r, item, TVC_BYMOUSE) && (style & TVS_SINGLEEXPAND) && old != h) {
    if (Item* now = FindHandle(r, h)) SingleExpand(hwnd, r, old, now);
  }
}

void TrackHot(HWND hwnd, TreeRecord* r, POINT pt) {
  Item* item = nullptr;
  const UINT where = HitTest(hwnd, r, pt, &item);
  Item* hot = (where & TVHT_ONITEM) ? item : nullptr;
  if (hot == r->hot) return;
  r->hot = hot;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
  TrackMouseEvent(&track);
  Redraw(hwnd, r);
}

void OnMouseMove(HWND hwnd, TreeRecord* r, WPARAM wParam, LPARAM lParam) {
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (r->press != Press::kNone) {
    const bool left = r->press == Press::kLeft;
    if (!(wParam & (left ? MK_LBUTTON : MK_RBUTTON))) {
      EndPress(hwnd, r);  // the release went elsewhere
    } else if (std::abs(pt.x - r->press_at.x) > GetSystemMetrics(SM_CXDRAG) ||
               std::abs(pt.y - r->press_at.y) > GetSystemMetrics(SM_CYDRAG)) {
      // Without a drag the press stays a click.
      Item* item = FindHandle(r, r->press_item);
      if (!item || (StyleOf(hwnd) & TVS_DISABLEDRAGDROP)) return;
      const POINT at = r->press_at;
      EndPress(hwnd, r);
      r->edit_on_release = false;
      {
        NMTREEVIEWW nm{};
        nm.action = 0;
        FillItem(item, &nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
        nm.ptDrag = at;
        SendNotify(hwnd, left ? TVN_BEGINDRAGW : TVN_BEGINRDRAGW, &nm.hdr);
      }
    }
    return;
  }
  if (StyleOf(hwnd) & TVS_TRACKSELECT) TrackHot(hwnd, r, pt);
  RelayToTips(hwnd, r, WM_MOUSEMOVE, wParam, lParam);
}

void OnButtonUp(HWND hwnd, TreeRecord* r, UINT message) {
  const Press want = message == WM_LBUTTONUP ? Press::kLeft : Press::kRight;
  if (r->press != want) return;
  EndPress(hwnd, r);
  if (want == Press::kRight) {
    // The parent's answer of 0 leaves the context menu to the default.
    if (!SendSimpleNotify(hwnd, NM_RCLICK)) {
      const DWORD pos = GetMessagePos();
      SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), static_cast<LPARAM>(pos));
    }
    return;
  }
  if (r->edit_on_release) SetTimer(hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
  r->edit_on_release = false;
  SendSimpleNotify(hwnd, NM_CLICK);
}

// ---------------------------------------------------------------------------
// Keys.

// "*": everything below the item, children loaded on the way.
void ExpandAll(HWND hwnd, TreeRecord* r, Item* item) {
  std::vector<uintptr_t> work{item->handle};
  for (int done = 0; !work.empty() && done < kExpandAllLimit; ++done) {
    Item* i = FindHandle(r, work.back());
    work.pop_back();
    if (!i) continue;
    const uintptr_t h = i->handle;
    if (!Expanded(i)) Expand(hwnd, r, i, TVE_EXPAND, true);
    if (Item* now = FindHandle(r, h))
      for (Item* c = now->last; c; c = c->prev) work.push_back(c->handle);
  }
}

Item* StepVisible(TreeRecord* r, Item* from, int steps) {
  Item* at = from;
  for (int k = 0; k < std::abs(steps); ++k) {
    Item* next = steps > 0 ? NextVisible(r, at) : PrevVisible(at);
    if (!next) break;
    at = next;
  }
  return at;
}

void OnKeyDown(HWND hwnd, TreeRecord* r, WPARAM wParam, LPARAM lParam) {
  NMTVKEYDOWN key{};
  key.wVKey = static_cast<WORD>(wParam);
  key.flags = static_cast<UINT>(lParam);
  // A nonzero answer keeps the key's character out of the search.
  r->skip_char = SendNotify(hwnd, TVN_KEYDOWN, &key.hdr) != 0;
  Item* caret = r->caret;
  Item* target = nullptr;
  const int page = std::max(1, PageRows(hwnd, r) - 1);
  switch (wParam) {
    case VK_UP:
      target = caret ? PrevVisible(caret) : r->first;
      break;
    case VK_DOWN:
      target = caret ? NextVisible(r, caret) : r->first;
      break;
    case VK_PRIOR:
      target = caret ? StepVisible(r, caret, -page) : r->first;
      break;
    case VK_NEXT:
      target = caret ? StepVisible(r, caret, page) : r->first;
      break;
    case VK_HOME:
      target = r->first;
      break;
    case VK_END:
      target = r->last ? LastVisibleBelow(r->last) : nullptr;
      break;
    case VK_LEFT:
      if (caret && Expanded(caret) && caret->first) {
        Expand(hwnd, r, caret, TVE_COLLAPSE, true);
        return;
      }
      target = caret ? caret->parent : nullptr;
      break;
    case VK_RIGHT:
      if (caret && !Expanded(caret)) {
        Expand(hwnd, r, caret, TVE_EXPAND, true);
        return;
      }
      target = caret ? caret->first : nullptr;
      break;
    case VK_BACK:
      target = caret ? caret->parent : nullptr;
      break;
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_MULTIPLY:
      r->skip_char = true;  // the keypad's "+", "-", "*" are not searched for
      if (caret && wParam == VK_MULTIPLY) ExpandAll(hwnd, r, caret);
      if (caret && wParam != VK_MULTIPLY)
        Expand(hwnd, r, caret, wParam == VK_ADD ? TVE_EXPAND : TVE_COLLAPSE, true);
      return;
    case VK_RETURN:
      SendSimpleNotify(hwnd, NM_RETURN);
      return;
    case VK_SPACE:
      if (caret && HasCheckBoxes(hwnd)) ToggleCheck(hwnd, r, caret);
      return;
    case VK_F2:
      // As the common edit-in-place key of trees.
      if (caret && (StyleOf(hwnd) & TVS_EDITLABELS)) EditLabel(hwnd, r, caret);
      return;
  }
  if (target) SelectCaret(hwnd, r, target, TVC_BYKEYBOARD);
}

bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
  return prefix.size() <= text.size() && CompareText(text.substr(0, prefix.size()), prefix) == 0;
}

// Incremental search among the shown items: a first character searches
// after the caret, a longer prefix from it; a repeated single character
// steps through the items starting with it.
void OnChar(HWND hwnd, TreeRecord* r, WPARAM wParam) {
  const bool skip = r->skip_char;
  r->skip_char = false;
  const auto c = static_cast<char16_t>(wParam);
  if (skip || c < 0x20 || c == 0x7F || !r->first) return;
  const DWORD now = GetTickCount();
  if (now - r->search_time > kSearchPauseMs) r->search.clear();
  r->search_time = now;
  if (c == u' ' && r->search.empty()) return;
  r->search += c;
  std::u16string prefix = r->search;
  const bool repeated =
      std::all_of(prefix.begin(), prefix.end(), [&](char16_t x) { return x == prefix[0]; });
  Item* start = r->caret && IsVisible(r->caret) ? r->caret : r->first;
  if (prefix.size() == 1 || repeated) {
    prefix.resize(1);
    start = NextVisible(r, start) ? NextVisible(r, start) : r->first;
  }
  Item* i = start;
  do {
    if (StartsWithNoCase(DisplayText(hwnd, i), prefix)) {
      SelectCaret(hwnd, r, i, TVC_BYKEYBOARD);
      return;
    }
    i = NextVisible(r, i) ? NextVisible(r, i) : r->first;
  } while (i != start);
}

}  // namespace tree

LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace tree;
  TreeRecord* r = Rec(hwnd);
  if (message == WM_SETFONT && r) {
    DropFonts(r);
    if (r->tips && r->tips == r->own_tips) SendMessageW(r->tips, WM_SETFONT, wParam, FALSE);
    Redraw(hwnd, r);
  }
  LRESULT handled = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &handled)) return handled;
  switch (message) {
    case WM_NCCREATE:
      AttachRecord(hwnd, new TreeRecord);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CREATE:
      QueryNotifyFormat(hwnd);
      if (r && HasCheckBoxes(hwnd)) BuildCheckImages(r);
      if (r && !(StyleOf(hwnd) & TVS_NOTOOLTIPS)) CreateTips(hwnd, r);
      return 0;
    case WM_DESTROY:
      if (r) {
        KillTimer(hwnd, kEditTimer);
        if (r->edit) EndEdit(hwnd, r, true);
        // Every item is announced before the window goes, as Win32 does.
        DeleteItem(hwnd, r, TVI_ROOT);
        DestroyTips(r);
      }
      return 0;
    case WM_NCDESTROY:
      if (r) {
        if (r->check_images) ImageList_Destroy(r->check_images);
        DropFonts(r);
      }
      DestroyRecord(hwnd);
      return 0;
  }
  if (!r) return DefWindowProcW(hwnd, message, wParam, lParam);
  const auto item_of = [&](LPARAM v) { return Find(r, reinterpret_cast<HTREEITEM>(v)); };
  if (LRESULT answer; HandleViewMessage(hwnd, r, message, wParam, true, &Paint, &answer))
    return answer;
  switch (message) {
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_STYLECHANGED:
      if (wParam == static_cast<WPARAM>(GWL_STYLE) && lParam) {
        const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
        if ((change->styleNew & TVS_CHECKBOXES) && !(change->styleOld & TVS_CHECKBOXES))
          BuildCheckImages(r);
        if ((change->styleNew ^ change->styleOld) & TVS_NOTOOLTIPS) {
          if (change->styleNew & TVS_NOTOOLTIPS)
            DestroyTips(r);
          else
            CreateTips(hwnd, r);
        }
        if (!(change->styleNew & TVS_TRACKSELECT)) r->hot = nullptr;
        SyncScroll(hwnd, r);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case TVM_INSERTITEMW:
      return reinterpret_cast<LRESULT>(
          Insert(hwnd, r, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)));
    case TVM_DELETEITEM:
      return DeleteItem(hwnd, r, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETITEMW:
      return GetItem(hwnd, r, reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW:
      return SetItem(hwnd, r, reinterpret_cast<const TVITEMW*>(lParam));
    case TVM_GETITEMSTATE: {
      Item* item = Find(r, reinterpret_cast<HTREEITEM>(wParam));
      return item ? static_cast<LRESULT>(item->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(
          NextItem(r, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(r->items.size());
    case TVM_GETVISIBLECOUNT: {
      RECT client;
      GetClientRect(hwnd, &client);
      return client.bottom / ItemHeight(hwnd, r);
    }
    case TVM_EXPAND:
      return Expand(hwnd, r, item_of(lParam), static_cast<UINT>(wParam), false);
    case TVM_SELECTITEM: {
      Item* item = lParam ? item_of(lParam) : nullptr;
      if (lParam && !item) return FALSE;
      switch (wParam) {
        case TVGN_CARET:
          return SelectCaret(hwnd, r, item, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
          if (r->drop) r->drop->state &= ~TVIS_DROPHILITED;
          r->drop = item;
          if (item) item->state |= TVIS_DROPHILITED;
          Redraw(hwnd, r);
          return TRUE;
        case TVGN_FIRSTVISIBLE: {
          if (!item) return FALSE;
          const uintptr_t h = item->handle;
          EnsureVisible(hwnd, r, item);
          item = FindHandle(r, h);
          if (!item || !IsVisible(item)) return FALSE;
          ScrollTo(hwnd, r, VisibleIndex(r, item));
          return TRUE;
        }
      }
      return FALSE;
    }
    case TVM_ENSUREVISIBLE: {
      Item* item = item_of(lParam);
      return item && EnsureVisible(hwnd, r, item) ? TRUE : FALSE;
    }
    case TVM_SORTCHILDREN: {
      Item* parent =
          (lParam && reinterpret_cast<HTREEITEM>(lParam) != TVI_ROOT) ? item_of(lParam) : nullptr;
      if (lParam && reinterpret_cast<HTREEITEM>(lParam) != TVI_ROOT && !parent) return FALSE;
      SortChildren(r, parent, wParam != 0, [&](Item* a, Item* b) {
        return CompareText(DisplayText(hwnd, a), DisplayText(hwnd, b)) < 0;
      });
      Redraw(hwnd, r);
      return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
      const auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
      if (!sort || !sort->lpfnCompare) return FALSE;
      Item* parent =
          (sort->hParent && sort->hParent != TVI_ROOT) ? Find(r, sort->hParent) : nullptr;
      if (sort->hParent && sort->hParent != TVI_ROOT && !parent) return FALSE;
      SortChildren(r, parent, wParam != 0, [&](Item* a, Item* b) {
        return sort->lpfnCompare(a->param, b->param, sort->lParam) < 0;
      });
      Redraw(hwnd, r);
      return TRUE;
    }
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = wParam == TVSIL_STATE ? r->state_images : r->normal;
      if (wParam != TVSIL_STATE && wParam != TVSIL_NORMAL) return 0;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      Redraw(hwnd, r);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE    ? r->state_images
                                       : wParam == TVSIL_NORMAL ? r->normal
                                                                : nullptr);
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR: {
      COLORREF& slot = message == TVM_SETBKCOLOR ? r->bk : r->text;
      const COLORREF old = slot;
      slot = static_cast<COLORREF>(lParam);
      Redraw(hwnd, r);
      return static_cast<LRESULT>(static_cast<LONG>(old));
    }
    case TVM_GETBKCOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(r->bk));
    case TVM_GETTEXTCOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(r->text));
    case TVM_SETLINECOLOR: {
      const COLORREF old = r->line;
      r->line = static_cast<COLORREF>(lParam);
      return static_cast<LRESULT>(static_cast<LONG>(old));
    }
    case TVM_GETLINECOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(r->line));
    case TVM_SETINDENT:
      r->indent = std::max(static_cast<int>(wParam), 0);
      Redraw(hwnd, r);
      return 0;
    case TVM_GETINDENT:
      return r->indent;
    case TVM_SETITEMHEIGHT: {
      const int old = ItemHeight(hwnd, r);
      const int h = static_cast<int>(static_cast<short>(LOWORD(wParam)));
      r->item_height = h > 0 ? h : -1;
      Redraw(hwnd, r);
      return old;
    }
    case TVM_GETITEMHEIGHT:
      return ItemHeight(hwnd, r);
    case TVM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lParam);
      if (!rc) return FALSE;
      Item* item = Find(r, *reinterpret_cast<HTREEITEM*>(rc));
      const int row = item ? RowIndex(r, item) : kHiddenRow;
      if (row == kHiddenRow) return FALSE;
      const RowLayout l = Layout(hwnd, r, item, row, ItemHeight(hwnd, r));
      *rc = wParam ? l.label : l.row;
      return TRUE;
    }
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      Item* item = nullptr;
      info->flags = HitTest(hwnd, r, info->pt, &item);
      info->hItem = Handle(item);
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      OnButtonDown(hwnd, r, message, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(hwnd, r, wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnButtonUp(hwnd, r, message);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) r->press = Press::kNone;
      return 0;
    case WM_MOUSELEAVE:
      if (r->hot) {
        r->hot = nullptr;
        Redraw(hwnd, r);
      }
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, r, wParam, lParam);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, r, wParam);
      return 0;
    case WM_TIMER:
      if (wParam == kEditTimer) {
        KillTimer(hwnd, kEditTimer);
        if (r->caret) EditLabel(hwnd, r, r->caret);
        return 0;
      }
      break;
    case WM_SIZE:
      SyncScroll(hwnd, r);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      return OnScroll(hwnd, r, message, wParam);
    case WM_MOUSEWHEEL:
      OnWheel(hwnd, r, wParam);
      return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (lParam && TipNotify(hwnd, r, reinterpret_cast<NMHDR*>(lParam), &result)) return result;
      return 0;
    }
    case WM_COMMAND:
      if (r->edit && reinterpret_cast<HWND>(lParam) == r->edit && HIWORD(wParam) == EN_CHANGE)
        OnEditChange(hwnd, r);
      return 0;
    case TVM_EDITLABELW: {
      Item* item = item_of(lParam);
      return item ? reinterpret_cast<LRESULT>(EditLabel(hwnd, r, item)) : 0;
    }
    case TVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(r->edit);
    case TVM_ENDEDITLABELNOW:
      return EndEdit(hwnd, r, wParam != 0) ? TRUE : FALSE;
    case TVM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(r->tips);
    case TVM_SETTOOLTIPS:
      return reinterpret_cast<LRESULT>(SetTips(hwnd, r, reinterpret_cast<HWND>(wParam)));
    case TVM_SETSCROLLTIME: {
      // Scrolling is immediate, so any limit is met; the value is kept.
      const UINT old = r->scroll_time;
      r->scroll_time = std::max(100u, static_cast<UINT>(wParam));
      return old;
    }
    case TVM_GETSCROLLTIME:
      return r->scroll_time;
    case TVM_CREATEDRAGIMAGE:
      return 0;  // drag images are not made: callers draw their own drop marks
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
