// The results tree of the full-search pane: one node per document, one
// child per result, and what choosing a result shows.
#include <memory>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/text/find/creader_findcontroller.h"
#include "tools/text/find/creader_searchdialogs.h"
#include "tools/text/find/creader_searchpane.h"
#include "tools/text/select/creader_textselecttool.h"

namespace searchresults {

constexpr char kBookmarkPanel[] = "ShowHideBookmarks";

int32_t LastSeparator(const CKL_WideString& path) {
  for (int32_t i = path.GetLength() - 1; i >= 0; --i)
    if (path[i] == u'/' || path[i] == u'\\') return i;
  return -1;
}

CReader_BookmarkLink* BookmarkLinkOf(IReader_Document* document) {
  void* state = document ? document->GetBookmarkState() : nullptr;
  return state ? dynamic_cast<CReader_BookmarkLink*>(static_cast<CReader_DocService*>(state))
               : nullptr;
}

CReader_SearchResult* ResultOf(HWND tree, HTREEITEM item) {
  if (!tree || !item) return nullptr;
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  if (!::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return nullptr;
  return reinterpret_cast<CReader_SearchResult*>(data.lParam);
}

HTREEITEM Insert(HWND tree, HTREEITEM parent, const CKL_WideString& label, int32_t image,
                 CReader_SearchResult* data, bool expanded) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask =
      TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | (expanded ? TVIF_STATE : 0);
  std::u16string text(static_cast<const char16_t*>(label), static_cast<size_t>(label.GetLength()));
  insert.item.pszText = text.data();
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  insert.item.lParam = reinterpret_cast<LPARAM>(data);
  if (expanded) {
    insert.item.state = TVIS_EXPANDED;
    insert.item.stateMask = TVIS_EXPANDED;
  }
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

}  // namespace searchresults

CKL_WideString Reader_SearchDisplayName(const CKL_WideString& path) {
  const int32_t last = searchresults::LastSeparator(path);
  return last < 0 ? path : path.Mid(last + 1, path.GetLength() - last - 1);
}

CKL_WideString Reader_ShortenSearchPath(const CKL_WideString& path) {
  int32_t first = -1;
  int32_t count = 0;
  for (int32_t i = 0; i < path.GetLength(); ++i) {
    if (path[i] != u'/' && path[i] != u'\\') continue;
    if (first < 0) first = i;
    ++count;
  }
  if (count <= 1) return path;
  // The first component after the root runs to the next separator.
  int32_t end = first + 1;
  while (end < path.GetLength() && path[end] != u'/' && path[end] != u'\\') ++end;
  const int32_t last = searchresults::LastSeparator(path);
  if (end >= last) return path;
  return path.Left(end) + u".." + path.Mid(last, path.GetLength() - last);
}

void CReader_SearchPane::AddResult(CReader_SearchResult* result, IReader_Document* /*document*/,
                                   const void* /*rects*/, int32_t /*flag*/) {
  if (!result) return;
  std::unique_ptr<CReader_SearchResult> owned(result);
  HWND tree = GetTree();
  if (!tree) return;
  owned->display_name = Reader_SearchDisplayName(owned->path);
  CReader_SearchResult* node_data = searchresults::ResultOf(tree, last_node_);
  if (!last_node_ || !node_data || node_data->path != owned->path) {
    auto node = std::make_unique<CReader_SearchResult>(*owned);
    node->kind = CReader_SearchResult::kDocument;
    if (owned->kind != CReader_SearchResult::kText) {
      node->first = -1;
      node->last = -1;
    }
    HTREEITEM made =
        searchresults::Insert(tree, TVI_ROOT, owned->display_name, 0, node.get(), radio_ == 0);
    if (!made) return;
    node.release();
    last_node_ = made;
  }
  const int32_t image = owned->kind == CReader_SearchResult::kText       ? 1
                        : owned->kind == CReader_SearchResult::kBookmark ? 2
                                                                         : 3;
  const CKL_WideString label = owned->text;
  if (searchresults::Insert(tree, last_node_, label, image, owned.get(), false)) owned.release();
}

void CReader_SearchPane::ClearResults() {
  HWND tree = GetTree();
  if (tree) {
    // Children first, then the node: every item's record goes.
    for (HTREEITEM node = searchresults::Next(tree, nullptr, TVGN_ROOT); node;
         node = searchresults::Next(tree, node, TVGN_NEXT)) {
      for (HTREEITEM child = searchresults::Next(tree, node, TVGN_CHILD); child;
           child = searchresults::Next(tree, child, TVGN_NEXT))
        delete searchresults::ResultOf(tree, child);
      delete searchresults::ResultOf(tree, node);
    }
    selecting_ = true;
    ::SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    selecting_ = false;
  }
  last_node_ = nullptr;
  remembered_ = nullptr;
}

int32_t CReader_SearchPane::CountRootItems() const {
  HWND tree = GetTree();
  int32_t count = 0;
  for (HTREEITEM node = tree ? searchresults::Next(tree, nullptr, TVGN_ROOT) : nullptr; node;
       node = searchresults::Next(tree, node, TVGN_NEXT))
    ++count;
  return count;
}

int32_t CReader_SearchPane::CountItems() const {
  HWND tree = GetTree();
  return tree ? static_cast<int32_t>(::SendMessageW(tree, TVM_GETCOUNT, 0, 0)) : 0;
}

CKL_WideString CReader_SearchPane::InfoTipOf(HTREEITEM item) const {
  const CReader_SearchResult* result = searchresults::ResultOf(GetTree(), item);
  if (!result) return {};
  if (result->kind == CReader_SearchResult::kDocument) return result->path;
  if (result->kind == CReader_SearchResult::kBookmark) return {};
  const std::string number = std::to_string(result->page + 1);
  return CKL_WideString(u"page:  ") + CKL_WideString::FromUTF8(number.c_str());
}

void CReader_SearchPane::OnTreeClick(POINT point) {
  HWND tree = GetTree();
  if (!tree) return;
  TVHITTESTINFO hit{};
  hit.pt = point;
  ::SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (!hit.hItem || !(hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
    return;
  selecting_ = true;
  ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hit.hItem));
  selecting_ = false;
  OnResultSelected(true);
}

bool CReader_SearchPane::AskModified() {
  CReader_ModifiedDocDlg dialog(app_, pack_, m_hWnd);
  const INT_PTR answer = dialog.DoModal();
  if (answer < 0) return false;
  ask_when_modified = dialog.IsChecked() ? 0 : 1;
  last_answer = answer == 1 ? 0 : 1;
  return true;
}

void CReader_SearchPane::ShowBookmark(IReader_Document* document, int32_t identifier) {
  if (identifier < 0 || !app_) return;
  const int32_t command = app_->GetToolCommandId(searchresults::kBookmarkPanel);
  HWND frame = app_->GetFrameWindowHandle();
  if (command > 0 && frame) ::SendMessageW(frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
  if (CReader_BookmarkLink* link = searchresults::BookmarkLinkOf(document))
    link->SelectOrdered(identifier);
}

void CReader_SearchPane::OnResultSelected(bool click) {
  HWND tree = GetTree();
  if (!tree || !app_) return;
  HTREEITEM item = searchresults::Next(tree, nullptr, TVGN_CARET);
  CReader_SearchResult* result = searchresults::ResultOf(tree, item);
  if (!result) return;
  bool repeat = false;
  if (!remembered_) {
    remembered_ = item;
  } else if (!click) {
    if (item != remembered_) {
      repeat = true;
      remembered_ = nullptr;
    }
  } else if (item == remembered_) {
    repeat = true;
  } else {
    remembered_ = item;
  }
  // The record may go while a document opens (a new search): keep a copy.
  const CReader_SearchResult shown = *result;

  IReader_Document* document = FindOpenDocument(shown.path);
  if (document) {
    app_->ActivateDocument(document);
    ShowResultIn(document, shown, IsMarkedModified(document), repeat);
    return;
  }
  // A file not open yet: its frame and views are made now and laid out
  // afterwards, so the result is shown once the open has settled.
  // Flag 1: the frame is shown (and the document made current).
  app_->OpenDocument(shown.path, 0, 1, CKL_WideString());
  if (!FindOpenDocument(shown.path) || !m_hWnd) return;
  pending_ = std::make_unique<CReader_SearchResult>(shown);
  ::PostMessageW(m_hWnd, kMsgShowPending, 0, 0);
}

IReader_Document* CReader_SearchPane::FindOpenDocument(const CKL_WideString& path) const {
  for (int32_t i = app_ ? app_->GetDocumentCount() - 1 : -1; i >= 0; --i) {
    IReader_Document* open = app_->GetDocument(i);
    if (!open) continue;
    CKL_WideString own;
    open->GetFilePath(own, 0);
    if (own.CompareNoCase(path) == 0) return open;
  }
  return nullptr;
}

void CReader_SearchPane::ShowPending() {
  std::unique_ptr<CReader_SearchResult> shown = std::move(pending_);
  IReader_Document* document = shown ? FindOpenDocument(shown->path) : nullptr;
  if (!document) return;
  app_->ActivateDocument(document);
  ShowResultIn(document, *shown, 0, false);
}

void CReader_SearchPane::ShowResultIn(IReader_Document* document, const CReader_SearchResult& shown,
                                      int32_t modified, bool repeat) {
  document->ClearAnnotSelection();
  if (CReader_BookmarkLink* link = searchresults::BookmarkLinkOf(document))
    link->ClearSelectionIfHighlighted();

  // A modified document's results may be out of date: after asking (when
  // asked to ask), "Yes" searches it again.
  auto rerun_instead = [&]() {
    if (!modified) return false;
    if (state_ == kFinished && ask_when_modified && repeat) AskModified();
    if (last_answer != 0) return false;
    RerunSearch();
    return true;
  };

  // A frame that is not active yet has made its view without making it the
  // document's current one.
  CReader_DocView* view = document->GetCurrentView();
  if (!view && document->GetViewCount() > 0) view = document->GetView(0);
  switch (shown.kind) {
    case CReader_SearchResult::kText: {
      if (rerun_instead()) return;
      CReader_PageView* page_view = view ? view->GetPageView(shown.page) : nullptr;
      if (!page_view) return;
      page_view->GoToPage();
      CReader_TextSelectTool* tool = Reader_GetDocTextSelectTool(document);
      if (!tool) return;
      tool->SetPageSelection(page_view, shown.first, shown.last);
      document->SetSelection("Text", static_cast<void*>(tool));
      document->NotifySelection();
      break;
    }
    case CReader_SearchResult::kBookmark:
      document->SetSelection("Bookmark", nullptr);
      if (rerun_instead()) return;
      ShowBookmark(document, shown.page);
      break;
    case CReader_SearchResult::kComment:
      if (rerun_instead()) return;
      if (controller_) controller_->SelectAnnotationIn(document, shown.page, shown.objnum);
      break;
    default:
      break;
  }
}

void CReader_SearchPane::RerunSearch() {
  if (!m_hWnd) return;
  if (state_ == kFinished)
    ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(kSearchButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, kSearchButton)));
  if (state_ == kInput) {
    CheckRadioButton(kRadioCurrent, kRadioFolders, kRadioCurrent);
    ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(kRadioCurrent, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, kRadioCurrent)));
    ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(kSearchButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, kSearchButton)));
  }
}
