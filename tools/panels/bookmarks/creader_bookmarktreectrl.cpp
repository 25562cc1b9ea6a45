#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_outlinewalker.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/reader_outlineedit.h"

namespace bookmarktreectrl_detail {

constexpr int kTitleBuffer = 1022;
// Walks up item parents stop here; the tree is never deeper.
constexpr int kMaxTreeWalk = CPDF_OutlineWalker::kMaxDepth + 2;

LOGFONTW TreeLogFont() {
  LOGFONTW font{};
  font.lfHeight = 15;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = FF_SWISS;
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), font.lfFaceName);
  return font;
}

CKL_WideString ItemText(const FwTreeCtrl& tree, HTREEITEM item) {
  CKL_WideString text = tree.GetItemText(item);
  return text.GetLength() > kTitleBuffer ? text.Left(kTitleBuffer) : text;
}

}  // namespace bookmarktreectrl_detail

namespace bmtd = bookmarktreectrl_detail;

void CReader_BookmarkTitleEdit::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  if (!tree || !m_hWnd) return;
  RECT tree_client{};
  ::GetClientRect(tree, &tree_client);
  RECT rect{};
  ::GetWindowRect(m_hWnd, &rect);
  POINT origin{rect.left, rect.top};
  ::ScreenToClient(tree, &origin);
  const int width = tree_client.right - 2 - origin.x;
  if (width > 0 && width != rect.right - rect.left)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, rect.bottom - rect.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CReader_BookmarkTreeCtrl::CReader_BookmarkTreeCtrl(CBMTreeView* owner)
    : owner_(owner),
      selectedBack_(::GetSysColor(COLOR_HIGHLIGHT)),
      selectedText_(::GetSysColor(COLOR_HIGHLIGHTTEXT)),
      logFont_(bmtd::TreeLogFont()) {
  font_ = ::CreateFontIndirectW(&logFont_);
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(Reader_BookmarkResData());
  if (pack) {
    pressCursor_ = pack->LoadCursor(static_cast<UINT>(kBmPressCursor));
    pack->Release();
  }
}

CReader_BookmarkTreeCtrl::~CReader_BookmarkTreeCtrl() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  if (font_) ::DeleteObject(font_);
  if (pressCursor_) {
    if (::GetCursor() == pressCursor_) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    ::DestroyCursor(pressCursor_);
  }
}

// --- Records -----------------------------------------------------------------------------

void CReader_BookmarkTreeCtrl::SetItemDict(HTREEITEM item, CPDF_Dictionary* dict) {
  if (!item) return;
  BookmarkItemInfo& info = itemInfo_[item];
  if (info.dict == dict) return;
  Unbind(item, info.dict);
  info.dict = dict;
  if (dict) itemsOfDict_[dict].push_back(item);
}

void CReader_BookmarkTreeCtrl::Unbind(HTREEITEM item, const CPDF_Dictionary* dict) {
  auto it = dict ? itemsOfDict_.find(dict) : itemsOfDict_.end();
  if (it == itemsOfDict_.end()) return;
  std::erase(it->second, item);
  if (it->second.empty()) itemsOfDict_.erase(it);
}

void CReader_BookmarkTreeCtrl::EraseRecord(HTREEITEM item) {
  auto it = itemInfo_.find(item);
  if (it == itemInfo_.end()) return;
  Unbind(item, it->second.dict);
  itemInfo_.erase(it);
}

CPDF_Dictionary* CReader_BookmarkTreeCtrl::GetItemDict(HTREEITEM item) const {
  if (item == TVI_ROOT) return owner_ ? Reader_OutlineRoot(owner_->GetDocument()) : nullptr;
  auto it = itemInfo_.find(item);
  return it != itemInfo_.end() ? it->second.dict : nullptr;
}

CPDF_Array* CReader_BookmarkTreeCtrl::GetItemDest(HTREEITEM item, CPDF_Document* document) const {
  return CPDF_Bookmark(GetItemDict(item)).GetDest(document);
}

CPDF_Dictionary* CReader_BookmarkTreeCtrl::GetItemActionDict(HTREEITEM item) const {
  return CPDF_Bookmark(GetItemDict(item)).GetAction().GetDict();
}

void CReader_BookmarkTreeCtrl::SetItemFont(HTREEITEM item, const LOGFONTW& font) {
  if (item) itemInfo_[item].font = font;
}

