#include "epub/panels/cepub_bookmarkpanel.h"

#include <string>

#include "app/chrome/creader_docklayout.h"
#include "app/objects/application/creader_app.h"
#include "epub/cepub_engine.h"
#include "epub/panels/epub_panelresources.h"
#include "epub/view/iepub_viewservice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace epub_bookmarks {

constexpr uint32_t kTabImage = 28705;
constexpr uint32_t kStripBitmap = 1008;
constexpr uint32_t kPressCursor = 28707;
constexpr uint32_t kCaption = 28701;
constexpr uint32_t kTooltip = 28702;
constexpr int kPressMargin = 20;  // the press area reaches this far left of the text

}  // namespace epub_bookmarks

namespace eb = epub_bookmarks;

// --- The tree ---------------------------------------------------------------

CEPUB_BookmarkTree::CEPUB_BookmarkTree(CEPUB_BookmarkPanel* panel) : panel_(panel) {
  LOGFONTW font{};
  font.lfHeight = 15;
  font.lfWidth = 0;
  font.lfWeight = FW_NORMAL;
  font.lfPitchAndFamily = FF_SWISS;
  font.lfCharSet = DEFAULT_CHARSET;
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), font.lfFaceName);
  font_ = ::CreateFontIndirectW(&font);
  pressCursor_ = EPUB_PanelCursor(EPUB_PanelPack::kBookmarks, eb::kPressCursor);
}

CEPUB_BookmarkTree::~CEPUB_BookmarkTree() {
  if (font_) ::DeleteObject(font_);
}

YDP_HBOOKMARK CEPUB_BookmarkTree::BookmarkOf(HTREEITEM item) const {
  auto it = items_.find(item);
  return it == items_.end() ? nullptr : it->second.bookmark;
}

void CEPUB_BookmarkTree::Build(YDP_HDOC document) {
  DeleteAllItems();
  items_.clear();
  current_ = nullptr;
  pressedItem_ = nullptr;
  pressed_ = RECT{};
  document_ = document;
  if (!document || !EPUB_GetEngine()) return;
  AddChildren(document, nullptr, TVI_ROOT);
  if (HTREEITEM root = GetRootItem()) SelectSetFirstVisible(root);
}

void CEPUB_BookmarkTree::AddChildren(YDP_HDOC document, YDP_HBOOKMARK parent, HTREEITEM under) {
  const CEPUB_Engine* e = EPUB_GetEngine();
  int32_t count = 0;
  if (e->YDP_Bookmark_CountChildren(document, parent, &count) != LX_OK) return;
  for (int32_t i = 0; i < count; ++i) {
    YDP_HBOOKMARK child = nullptr;
    if (e->YDP_Bookmark_GetChild(document, parent, i, &child) != LX_OK || !child) continue;
    YS_WStr title{};
    e->YS_WStr_Init(&title);
    std::u16string text;
    if (e->YDP_Bookmark_GetTitle(document, child, &title) == LX_OK && title.length > 0) {
      const uint32_t length = title.length;
      if (e->YS_WStr_SetSize(&title, length) == LX_OK &&
          e->YDP_Bookmark_GetTitle(document, child, &title) == LX_OK && title.data)
        text.assign(title.data, std::min(title.length, length));
    }
    e->YS_WStr_Release(&title);
    // An entry without a title is left out with its whole branch.
    if (text.empty()) continue;
    HTREEITEM item =
        InsertItem(text.c_str(), kEpubBookmarkImage, kEpubBookmarkImage, under, TVI_LAST);
    if (!item) continue;
    items_[item] = EPUB_BookmarkItemData{child};
    AddChildren(document, child, item);
  }
}

void CEPUB_BookmarkTree::MakeCurrent(HTREEITEM item) {
  if (current_ && current_ != item) SetItemImage(current_, kEpubBookmarkImage, kEpubBookmarkImage);
  current_ = item;
  if (item) SetItemImage(item, kEpubCurrentBookmarkImage, kEpubCurrentBookmarkImage);
}

void CEPUB_BookmarkTree::GoTo(HTREEITEM item) {
  const CEPUB_Engine* e = EPUB_GetEngine();
  YDP_HBOOKMARK bookmark = BookmarkOf(item);
  if (!e || !bookmark || !document_) return;
  YDP_HACTION action = nullptr;
  if (e->YDP_Bookmark_GetAction(document_, bookmark, &action) != LX_OK || !action) return;
  if (IEPUB_ModuleService* service = EPUB_GetModuleService(panel_->GetApp()))
    service->GoToAction(action);
}

