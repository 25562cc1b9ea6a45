#include "tools/panels/bookmarks/cbmtreeview.h"

#include <utility>

#include "annot/modules/creader_propertybox.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_outlinewalker.h"
#include "platform/controls/image_list.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/creader_bookmarkappearancepage.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"
#include "tools/panels/bookmarks/creader_bookmarkundo.h"
#include "tools/panels/bookmarks/reader_outlineedit.h"

namespace bmtreeview_detail {

int32_t ColorOf(const CPDF_Dictionary* dict) {
  if (!dict || !dict->GetArray("C")) return -1;
  return static_cast<int32_t>(CPDF_Bookmark(const_cast<CPDF_Dictionary*>(dict)).GetColorRef());
}

}  // namespace bmtreeview_detail

namespace bmtv = bmtreeview_detail;

CBMTreeView::CBMTreeView(CReader_BookmarkPanelView* owner) : owner_(owner) {}

CBMTreeView::~CBMTreeView() {
  // The document and its link outlive this window when another view of
  // the document stays open.
  if (link_) link_->Detach(tree_.get());
  link_ = nullptr;
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  tree_.reset();
  if (images_) ::ImageList_Destroy(images_);
}

BOOL CBMTreeView::CreateIn(HWND parent) {
  const RECT rect{0, 0, 300, 400};
  return CreateEx(0, nullptr, u"", WS_CHILD | WS_CLIPCHILDREN, rect, parent, kBookmarkWindowId);
}

CReader_BookmarkPanel* CBMTreeView::GetPanel() const {
  return owner_ ? owner_->GetPanel() : nullptr;
}

CPDF_Document* CBMTreeView::GetDocument() const { return owner_ ? owner_->GetDocument() : nullptr; }

CReader_App* CBMTreeView::GetApp() const {
  CReader_BookmarkPanel* panel = GetPanel();
  return panel ? panel->GetApp() : nullptr;
}

IReader_Document* CBMTreeView::GetReaderDocument() const {
  CReader_App* app = GetApp();
  CPDF_Document* document = GetDocument();
  return app && document ? app->FindDocumentByCoreDocument(document) : nullptr;
}

int CBMTreeView::OnCreate(CREATESTRUCTW* cs) {
  if (FwWnd::OnCreate(cs) == -1) return -1;
  tree_ = std::make_unique<CReader_BookmarkTreeCtrl>(this);
  RECT client{};
  GetClientRect(&client);
  ::InflateRect(&client, -1, -1);
  if (!tree_->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                         TVS_LINESATROOT | TVS_EDITLABELS,
                     client, this, kBookmarkTreeId))
    return -1;
  tree_->SetFont(tree_->GetTreeFont());
  tree_->SetBkColor(::GetSysColor(COLOR_WINDOW));
  IReader_Document* document = GetReaderDocument();
  if (auto* reader_document = dynamic_cast<CReader_Document*>(document))
    walker_ = reader_document->GetOutlineWalker();
  if (!walker_ && GetDocument()) {
    ownWalker_ = std::make_unique<CPDF_OutlineWalker>(GetDocument());
    walker_ = ownWalker_.get();
  }
  if (document)
    link_ = dynamic_cast<CReader_BookmarkLink*>(
        static_cast<CReader_DocService*>(document->GetBookmarkState()));
  if (link_) link_->Attach(tree_.get());
  return 0;
}

void CBMTreeView::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  if (tree_ && tree_->m_hWnd) ::MoveWindow(tree_->m_hWnd, 1, 1, cx - 2, cy - 2, TRUE);
}

BOOL CBMTreeView::OnEraseBkgnd(HDC) { return TRUE; }

void CBMTreeView::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
  ::FrameRect(dc, &client, frame);
  ::DeleteObject(frame);
  ::EndPaint(m_hWnd, &ps);
}