bool CReader_BookmarkTreeCtrl::GetItemFont(HTREEITEM item, LOGFONTW* font) const {
  auto it = itemInfo_.find(item);
  if (it == itemInfo_.end() || !it->second.font.lfFaceName[0]) return false;
  if (font) *font = it->second.font;
  return true;
}

void CReader_BookmarkTreeCtrl::SetItemColor(HTREEITEM item, int32_t color) {
  if (item) itemInfo_[item].color = color;
}

int32_t CReader_BookmarkTreeCtrl::GetItemColor(HTREEITEM item) const {
  auto it = itemInfo_.find(item);
  return it != itemInfo_.end() ? it->second.color : -1;
}

void CReader_BookmarkTreeCtrl::SetItemBold(HTREEITEM item, bool bold) {
  if (item) SetItemState(item, bold ? TVIS_BOLD : 0, TVIS_BOLD);
}

bool CReader_BookmarkTreeCtrl::IsItemBold(HTREEITEM item) const {
  return item && (GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0;
}

void CReader_BookmarkTreeCtrl::SetItemItalic(HTREEITEM item, bool italic) {
  if (!item) return;
  LOGFONTW font = logFont_;
  GetItemFont(item, &font);
  font.lfItalic = italic ? 1 : 0;
  SetItemFont(item, font);
}

HTREEITEM CReader_BookmarkTreeCtrl::FindItemByDict(const CPDF_Dictionary* dict) const {
  auto it = dict ? itemsOfDict_.find(dict) : itemsOfDict_.end();
  return it != itemsOfDict_.end() ? it->second.back() : nullptr;
}

bool CReader_BookmarkTreeCtrl::HasItemForDict(const CPDF_Dictionary* dict) const {
  return FindItemByDict(dict) != nullptr;
}

void CReader_BookmarkTreeCtrl::ForgetItems(HTREEITEM item) {
  if (!item) {
    itemInfo_.clear();
    itemsOfDict_.clear();
    return;
  }
  std::vector<HTREEITEM> stack{item};
  while (!stack.empty()) {
    HTREEITEM at = stack.back();
    stack.pop_back();
    EraseRecord(at);
    if (at == currentItem_) currentItem_ = nullptr;
    if (at == hotItem_) hotItem_ = nullptr;
    if (at == cutItem_) cutItem_ = nullptr;
    for (HTREEITEM child = GetChildItem(at); child; child = GetNextSiblingItem(child))
      stack.push_back(child);
  }
}

void CReader_BookmarkTreeCtrl::ResetState() {
  itemInfo_.clear();
  itemsOfDict_.clear();
  currentItem_ = hotItem_ = nullptr;
  pressRect_ = RECT{};
  pressItem_ = nullptr;
  quickClick_ = dragging_ = false;
  dragItem_ = dropTarget_ = hoverExpandItem_ = nullptr;
  dropPosition_ = 0;
  editingItem_ = cutItem_ = nullptr;
  listDirty_ = true;
}

bool CReader_BookmarkTreeCtrl::IsDescendant(HTREEITEM ancestor, HTREEITEM item) const {
  if (!ancestor || !item) return false;
  int steps = 0;
  for (HTREEITEM at = GetParentItem(item); at && steps < bmtd::kMaxTreeWalk;
       at = GetParentItem(at), ++steps)
    if (at == ancestor) return true;
  return false;
}

int32_t CReader_BookmarkTreeCtrl::DepthOf(HTREEITEM item) const {
  int32_t depth = 0;
  for (HTREEITEM at = item; at && depth < bmtd::kMaxTreeWalk; at = GetParentItem(at)) ++depth;
  return depth;
}

// --- Copies --------------------------------------------------------------------------------

HTREEITEM CReader_BookmarkTreeCtrl::CopyItem(HTREEITEM source, HTREEITEM parent,
                                             HTREEITEM insert_after) {
  const CKL_WideString text = bmtd::ItemText(*this, source);
  HTREEITEM copy = InsertItem(text, kBookmarkImage, kBookmarkImage, parent, insert_after);
  if (!copy) return nullptr;
  auto it = itemInfo_.find(source);
  if (it != itemInfo_.end()) {
    BookmarkItemInfo info = it->second;
    CPDF_Dictionary* dict = std::exchange(info.dict, nullptr);
    itemInfo_[copy] = info;
    SetItemDict(copy, dict);
  }
  SetItemBold(copy, IsItemBold(source));
  if (ItemHasChildren(source)) {
    TVITEMW tv{};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = copy;
    tv.cChildren = 1;
    SetItem(&tv);
  }
  return copy;
}

HTREEITEM CReader_BookmarkTreeCtrl::CopyBranch(HTREEITEM source, HTREEITEM new_parent,
                                               HTREEITEM insert_after) {
  struct Pending {
    HTREEITEM source;
    HTREEITEM copy;
  };
  if (ItemHasChildren(source) && !GetChildItem(source) && owner_) owner_->LoadChildren(source);
  HTREEITEM top = CopyItem(source, new_parent, insert_after);
  if (!top) return nullptr;
  std::vector<Pending> stack{{source, top}};
  std::vector<Pending> expand;
  while (!stack.empty()) {
    const Pending at = stack.back();
    stack.pop_back();
    if (GetItemState(at.source, TVIS_EXPANDED) & TVIS_EXPANDED) expand.push_back(at);
    for (HTREEITEM child = GetChildItem(at.source); child; child = GetNextSiblingItem(child)) {
      if (ItemHasChildren(child) && !GetChildItem(child) && owner_) owner_->LoadChildren(child);
      HTREEITEM copy = CopyItem(child, at.copy, TVI_LAST);
      if (copy) stack.push_back({child, copy});
    }
  }
  for (const Pending& at : expand) Expand(at.copy, TVE_EXPAND);
  return top;
}

// --- The ordered list ------------------------------------------------------------------------

void CReader_BookmarkTreeCtrl::UpdateOrderedList(CPDF_Dictionary* dict, CPDF_Dictionary* other,
                                                 int32_t mode) {
  CPDF_OutlineWalker* walker = owner_ ? owner_->GetWalker() : nullptr;
  if (!walker) return;
  const std::vector<CPDF_Dictionary*> subtree = walker->ListSubtree(dict);
  const std::unordered_set<CPDF_Dictionary*> moving(subtree.begin(), subtree.end());
  std::vector<CPDF_Dictionary*> rest;
  for (CPDF_Dictionary* entry : orderedList_)
    if (!moving.count(entry)) rest.push_back(entry);
  if (mode != 1) {
    size_t at = 0;
    if (other) {
      auto it = std::find(rest.begin(), rest.end(), other);
      at = it == rest.end() ? rest.size() : static_cast<size_t>(it - rest.begin()) + 1;
      if (mode == 2 && it != rest.end()) {
        // After other's own descendants.
        const std::vector<CPDF_Dictionary*> below = walker->ListSubtree(other);
        const std::unordered_set<CPDF_Dictionary*> under(below.begin(), below.end());
        while (at < rest.size() && under.count(rest[at])) ++at;
      }
    }
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(at), subtree.begin(), subtree.end());
  }
  orderedList_ = std::move(rest);
  listDirty_ = false;
}