void CEPUB_BookmarkTree::OnLButtonDown(UINT flags, POINT point) {
  UINT hit = 0;
  HTREEITEM item = HitTest(point, &hit);
  RECT area{};
  if (item && !(hit & TVHT_ONITEMBUTTON) && GetItemRect(item, &area, TRUE)) {
    area.left -= eb::kPressMargin;
    if (::PtInRect(&area, point)) {
      pressed_ = area;
      pressedItem_ = item;
      ::PostMessageW(m_hWnd, kEpubBookmarkGoToMessage, 0, reinterpret_cast<LPARAM>(item));
      ::SetCapture(m_hWnd);
      ::SetWindowLongPtrW(m_hWnd, GWL_STYLE,
                          ::GetWindowLongPtrW(m_hWnd, GWL_STYLE) | TVS_NOTOOLTIPS);
      if (pressCursor_) ::SetCursor(pressCursor_);
    }
  }
  FwTreeCtrl::OnLButtonDown(flags, point);
}

void CEPUB_BookmarkTree::ClickRelease(POINT point) {
  HTREEITEM item = HitTest(point);
  if (!item) return;  // the pressed rectangle stays
  if (pressedItem_ && item == pressedItem_ && !::IsRectEmpty(&pressed_)) {
    SelectItem(item);
    ::SetFocus(m_hWnd);
    RECT old{};
    if (current_ && GetItemRect(current_, &old, FALSE)) ::InvalidateRect(m_hWnd, &old, FALSE);
    MakeCurrent(item);
    ::PostMessageW(m_hWnd, kEpubBookmarkGoToMessage, 0, reinterpret_cast<LPARAM>(item));
    pressed_ = RECT{};
    pressedItem_ = nullptr;
  } else {
    ::SetFocus(m_hWnd);
  }
}

void CEPUB_BookmarkTree::OnLButtonUp(UINT flags, POINT point) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ClickRelease(point);
  FwTreeCtrl::OnLButtonUp(flags, point);
}

void CEPUB_BookmarkTree::OnRButtonDown(UINT, POINT) {}

void CEPUB_BookmarkTree::OnRButtonUp(UINT, POINT point) {
  HTREEITEM item = HitTest(point);
  if (!item) return;
  SelectItem(item);
  if (!current_) MakeCurrent(item);
}

BOOL CEPUB_BookmarkTree::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_hWnd) {
    if (HTREEITEM selected = GetSelectedItem()) {
      MakeCurrent(selected);
      GoTo(selected);
    }
    return TRUE;
  }
  return FwTreeCtrl::PreTranslateMessage(msg);
}

void CEPUB_BookmarkTree::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  HTREEITEM selected = GetSelectedItem();
  if (!current_ && selected) MakeCurrent(selected);
  HTREEITEM next = nullptr;
  switch (vk) {
    case VK_PRIOR:
    case VK_HOME:
      next = GetRootItem();
      break;
    case VK_NEXT:
    case VK_END:
      for (HTREEITEM i = GetFirstVisibleItem(); i; i = GetNextVisibleItem(i)) next = i;
      if (!next) next = GetRootItem();
      for (HTREEITEM i = next; i; i = GetNextVisibleItem(i)) next = i;
      break;
    case VK_UP:
      next = selected ? GetPrevVisibleItem(selected) : nullptr;
      break;
    case VK_DOWN:
      next = selected ? GetNextVisibleItem(selected) : nullptr;
      break;
    default:
      FwTreeCtrl::OnKeyDown(vk, repeat, flags);
      return;
  }
  if (!next) return;
  if (next != current_) SetItemImage(next, kEpubBookmarkImage, kEpubBookmarkImage);
  SelectItem(next);
  ::SetFocus(m_hWnd);
}

BOOL CEPUB_BookmarkTree::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kEpubBookmarkGoToMessage) {
    GoTo(reinterpret_cast<HTREEITEM>(lParam));
    *result = 0;
    return TRUE;
  }
  return FwTreeCtrl::OnMessage(message, wParam, lParam, result);
}

BOOL CEPUB_BookmarkTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT* result) {
  if (message == WM_NOTIFY && lParam) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == NM_CLICK) {
      POINT point{};
      ::GetCursorPos(&point);
      ::ScreenToClient(m_hWnd, &point);
      ClickRelease(point);
      if (result) *result = 0;
      return TRUE;
    }
    if (header->code == TVN_ITEMEXPANDEDW) {
      // Folding a branch above the selection may move it: it becomes the
      // current entry.
      if (HTREEITEM selected = GetSelectedItem()) MakeCurrent(selected);
      if (result) *result = 0;
      return TRUE;
    }
  }
  return FwTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}

// --- The view -----------------------------------------------------------------

CEPUB_BMTreeView::CEPUB_BMTreeView(CEPUB_BookmarkPanel* panel) : panel_(panel) {}

CEPUB_BMTreeView::~CEPUB_BMTreeView() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  tree_.reset();
  if (images_) ::ImageList_Destroy(images_);
}