void CBMTreeView::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if ((vk == VK_RETURN || vk == VK_ESCAPE) && tree_) {
    tree_->SendMessage(WM_KEYDOWN, vk, 0);
    return;
  }
  FwWnd::OnKeyDown(vk, repeat, flags);
}

BOOL CBMTreeView::OnCommand(WPARAM wParam, LPARAM lParam) {
  CReader_BookmarkPanel* panel = GetPanel();
  if (panel && panel->OnCommand(GetDocument(), LOWORD(wParam), lParam)) return TRUE;
  return FwWnd::OnCommand(wParam, lParam);
}

void CBMTreeView::LoadImages() {
  if (images_ || !tree_) return;
  // The list's image size sets the rows' height and indent from now on;
  // the pictures themselves are read when the tree is first drawn, since
  // a tree behind another tab is often never drawn at all.
  images_ = ::ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 0, 7);
  if (images_)
    tree_->SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
}

void CBMTreeView::FillImages() {
  if (!images_ || imagesFilled_) return;
  imagesFilled_ = true;
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(Reader_BookmarkResData());
  if (!pack) return;
  HBITMAP strip = pack->LoadBitmap(static_cast<UINT>(kBmTreeImages));
  pack->Release();
  if (!strip) return;
  ::ImageList_AddMasked(images_, strip, RGB(0, 0, 0));
  ::DeleteObject(strip);
}

// --- The fill ----------------------------------------------------------------------------------

void CBMTreeView::SetChildrenFlag(HTREEITEM item, bool children) {
  if (!item || item == TVI_ROOT) return;
  TVITEMW tv{};
  tv.mask = TVIF_CHILDREN;
  tv.hItem = item;
  tv.cChildren = children ? 1 : 0;
  tree_->SetItem(&tv);
}

HTREEITEM CBMTreeView::InsertBound(CPDF_Dictionary* dict, HTREEITEM parent_item, HTREEITEM after,
                                   int32_t depth) {
  CPDF_Bookmark bookmark(dict);
  const CKL_WideString title = bookmark.GetTitle();
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent_item;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  insert.item.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(title));
  insert.item.iImage = insert.item.iSelectedImage = kBookmarkImage;
  // Items at the depth bound show no children.
  insert.item.cChildren = dict->GetDict("First") && depth < CPDF_OutlineWalker::kMaxDepth ? 1 : 0;
  HTREEITEM item = tree_->InsertItem(&insert);
  if (!item) return nullptr;
  tree_->SetItemDict(item, dict);
  tree_->SetItemColor(item, bmtv::ColorOf(dict));
  const int32_t style = bookmark.GetFontStyle();
  tree_->SetItemBold(item, (style & CPDF_Bookmark::kBold) != 0);
  if (style & CPDF_Bookmark::kItalic) tree_->SetItemItalic(item, true);
  return item;
}