void CReader_BookmarkTreeCtrl::RefreshOrderedList() {
  CPDF_OutlineWalker* walker = owner_ ? owner_->GetWalker() : nullptr;
  if (listDirty_ && walker) {
    orderedList_ = walker->ListAll();
    listDirty_ = false;
  }
  listBuilt_ = true;
}

int32_t CReader_BookmarkTreeCtrl::PageOfDict(CPDF_Document* document, CPDF_Dictionary* dict) {
  if (!dict) return -1;
  CPDF_Bookmark bookmark(dict);
  CPDF_Array* dest = bookmark.GetDest(document);
  if (!dest) dest = bookmark.GetAction().GetDest(document);
  return dest ? CPDF_Dest(dest).GetPageIndex(document) : -1;
}

int32_t CReader_BookmarkTreeCtrl::PageOfItem(HTREEITEM item) const {
  return PageOfDict(owner_ ? owner_->GetDocument() : nullptr, GetItemDict(item));
}

CPDF_Dictionary* CReader_BookmarkTreeCtrl::FindBookmarkForPage(CPDF_Document* document,
                                                               int32_t page_index) const {
  CPDF_Dictionary* best = nullptr;
  int32_t best_page = -1;
  for (CPDF_Dictionary* entry : orderedList_) {
    const int32_t page = PageOfDict(document, entry);
    if (page == page_index) return entry;
    if (page >= 0 && page < page_index && page > best_page) {
      best = entry;
      best_page = page;
    }
  }
  return best;
}