BOOL CEPUB_BMTreeView::CreateIn(HWND parent) {
  const RECT rect{0, 0, 300, 400};
  return CreateEx(0, nullptr, u"", WS_CHILD | WS_CLIPCHILDREN, rect, parent, kEpubBookmarkViewId);
}

int CEPUB_BMTreeView::OnCreate(CREATESTRUCTW* cs) {
  if (FwWnd::OnCreate(cs) == -1) return -1;
  images_ = ::ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 0, 7);
  if (HBITMAP strip = EPUB_PanelBitmap(EPUB_PanelPack::kBookmarks, eb::kStripBitmap)) {
    if (images_) ::ImageList_AddMasked(images_, strip, RGB(0, 0, 0));
    ::DeleteObject(strip);
  }
  tree_ = std::make_unique<CEPUB_BookmarkTree>(panel_);
  RECT client{};
  GetClientRect(&client);
  if (!tree_->Create(
          WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
          client, this, kEpubBookmarkTreeId))
    return -1;
  if (images_)
    tree_->SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
  tree_->SetFont(tree_->GetTreeFont());
  tree_->SetBkColor(::GetSysColor(COLOR_WINDOW));
  ::ShowWindow(tree_->m_hWnd, SW_SHOW);
  return 0;
}

void CEPUB_BMTreeView::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  if (tree_ && tree_->m_hWnd) ::MoveWindow(tree_->m_hWnd, 0, 0, cx, cy, TRUE);
}

void CEPUB_BMTreeView::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if ((vk == VK_RETURN || vk == VK_ESCAPE) && tree_ && tree_->m_hWnd) {
    tree_->SendMessage(WM_KEYDOWN, vk, 0);
    return;
  }
  FwWnd::OnKeyDown(vk, repeat, flags);
}

// --- The panel and its module -------------------------------------------------

CEPUB_BookmarkPanel::CEPUB_BookmarkPanel(CReader_App* app, YDP_HDOC document, HWND frame)
    : app_(app), document_(document), frame_(frame) {}

CEPUB_BookmarkPanel::~CEPUB_BookmarkPanel() {
  // The view object always goes; its window only while it still exists.
  view_.reset();
}

void CEPUB_BookmarkPanel::CreateView(HWND bar) {
  if (!bar) return;
  view_ = std::make_unique<CEPUB_BMTreeView>(this);
  if (!view_->CreateIn(bar)) view_.reset();
}

void CEPUB_BookmarkPanel::Activate() {
  if (!view_ || !view_->m_hWnd) return;
  if (CEPUB_BookmarkTree* tree = view_->GetTree()) tree->Build(document_);
  ::ShowWindow(view_->m_hWnd, SW_SHOW);
}

void CEPUB_BookmarkPanel::Resize(int32_t width, int32_t height) {
  if (view_ && view_->m_hWnd) ::MoveWindow(view_->m_hWnd, 0, 0, width, height, TRUE);
}

CReader_Module* CEPUB_BookmarkPanelModule::Create(HINSTANCE, CReader_App* app) {
  return app ? new CEPUB_BookmarkPanelModule(app) : nullptr;
}

CEPUB_BookmarkPanelModule::CEPUB_BookmarkPanelModule(CReader_App* app) : app_(app) {
  app_->SetEPUBBookmarkPanelProvider(this);
}

CEPUB_BookmarkPanelModule::~CEPUB_BookmarkPanelModule() {
  if (app_->GetEPUBBookmarkPanelProvider() == this) app_->SetEPUBBookmarkPanelProvider(nullptr);
}

int32_t CEPUB_BookmarkPanelModule::CreatePanel(CReader_DockLayout* pane) {
  IEPUB_ModuleService* service = EPUB_GetModuleService(app_);
  IEPUB_ViewService* pages = service ? service->GetViewService() : nullptr;
  if (!pane || !pages) return 0;
  if (!imageLoaded_) {
    image_.reset(EPUB_PanelImage(app_, EPUB_PanelPack::kBookmarks, eb::kTabImage));
    imageLoaded_ = true;
  }
  document_ = pages->GetDocument();
  auto* panel = new CEPUB_BookmarkPanel(app_, document_, pane->GetFrameWindow());
  const CKL_WideString tooltip = EPUB_PanelString(app_, EPUB_PanelPack::kBookmarks, eb::kTooltip);
  const CKL_WideString caption = EPUB_PanelString(app_, EPUB_PanelPack::kBookmarks, eb::kCaption);
  HWND bar =
      pane->AddPanel(tooltip, caption, CKL_ByteString("ShowHideEPUBBookmarks"), image_.get());
  panel->CreateView(bar);
  panel->Activate();
  if (!service->RegisterPanel(panel)) {
    panel->Release();
    return 0;
  }
  return 1;
}