void CBMTreeView::Fill(CPDF_Dictionary* parent, HTREEITEM parent_item, bool incremental) {
  CReader_BookmarkPanel* panel = GetPanel();
  CPDF_Document* document = GetDocument();
  if (!panel || !document || !tree_) return;
  // A child that is the parent itself or one of its shown ancestors ends
  // its level, as does one met before during this fill.
  std::unordered_set<const CPDF_Dictionary*> seen;
  if (CPDF_Dictionary* root = Reader_OutlineRoot(document)) seen.insert(root);
  if (parent) seen.insert(parent);
  int32_t depth = 0;
  for (HTREEITEM at = parent_item == TVI_ROOT ? nullptr : parent_item; at;
       at = tree_->GetParentItem(at)) {
    ++depth;
    if (CPDF_Dictionary* dict = tree_->GetItemDict(at)) seen.insert(dict);
  }
  struct Level {
    CPDF_Dictionary* parent;
    HTREEITEM parentItem;
    CPDF_Dictionary* next;
    HTREEITEM previous;
    int32_t depth;
  };
  std::vector<Level> stack;
  stack.push_back({parent, parent_item, panel->FirstChild(document, parent), nullptr, depth + 1});
  while (!stack.empty()) {
    Level& level = stack.back();
    CPDF_Dictionary* child = level.next;
    if (!child || !seen.insert(child).second) {
      const Level done = level;
      stack.pop_back();
      if (done.parentItem == TVI_ROOT || !done.parent) continue;
      if (!tree_->GetChildItem(done.parentItem)) {
        SetChildrenFlag(done.parentItem, false);
        continue;
      }
      const int32_t count = done.parent->GetInteger("Count");
      if (count > 0)
        tree_->Expand(done.parentItem, TVE_EXPAND);
      else if (count < 0)
        tree_->Expand(done.parentItem, TVE_COLLAPSE);
      continue;
    }
    level.next = panel->NextSibling(document, child);
    visited_.insert(child);
    HTREEITEM item = incremental ? tree_->FindItemByDict(child) : nullptr;
    if (!item)
      item = InsertBound(child, level.parentItem, level.previous ? level.previous : TVI_FIRST,
                         level.depth);
    if (!item) continue;
    level.previous = item;
    ++fillCounter_;
    const int32_t child_depth = level.depth;
    if (child->GetInteger("Count") > 0 && child->GetDict("First") &&
        child_depth < CPDF_OutlineWalker::kMaxDepth)
      stack.push_back({child, item, panel->FirstChild(document, child), nullptr, child_depth + 1});
  }
}

void CBMTreeView::LoadChildren(HTREEITEM item) {
  if (!tree_ || !item || tree_->GetChildItem(item)) return;
  CPDF_Dictionary* dict = tree_->GetItemDict(item);
  if (!dict) return;
  Fill(dict, item, false);
  if (!tree_->GetChildItem(item)) SetChildrenFlag(item, false);
}

int32_t CBMTreeView::Reload(int32_t incremental) {
  if (!GetDocument() || !tree_) return 0;
  if (!incremental) {
    tree_->DeleteAllItems();
    tree_->ResetState();
    visited_.clear();
    fillCounter_ = 0;
  }
  Fill(nullptr, TVI_ROOT, incremental != 0);
  if (HTREEITEM first = tree_->GetRootItem()) tree_->SelectSetFirstVisible(first);
  return 1;
}

void CBMTreeView::OnOutlineChanged(CPDF_Dictionary* dict) {
  if (dict) {
    if (HTREEITEM item = tree_ ? tree_->FindItemByDict(dict) : nullptr)
      RefreshItem(item);
    else
      Reload(1);
  } else {
    Reload(0);
  }
  InvalidateRect(nullptr, FALSE);
}

void CBMTreeView::RefreshItem(HTREEITEM item) {
  CPDF_Dictionary* dict = tree_ ? tree_->GetItemDict(item) : nullptr;
  if (!dict) return;
  CPDF_Bookmark bookmark(dict);
  tree_->SetItemText(item, bookmark.GetTitle());
  tree_->SetItemColor(item, bmtv::ColorOf(dict));
  tree_->SetItemDict(item, dict);
  const int32_t style = bookmark.GetFontStyle();
  tree_->SetItemBold(item, (style & CPDF_Bookmark::kBold) != 0);
  tree_->SetItemItalic(item, (style & CPDF_Bookmark::kItalic) != 0);
  RECT row{};
  if (tree_->GetItemRect(item, &row, FALSE)) tree_->InvalidateRect(&row, FALSE);
}

// --- Going to bookmarks ------------------------------------------------------------------------