void CReader_BookmarkTreeCtrl::ExpandToBookmark(CPDF_Dictionary* target, CPDF_Dictionary* dict) {
  if (!dict) return;
  // The chain up to the root, nearest last; a "Parent" circle ends it.
  CPDF_Dictionary* root = owner_ ? Reader_OutlineRoot(owner_->GetDocument()) : nullptr;
  std::vector<CPDF_Dictionary*> chain;
  std::unordered_set<const CPDF_Dictionary*> seen;
  for (CPDF_Dictionary* at = dict; at && at != root && seen.insert(at).second;
       at = at->GetDict("Parent"))
    chain.push_back(at);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    HTREEITEM item = FindItemByDict(*it);
    if (!item) continue;
    if (*it != dict || ItemHasChildren(item)) Expand(item, TVE_EXPAND);
  }
  if (dict != target) return;
  HTREEITEM item = FindItemByDict(dict);
  if (!item) return;
  SelectItem(item);
  SetCurrentItem(item);
}

void CReader_BookmarkTreeCtrl::SetCurrentItem(HTREEITEM item) {
  if (currentItem_ && currentItem_ != item) {
    SetItemImage(currentItem_, kBookmarkImage, kBookmarkImage);
    InvalidateRow(currentItem_, kBookmarkPressMargin);
  }
  currentItem_ = item;
  if (item) SetItemImage(item, kBookmarkImageCurrent, kBookmarkImageCurrent);
}

int32_t CReader_BookmarkTreeCtrl::SyncCurrentToPage(int32_t page_index) {
  CReader_App* app = owner_ ? owner_->GetApp() : nullptr;
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  if (!view) return 1;
  if (currentItem_ && PageOfItem(currentItem_) == page_index) return 1;
  CReader_PageView* page_view = view->GetPageView(page_index);
  if (!page_view) return 1;
  // A page view the page window has laid out is a visible one; going
  // through them one by one in page order sorted them all each time.
  if (page_view->GetRegionData()) return 1;
  HTREEITEM found = nullptr;
  for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item))
    if (PageOfItem(item) == page_index) {
      found = item;
      break;
    }
  SetCurrentItem(found);
  return 1;
}

int32_t CReader_BookmarkTreeCtrl::MarkCurrentForPageRecord(const CReader_SyncToPageRecord& record) {
  HTREEITEM found = nullptr;
  for (const auto& [item, info] : itemInfo_)
    if (info.dict && PageOfItem(item) == record.pageIndex) {
      found = item;
      break;
    }
  SetCurrentItem(found);
  return 1;
}

void CReader_BookmarkTreeCtrl::SelectAsKey(HTREEITEM item) {
  if (!item) return;
  if (item != currentItem_) SetItemImage(item, kBookmarkImage, kBookmarkImage);
  SelectItem(item);
  SetFocus();
}

void CReader_BookmarkTreeCtrl::InvalidateRow(HTREEITEM item, int left_widen) {
  RECT row{};
  if (!item || !GetItemRect(item, &row, FALSE)) return;
  row.left -= left_widen;
  InvalidateRect(&row, FALSE);
}

// --- Painting -----------------------------------------------------------------------------

BOOL CReader_BookmarkTreeCtrl::OnEraseBkgnd(HDC) { return TRUE; }

