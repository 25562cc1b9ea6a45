#include "markup/comments/pages/creader_reviewhistoryproppage.h"

#include "app/objects/document/creader_document.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/set/creader_statehistory.h"
#include "platform/win/win.h"

CReader_ReviewHistoryPropPage::CReader_ReviewHistoryPropPage(CReader_App* app,
                                                             IReader_ResourceData* res_data)
    : CReader_CommentPropPage(app, res_data, kDialogId, 22607, u"Review History", u"History", 1,
                              true) {}

CReader_ReviewHistoryPropPage::~CReader_ReviewHistoryPropPage() {
  if (tree_.m_hWnd) tree_.Detach();
}

void CReader_ReviewHistoryPropPage::SetUpControls() {
  HWND tree = ::GetDlgItem(m_hWnd, kTree);
  if (!tree) return;
  tree_.Attach(tree);
  CKL_WideString text = Reader_LoadCommentString(app_, kRootText);
  if (text.IsEmpty()) text = u"Review history";
  root_ = tree_.InsertItem(text, TVI_ROOT, TVI_LAST);
}

void CReader_ReviewHistoryPropPage::Update() {
  CReader_Document* document = ActiveDocument();
  if (!m_hWnd || !document || !tree_.m_hWnd) return;
  CReader_StateHistory set(document);
  if (set.GetUnsupportedMask3() & 1) return;
  while (HTREEITEM child = root_ ? tree_.GetChildItem(root_) : nullptr) tree_.DeleteItem(child);
  if (set.Count() == 0 || (set.Count() > 1 && !set.IsOneGroup())) {
    tree_.EnableWindow(FALSE);
    return;
  }
  set.FillHistoryTree(state_model_, &tree_, root_);
  tree_.Expand(root_, TVE_EXPAND);
}

BOOL CReader_ReviewHistoryPropPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kTree && header->code == NM_CLICK && tree_.m_hWnd) {
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(tree_.m_hWnd, &point);
    TVHITTESTINFO hit{};
    hit.pt = point;
    if (HTREEITEM item = tree_.HitTest(&hit)) tree_.SelectItem(item);
  }
  return CReader_CommentPropPage::OnNotify(wParam, lParam, result);
}