void CBMTreeView::GoToBookmark(HTREEITEM item) {
  CReader_App* app = GetApp();
  CPDF_Document* document = GetDocument();
  if (!app || !document || !tree_) return;
  CPDF_Array* dest = tree_->GetItemDest(item, document);
  CPDF_Dictionary* action = tree_->GetItemActionDict(item);
  IReader_Document* current = app->GetActiveDocument();
  CReader_DocView* view = current ? current->GetCurrentView() : nullptr;
  if (!view) return;
  const bool keep_zoom = app->GetKeepZoomOnGoTo() != 0;
  if (!dest && action) {
    CPDF_Array* action_dest = CPDF_Action(action).GetDest(document);
    if (!keep_zoom || !action_dest) {
      view->DoAction(action);
      return;
    }
    dest = action_dest;
  }
  if (!dest) return;
  if (!keep_zoom) {
    view->GoToDest(CPDF_Dest(dest));
    return;
  }
  CPDF_Array* temporary = Reader_MakeKeepZoomDestination(document, dest, view->GetZoom());
  if (!temporary) return;
  view->GoToDest(CPDF_Dest(temporary));
  temporary->Release();
}

void CBMTreeView::GoToSelected() {
  HTREEITEM item = tree_ ? tree_->GetSelectedItem() : nullptr;
  if (!item) return;
  tree_->SetCurrentItem(item);
  GoToBookmark(item);
}

void CBMTreeView::StartRename() {
  HTREEITEM item = tree_ ? tree_->GetSelectedItem() : nullptr;
  if (!item) return;
  tree_->SetEditingItem(item);
  tree_->EditLabel(item);
}

void CBMTreeView::UseAppearanceAsDefault() {
  HTREEITEM item = tree_ ? tree_->GetSelectedItem() : nullptr;
  CReader_BookmarkPanel* panel = GetPanel();
  if (!item || !panel) return;
  LOGFONTW font{};
  const bool italic = tree_->GetItemFont(item, &font) && font.lfItalic;
  const int32_t style =
      (tree_->IsItemBold(item) ? CPDF_Bookmark::kBold : 0) | (italic ? CPDF_Bookmark::kItalic : 0);
  const int32_t color = tree_->GetItemColor(item);
  panel->SetDefaultAppearance(style, color == -1 ? 0 : static_cast<uint32_t>(color));
}

void CBMTreeView::OnSelectionChanged() {
  CReader_BookmarkPanel* panel = GetPanel();
  if (!panel) return;
  if (CReader_BookmarkPropertySource* source = panel->GetPropertySource()) source->SetChanged(1);
  if (CReader_BookmarkAppearancePage* page = panel->GetAppearancePage())
    page->SetSource(panel, GetDocument());
  CReader_PropertyBox* box = GetApp() ? Reader_GetPropertyBox(GetApp()) : nullptr;
  if (box && box->IsVisible()) box->Update(kBookmarkPropertyKind);
}

void CBMTreeView::ShowProperties() {
  CReader_BookmarkPanel* panel = GetPanel();
  if (!panel || !tree_ || !tree_->GetSelectedItem()) return;
  if (CReader_BookmarkPropertySource* source = panel->GetPropertySource()) source->SetChanged(1);
  if (CReader_BookmarkAppearancePage* page = panel->GetAppearancePage())
    page->SetSource(panel, GetDocument());
  CReader_PropertyBox* box = GetApp() ? Reader_GetPropertyBox(GetApp()) : nullptr;
  if (!box) return;
  if (box->IsVisible())
    box->Update(kBookmarkPropertyKind);
  else
    box->Show(kBookmarkPropertyKind);
}

int32_t CBMTreeView::OnBookmarkCommand(int32_t command_id, intptr_t) {
  switch (command_id) {
    case kBmCmdCut:
      return CutItem();
    case kBmCmdPasteAfter:
      return Paste(0);
    case kBmCmdPasteUnder:
      return Paste(1);
    case kBmCmdSetDestination:
      return SetDestination();
    case kBmCmdProperties:
      ShowProperties();
      return 1;
    case kBmCmdRename:
      StartRename();
      return 1;
    case kBmCmdGoTo:
      GoToSelected();
      return 1;
    case kBmCmdUseAsDefault:
      UseAppearanceAsDefault();
      return 1;
    default:
      return 0;
  }
}