void CReader_BookmarkTreeCtrl::OnPaint() {
  PAINTSTRUCT ps{};
  HDC screen = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  // The tree of a collapsed panel is shown at no width: nothing to draw.
  if (::IsRectEmpty(&client)) {
    ::EndPaint(m_hWnd, &ps);
    return;
  }
  if (owner_) owner_->FillImages();
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old_bitmap = ::SelectObject(memory, bitmap);
  RECT clip = ps.rcPaint;
  HRGN region = ::CreateRectRgnIndirect(&clip);
  ::SelectClipRgn(memory, region);
  ::DeleteObject(region);
  // The tree's own painting first (PRF_CLIENT).
  DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), 0x4);

  const bool focused = ::GetFocus() == m_hWnd;
  const COLORREF back = static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR));
  const COLORREF window_back =
      back == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_WINDOW) : back;
  HFONT control_font = GetFont() ? GetFont() : font_;
  const UINT count = GetVisibleCount() + 1;
  HTREEITEM item = GetFirstVisibleItem();
  ::SetBkMode(memory, OPAQUE);
  for (UINT i = 0; item && i < count; ++i, item = GetNextVisibleItem(item)) {
    auto info = itemInfo_.find(item);
    if (info == itemInfo_.end()) continue;
    LOGFONTW font{};
    if (!GetItemFont(item, &font)) ::GetObjectW(control_font, sizeof(font), &font);
    if (IsItemBold(item)) font.lfWeight = FW_BOLD;
    HFONT item_font = ::CreateFontIndirectW(&font);
    HGDIOBJ old_font = ::SelectObject(memory, item_font);
    const UINT state = GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED | TVIS_CUT);
    const bool selected = item == GetSelectedItem() || (state & TVIS_DROPHILITED);
    COLORREF fill = window_back;
    COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    if (!selected) {
      if (info->second.color != -1) text = static_cast<COLORREF>(info->second.color);
    } else if (focused) {
      fill = selectedBack_;
      text = selectedText_;
    } else {
      fill = inactiveSelectedBack_;
      text = info->second.color != -1 ? static_cast<COLORREF>(info->second.color)
                                      : inactiveSelectedText_;
    }
    RECT rect{};
    GetItemRect(item, &rect, TRUE);
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(memory, &rect, brush);
    ::DeleteObject(brush);
    ::SetBkColor(memory, fill);
    ::SetTextColor(memory, text);
    const CKL_WideString title = bmtd::ItemText(*this, item);
    ::TextOutW(memory, rect.left + 2, rect.top + 1, title, title.GetLength());
    ::SelectObject(memory, old_font);
    ::DeleteObject(item_font);
    if (state & TVIS_CUT) {
      HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL));
      if (images)
        ::ImageList_Draw(images,
                         item == currentItem_ ? kBookmarkImageCurrentCut : kBookmarkImageCut,
                         memory, rect.left - 19, rect.top + 1, ILD_TRANSPARENT);
    }
  }
  ::BitBlt(screen, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, memory,
           clip.left, clip.top, SRCCOPY);
  ::SelectObject(memory, old_bitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::EndPaint(m_hWnd, &ps);
}

// --- Keys -------------------------------------------------------------------------------------

int32_t CReader_BookmarkTreeCtrl::CommandIdOf(uint32_t text_id) const {
  CReader_BookmarkPanel* panel = owner_ ? owner_->GetPanel() : nullptr;
  return panel ? panel->CommandIdForText(Reader_BookmarkString(panel->GetApp(), text_id)) : 0;
}

int32_t CReader_BookmarkTreeCtrl::SendPanelCommand(uint32_t text_id) {
  CReader_BookmarkPanel* panel = owner_ ? owner_->GetPanel() : nullptr;
  if (!panel) return 0;
  return panel->OnCommand(owner_->GetDocument(), CommandIdOf(text_id), 0);
}

void CReader_BookmarkTreeCtrl::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (!currentItem_ && GetSelectedItem()) SetCurrentItem(GetSelectedItem());
  FwEdit* editor = GetEditControl();
  const bool editing = editor && editor->m_hWnd && ::IsWindowVisible(editor->m_hWnd);
  const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  switch (vk) {
    case VK_RETURN:
      if (editing) {
        editor->SendMessage(WM_KEYDOWN, vk, 0);
      } else if (HTREEITEM caret = GetSelectedItem()) {
        SetCurrentItem(caret);
        if (owner_) owner_->GoToBookmark(caret);
      }
      return;
    case VK_ESCAPE:
      if (editing) editor->SendMessage(WM_KEYDOWN, vk, 0);
      return;
    case VK_HOME:
    case VK_PRIOR:
      SelectAsKey(GetRootItem());
      return;
    case VK_END:
    case VK_NEXT: {
      HTREEITEM last = GetRootItem();
      for (HTREEITEM next = last; next; next = GetNextVisibleItem(next)) last = next;
      SelectAsKey(last);
      return;
    }
    case VK_UP:
    case VK_DOWN: {
      HTREEITEM caret = GetSelectedItem();
      HTREEITEM to = !caret        ? GetRootItem()
                     : vk == VK_UP ? GetPrevVisibleItem(caret)
                                   : GetNextVisibleItem(caret);
      if (to) SelectAsKey(to);
      return;
    }
    case VK_DELETE:
      SendPanelCommand(kBmTextDelete);
      return;
    case 'V':
      if (ctrl) SendPanelCommand(kBmTextPasteAfter);
      return;
    case 'X':
      if (ctrl && !SendPanelCommand(kBmTextCut)) FwTreeCtrl::OnKeyDown(vk, repeat, flags);
      return;
    default:
      FwTreeCtrl::OnKeyDown(vk, repeat, flags);
  }
}

BOOL CReader_BookmarkTreeCtrl::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_hWnd) {
    OnKeyDown(VK_RETURN, 1, 0);
    return TRUE;
  }
  return FwTreeCtrl::PreTranslateMessage(msg);
}

// --- Mouse ------------------------------------------------------------------------------------

bool CReader_BookmarkTreeCtrl::PressArea(HTREEITEM item, RECT* rect) const {
  if (!item || !GetItemRect(item, rect, TRUE)) return false;
  rect->left -= kBookmarkPressMargin;
  return true;
}

void CReader_BookmarkTreeCtrl::OnLButtonDown(UINT flags, POINT point) {
  HTREEITEM item = HitTest(point);
  RECT area{};
  if (!PressArea(item, &area) || !::PtInRect(&area, point)) {
    FwTreeCtrl::OnLButtonDown(flags, point);
    return;
  }
  pressRect_ = area;
  pressItem_ = item;
  lastMouse_ = point;
  quickClick_ = true;
  SetTimer(kBookmarkQuickClickTimer, 300);
  dragging_ = true;
  SetCapture();
  if (pressCursor_) ::SetCursor(pressCursor_);
}

int32_t CReader_BookmarkTreeCtrl::DropPositionAt(POINT point, HTREEITEM* target) const {
  *target = nullptr;
  HTREEITEM item = HitTest(point);
  RECT area{};
  if (!item || !PressArea(item, &area) || !::PtInRect(&area, point)) return 0;
  if (item == dragItem_ || IsDescendant(dragItem_, item)) return 0;
  *target = item;
  if (item == GetRootItem() && point.y <= area.top + 3) return 3;
  return point.x >= area.left + kBookmarkPressMargin ? 1 : 2;
}

void CReader_BookmarkTreeCtrl::EraseDropMark() {
  if (dropMark_.right > dropMark_.left) InvalidateRect(&dropMark_, FALSE);
  dropMark_ = RECT{};
}

void CReader_BookmarkTreeCtrl::ShowDropMark(HTREEITEM target, int32_t position) {
  RECT text{};
  if (!target || !GetItemRect(target, &text, TRUE)) return;
  const int x = position == 1 ? text.left : text.left - kBookmarkPressMargin;
  const int y = position == 3 ? text.top : text.bottom - 1;
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  for (int i = 0; i < 3; ++i) {
    ::MoveToEx(dc, x + i, y - 2 + i, nullptr);
    ::LineTo(dc, x + i, y + 3 - i);
  }
  ::SelectObject(dc, pen);
  const COLORREF colour = ::GetSysColor(COLOR_WINDOWTEXT);
  for (int px = x + 3; px < text.right; px += 2) ::SetPixel(dc, px, y, colour);
  ::ReleaseDC(m_hWnd, dc);
  dropMark_ = RECT{x, y - 3, text.right + 1, y + 4};
}

void CReader_BookmarkTreeCtrl::OnMouseMove(UINT flags, POINT point) {
  // A move message without a move (the layer repeats the position) keeps
  // the quick click.
  if (point.x != lastMouse_.x || point.y != lastMouse_.y) quickClick_ = false;
  lastMouse_ = point;
  EraseDropMark();
  HTREEITEM under = HitTest(point);
  if (hoverExpandItem_ && under != hoverExpandItem_) {
    KillTimer(kBookmarkHoverExpandTimer);
    hoverExpandItem_ = nullptr;
  }
  if (dragging_) {
    if (!dragItem_) {
      dragItem_ = pressItem_ ? pressItem_ : under;
      if (dragItem_) SelectItem(dragItem_);
    }
    HTREEITEM target = nullptr;
    dropPosition_ = DropPositionAt(point, &target);
    dropTarget_ = target;
    if (dropPosition_) {
      if (target != hoverExpandItem_ && ItemHasChildren(target) &&
          !(GetItemState(target, TVIS_EXPANDED) & TVIS_EXPANDED)) {
        hoverExpandItem_ = target;
        SetTimer(kBookmarkHoverExpandTimer, 750);
      }
      ShowDropMark(target, dropPosition_);
    }
  } else {
    RECT area{};
    HTREEITEM hot =
        under && PressArea(under, &area) && ::PtInRect(&area, point) && under != GetSelectedItem()
            ? under
            : nullptr;
    if (hot != hotItem_) {
      if (hotItem_) {
        itemInfo_[hotItem_].font.lfUnderline = 0;
        InvalidateRow(hotItem_, 0);
      }
      hotItem_ = hot;
      if (hot) {
        itemInfo_[hot].font.lfUnderline = 1;
        InvalidateRow(hot, 0);
      }
    }
  }
  FwTreeCtrl::OnMouseMove(flags, point);
}

void CReader_BookmarkTreeCtrl::EndDrag() {
  EraseDropMark();
  pressRect_ = RECT{};
  pressItem_ = nullptr;
  dragging_ = false;
  dragItem_ = dropTarget_ = nullptr;
  dropPosition_ = 0;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CReader_BookmarkTreeCtrl::Drop() {
  HTREEITEM drag = dragItem_;
  HTREEITEM target = dropTarget_;
  const int32_t position = dropPosition_;
  if (!owner_ || !drag || !target || !position) return;
  CPDF_Dictionary* moved = GetItemDict(drag);
  HTREEITEM old_parent = GetParentItem(drag);
  CPDF_Dictionary* old_parent_dict = GetItemDict(old_parent ? old_parent : TVI_ROOT);
  HTREEITEM old_prev = GetPrevSiblingItem(drag);
  CPDF_Dictionary* old_prev_dict = GetItemDict(old_prev);
  HTREEITEM new_parent = position == 3 ? nullptr : position == 1 ? target : GetParentItem(target);
  HTREEITEM new_prev = position == 2 ? target : nullptr;
  // The outline moves first: when it refuses (a damaged chain, a direct
  // item) the tree stays as it is.
  if (!owner_->MoveItem(drag, new_parent, new_prev)) return;
  HTREEITEM copy = nullptr;
  if (position == 3) {
    copy = CopyBranch(drag, TVI_ROOT, TVI_FIRST);
  } else if (position == 1) {
    Expand(target, TVE_EXPAND);
    copy = CopyBranch(drag, target, TVI_FIRST);
    Expand(target, TVE_EXPAND);
  } else {
    copy = CopyBranch(drag, new_parent ? new_parent : TVI_ROOT, target);
  }
  if (copy) {
    if (drag == currentItem_) currentItem_ = nullptr;
    ForgetItems(drag);
    DeleteItem(drag);
    if (old_parent && !GetChildItem(old_parent)) {
      TVITEMW tv{};
      tv.mask = TVIF_CHILDREN;
      tv.hItem = old_parent;
      tv.cChildren = 0;
      SetItem(&tv);
    }
    cutItem_ = nullptr;
    SelectItem(copy);
    InvalidateRow(copy, 0);
    CPDF_Dictionary* other = nullptr;
    if (position == 1) {
      other = GetItemDict(target);
    } else if (position == 2) {
      CPDF_OutlineWalker* walker = owner_->GetWalker();
      const std::vector<CPDF_Dictionary*> below =
          walker ? walker->ListSubtree(GetItemDict(target)) : std::vector<CPDF_Dictionary*>{};
      other = below.empty() ? GetItemDict(target) : below.back();
    }
    owner_->OnMoved(moved, old_parent_dict, old_prev_dict, other);
  }
  if (CReader_BookmarkPanel* panel = owner_->GetPanel())
    panel->MarkDocumentModified(owner_->GetDocument(), 1);
}

void CReader_BookmarkTreeCtrl::OnLButtonUp(UINT flags, POINT point) {
  if (pressRect_.right <= pressRect_.left) {
    SetFocus();
    FwTreeCtrl::OnLButtonUp(flags, point);
    return;
  }
  HTREEITEM item = HitTest(point);
  if (dragging_ && dragItem_ && dropTarget_ && dropPosition_) {
    Drop();
  } else if (item && item == pressItem_) {
    RECT text{};
    GetItemRect(item, &text, TRUE);
    if (item == GetSelectedItem() && quickClick_ && ::PtInRect(&text, point) && !editingItem_) {
      EndDrag();
      editingItem_ = item;
      EditLabel(item);
      return;
    }
    SelectItem(item);
    SetFocus();
    SetCurrentItem(item);
    PostMessage(kBookmarkGoToMessage, 0, reinterpret_cast<LPARAM>(item));
  }
  EndDrag();
  CReader_App* app = owner_ ? owner_->GetApp() : nullptr;
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  if (GetSelectedItem() && document) document->SetSelection(kBookmarkHandlerName, nullptr);
}

void CReader_BookmarkTreeCtrl::OnRButtonDown(UINT, POINT) {}

void CReader_BookmarkTreeCtrl::OnRButtonUp(UINT, POINT point) {
  HTREEITEM item = HitTest(point);
  if (!item) return;
  if (!currentItem_ && GetSelectedItem()) SetCurrentItem(GetSelectedItem());
  if (item != currentItem_) SetItemImage(item, kBookmarkImage, kBookmarkImage);
  SelectItem(item);
}

void CReader_BookmarkTreeCtrl::OnTimer(UINT_PTR id) {
  KillTimer(id);
  if (id == kBookmarkQuickClickTimer) {
    quickClick_ = false;
  } else if (id == kBookmarkHoverExpandTimer) {
    if (hoverExpandItem_) Expand(hoverExpandItem_, TVE_EXPAND);
    hoverExpandItem_ = nullptr;
  } else {
    FwTreeCtrl::OnTimer(id);
  }
}

BOOL CReader_BookmarkTreeCtrl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT* result) {
  if (message == kBookmarkGoToMessage) {
    HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
    if (owner_ && itemInfo_.count(item)) owner_->GoToBookmark(item);
    *result = 0;
    return TRUE;
  }
  // Drawn into another surface without a paint first.
  if ((message == WM_PRINT || message == WM_PRINTCLIENT) && owner_) owner_->FillImages();
  return FwTreeCtrl::OnMessage(message, wParam, lParam, result);
}

// --- Reflected notifications ---------------------------------------------------------------------

void CReader_BookmarkTreeCtrl::OnItemExpanding(NMTREEVIEWW* info) {
  HTREEITEM item = info->itemNew.hItem;
  HTREEITEM caret = GetSelectedItem();
  if (caret && IsDescendant(item, caret) && (info->action & TVE_COLLAPSE)) {
    SetItemImage(item, kBookmarkImage, kBookmarkImage);
    SetCurrentItem(caret);
  }
  if ((info->action & TVE_EXPAND) && ItemHasChildren(item) && !GetChildItem(item) && owner_)
    owner_->LoadChildren(item);
}

BOOL CReader_BookmarkTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                             LRESULT* result) {
  if (message != WM_NOTIFY || !lParam)
    return FwTreeCtrl::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case TVN_ITEMEXPANDINGW:
      OnItemExpanding(reinterpret_cast<NMTREEVIEWW*>(lParam));
      if (result) *result = 0;
      return TRUE;
    case TVN_SELCHANGEDW:
      if (owner_) owner_->OnSelectionChanged();
      if (result) *result = 0;
      return TRUE;
    case TVN_BEGINLABELEDITW: {
      FwEdit* editor = GetEditControl();
      if (editor && editor->m_hWnd && !titleEdit_.m_hWnd) {
        titleEdit_.tree = m_hWnd;
        titleEdit_.SubclassWindow(editor->m_hWnd);
      }
      if (result) *result = 0;
      return TRUE;
    }
    case TVN_ENDLABELEDITW: {
      if (titleEdit_.m_hWnd) titleEdit_.UnsubclassWindow();
      auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
      HTREEITEM item = info->item.hItem;
      if (info->item.pszText) {
        editingItem_ = nullptr;
        CKL_WideString text(info->item.pszText);
        if (text.GetLength() > bmtd::kTitleBuffer) text = text.Left(bmtd::kTitleBuffer);
        // The editor holds no more than its buffer: a longer title left as
        // it was compares equal to its own first characters.
        const CKL_WideString old = bmtd::ItemText(*this, item);
        if (!text.IsEmpty() && text != old) {
          SetItemText(item, text);
          if (owner_) owner_->RenameItem(item, text, nullptr);
        }
      }
      editingItem_ = nullptr;
      if (result) *result = 0;
      return TRUE;
    }
    default:
      return FwTreeCtrl::OnChildNotify(message, wParam, lParam, result);
  }
}
