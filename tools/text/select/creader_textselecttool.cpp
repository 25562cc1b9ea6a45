#include "tools/text/select/creader_textselecttool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "textselect_ids.h"
#include "tools/text/ireader_pagetext.h"

namespace textselecttool {

constexpr int32_t kToolCopyPermission = 16;

std::vector<CKL_FloatRect> ToVector(const CKL_RectArray& rects) {
  std::vector<CKL_FloatRect> out;
  out.reserve(static_cast<size_t>(rects.GetSize()));
  for (int32_t i = 0; i < rects.GetSize(); ++i) out.push_back(rects[i]);
  return out;
}

bool NonEmpty(const CKL_FloatRect& rect) {
  return rect.left < rect.right && rect.bottom < rect.top;
}

// Whether the rectangles share an area (touching edges do not).
bool Overlap(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  float lo = 0, hi = 0;
  return KL_IntersectRange(a.left, a.right, b.left, b.right, lo, hi) &&
         KL_IntersectRange(a.bottom, a.top, b.bottom, b.top, lo, hi);
}

// Whether the pointer (x, y) lies on the leading half of a character whose
// box is `box` and whose edges along the writing direction are the carets
// `lead` and `trail`. Along a line written left to right that is the half
// left of the box's middle; a column (vertical writing, or a line turned a
// quarter) runs along y, so there the nearer caret decides.
bool OnLeadingHalf(float x, float y, const CKL_FloatRect& box, const CKL_FloatRect& lead,
                   const CKL_FloatRect& trail) {
  if (!NonEmpty(box)) return true;
  const float lead_x = (lead.left + lead.right) / 2, lead_y = (lead.bottom + lead.top) / 2;
  const float trail_x = (trail.left + trail.right) / 2, trail_y = (trail.bottom + trail.top) / 2;
  if (std::fabs(trail_y - lead_y) > std::fabs(trail_x - lead_x))
    return std::fabs(y - lead_y) <= std::fabs(y - trail_y);
  return !(x > (box.left + box.right) / 2);
}

}  // namespace textselecttool

using namespace textselecttool;

CReader_TextSelectTool::CReader_TextSelectTool(CReader_Document* document, int32_t own_models)
    : document_(document), own_models_(own_models), res_data_(textselect_pack()) {
  pack_ = CReader_ResourcePack::Create(&res_data_);
  cursors_[kArrow] = LoadCursorW(nullptr, IDC_ARROW);
  cursors_[kBeam] = LoadCursorW(nullptr, IDC_IBEAM);
  cursor_loaded_[kArrow] = cursor_loaded_[kBeam] = true;
  cursor_kind_ = -1;
  SetCursorKind(kArrow);
}

CReader_TextSelectTool::~CReader_TextSelectTool() {
  // The document ends its pages before its text selection: the records'
  // pages are gone and nothing of them is touched.
  for (auto& [index, record] : pages_) {
    record.held_page = nullptr;
    if (own_models_ == 0 && record.text) record.text->Release();
    record.text = nullptr;
  }
  ResetTool();
  for (int32_t kind : {kOverSelection, kRect, kDragText}) {
    if (cursors_[kind]) DestroyCursor(cursors_[kind]);
    cursors_[kind] = nullptr;
  }
  if (pack_) pack_->Release();
}

CReader_TextSelectTool* Reader_CreateTextSelectTool(CReader_Document* document,
                                                    int32_t own_models) {
  return new (std::nothrow) CReader_TextSelectTool(document, own_models);
}

CReader_TextSelectTool* Reader_GetDocTextSelectTool(IReader_Document* document) {
  void* service = document ? document->GetTextSelection() : nullptr;
  return service ? dynamic_cast<CReader_TextSelectTool*>(static_cast<CReader_DocService*>(service))
                 : nullptr;
}

void CReader_TextSelectTool::DropRecords() {
  for (auto& [index, record] : pages_) {
    if (record.held_page) record.held_page->UnlockCache();
  }
  pages_.clear();
}

bool CReader_TextSelectTool::ResetTool() {
  selected_pages_.clear();
  DropRecords();
  current_view_ = nullptr;
  caret_ = CReader_TextCaretPos();
  anchor_ = CReader_TextCaretPos();
  anchor_page_ = -1;
  drag_start_ = drag_point_ = POINT{0, 0};
  mode_ = kIdle;
  button_down_ = caret_shown_ = selecting_all_ = text_drag_ = rect_made_ = frame_drawn_ = false;
  SetCursorKind(kArrow);
  return true;
}

void CReader_TextSelectTool::ResetPages() {
  DropRecords();
  selected_pages_.clear();
}

void CReader_TextSelectTool::ResetPageSelection(int32_t page_index) {
  auto it = pages_.find(page_index);
  if (it != pages_.end() && it->second.selection) it->second.selection->Reset();
}

CReader_PageView* CReader_TextSelectTool::CurrentView() {
  if (current_view_ && !(document_ && document_->IsValidPageView(current_view_)))
    current_view_ = nullptr;
  return current_view_;
}

CReader_TextSelectPage* CReader_TextSelectTool::Record(int32_t page_index) {
  if (page_index < 0 || !document_) return nullptr;
  auto it = pages_.find(page_index);
  // A page the record does not hold may have dropped its content, and its
  // model with it, since the record was made: the record follows the
  // page's model (it holds no selection to lose).
  if (it != pages_.end() && it->second.held) return &it->second;
  if (page_index >= document_->GetPageCount()) return nullptr;
  auto* text = dynamic_cast<IReader_PageText*>(document_->GetPageTextModel(page_index));
  if (it != pages_.end()) {
    if (text == it->second.text) return &it->second;
    pages_.erase(it);
  }
  if (!text) return nullptr;
  CReader_TextSelectPage record;
  record.text = text;
  record.selection.reset(new (std::nothrow) CReader_PageTextSelection(text));
  if (!record.selection) return nullptr;
  return &pages_.emplace(page_index, std::move(record)).first->second;
}

CReader_TextSelectTool::Hit CReader_TextSelectTool::HitTest(CReader_PageView* pv, int32_t x,
                                                            int32_t y,
                                                            CReader_TextSelectPage* record) {
  Hit hit;
  float x2 = 0, y2 = 0;
  pv->DeviceToPage(x, y, &hit.x, &hit.y);
  pv->DeviceToPage(x + kHitSquare, y + kHitSquare, &x2, &y2);
  hit.square = CKL_FloatRect(std::min(hit.x, x2), std::max(hit.x, x2), std::min(hit.y, y2),
                             std::max(hit.y, y2));
  if (!record) return hit;
  CKL_RectArray rects;
  record->selection->GetRects(rects);
  for (int32_t i = 0; i < rects.GetSize() && !hit.on_selection; ++i)
    hit.on_selection = NonEmpty(rects[i]) && Overlap(rects[i], hit.square);
  CKL_PointF point{hit.x, hit.y};
  CKL_FloatRect box;
  const int32_t found = record->text->GetCharIndexInRect(hit.square, point, box);
  if (found < 0) return hit;
  // The caret goes to the edge of the character nearer the pointer.
  CReader_TextCaretPos caret, trail;
  if (!record->text->GetCaretAtChar(found, caret, true) || caret.char_index == -1) return hit;
  if (record->text->GetCaretAtChar(found, trail, false) && trail.char_index != -1 &&
      !OnLeadingHalf(hit.x, hit.y, box, caret.box, trail.box))
    caret = trail;
  hit.char_index = found;
  hit.caret = caret;
  return hit;
}

void CReader_TextSelectTool::HoldPage(int32_t page_index) {
  auto it = pages_.find(page_index);
  CReader_Page* page = document_ ? document_->GetPage(page_index) : nullptr;
  if (it == pages_.end() || it->second.held || !page) return;
  it->second.held = true;
  if (page->IsCacheLocked()) return;
  page->LockCache();
  it->second.held_page = page;
}

void CReader_TextSelectTool::LetGoOfPage(int32_t page_index) {
  auto it = pages_.find(page_index);
  if (it == pages_.end() || !it->second.held) return;
  it->second.held = false;
  if (it->second.held_page) it->second.held_page->UnlockCache();
  it->second.held_page = nullptr;
}

void CReader_TextSelectTool::AddSelectedPage(int32_t page_index) {
  HoldPage(page_index);
  if (std::find(selected_pages_.begin(), selected_pages_.end(), page_index) ==
      selected_pages_.end())
    selected_pages_.push_back(page_index);
}

bool CReader_TextSelectTool::PageHasSelection(int32_t page_index) {
  auto it = pages_.find(page_index);
  return it != pages_.end() && it->second.selection->HasSelection();
}

bool CReader_TextSelectTool::SelectBetweenAnchorAndCaret(int32_t caret_page) {
  const int32_t a = anchor_.char_index;
  const bool b = anchor_.leading != 0;
  const int32_t pa = anchor_page_;
  const int32_t c = caret_.char_index;
  const bool d = caret_.leading != 0;
  const int32_t pc = caret_page;
  if (a == -1 && c == -1) return false;
  const int32_t low = std::min(pa, pc);
  const int32_t high = std::max(pa, pc);
  for (int32_t page : selected_pages_) {
    if (page >= low && page <= high) continue;
    if (CReader_TextSelectPage* record = Record(page)) record->selection->ClearSelection();
  }
  if (pa == pc) {
    CReader_TextSelectPage* record = Record(pa);
    if (!record) return false;
    if (a < c) {
      record->selection->SetRange(a + (b ? 0 : 1), c - (d ? 1 : 0));
    } else if (c < a) {
      record->selection->SetRange(c + (d ? 0 : 1), a - (b ? 1 : 0));
    } else if (b != d) {
      record->selection->SetRange(a, a);
    } else {
      const bool had_pages = !selected_pages_.empty();
      record->selection->ClearSelection();
      AddSelectedPage(pa);
      return had_pages;
    }
    AddSelectedPage(pa);
    return true;
  }
  const bool anchor_first = pa < pc;
  const int32_t first_index = anchor_first ? a : c;
  const bool first_leading = anchor_first ? b : d;
  const int32_t last_index = anchor_first ? c : a;
  const bool last_leading = anchor_first ? d : b;
  if (CReader_TextSelectPage* record = Record(low)) {
    record->selection->SetRange(first_index + (first_leading ? 0 : 1),
                                record->text->CountChars() - 1);
    AddSelectedPage(low);
  }
  for (int32_t page = low + 1; page < high; ++page) {
    CReader_TextSelectPage* record = Record(page);
    if (!record) continue;
    record->selection->SelectAll();
    if (record->selection->HasSelection()) AddSelectedPage(page);
  }
  if (CReader_TextSelectPage* record = Record(high)) {
    record->selection->SetRange(0, last_index - (last_leading ? 1 : 0));
    AddSelectedPage(high);
  }
  return !selected_pages_.empty();
}

CReader_DocView* CReader_TextSelectTool::DocView() {
  CReader_DocView* view = document_ ? document_->GetCurrentView() : nullptr;
  if (!view) {
    if (CReader_PageView* pv = CurrentView()) view = pv->GetDocView();
  }
  return view;
}

CReader_PageView* CReader_TextSelectTool::PageViewOf(int32_t page_index) {
  CReader_Page* page = document_ ? document_->GetPage(page_index) : nullptr;
  CReader_DocView* view = DocView();
  return page && view ? page->GetPageViewOfDocView(view) : nullptr;
}

void CReader_TextSelectTool::RepaintChanges() {
  for (int32_t page_index : selected_pages_) {
    auto it = pages_.find(page_index);
    if (it == pages_.end()) continue;
    CReader_PageTextSelection& selection = *it->second.selection;
    if (CReader_PageView* pv = PageViewOf(page_index)) {
      CKL_RectArray rects;
      if (selection.GetRemovedRects(rects) > 0) pv->HighlightRects(nullptr, ToVector(rects), 0, 0);
      if (selection.GetAddedRects(rects) > 0) pv->HighlightRects(nullptr, ToVector(rects), 1, 0);
    }
    selection.ClearChanges();
  }
  std::vector<int32_t> kept;
  for (int32_t page_index : selected_pages_) {
    if (PageHasSelection(page_index)) {
      kept.push_back(page_index);
    } else {
      ResetPageSelection(page_index);
      LetGoOfPage(page_index);
    }
  }
  selected_pages_ = std::move(kept);
  if (!selected_pages_.empty())
    HideCaret();
  else if (CurrentView())
    ShowCaret();
}

void CReader_TextSelectTool::MirrorSelection() {
  CReader_PageView* skip = CurrentView();
  for (int32_t page_index : selected_pages_) {
    auto it = pages_.find(page_index);
    CReader_Page* page = document_ ? document_->GetPage(page_index) : nullptr;
    if (it == pages_.end() || !page) continue;
    CKL_RectArray rects;
    if (it->second.selection->GetRects(rects) > 0) page->InvalidateRects(skip, ToVector(rects));
  }
}

void CReader_TextSelectTool::MakeTextToolCurrent() {
  if (!document_ || !HasSelection()) return;
  void* self = static_cast<CReader_TextSelectTool*>(this);
  if (document_->GetSelectionData() == self) return;
  document_->SetSelection("Text", self);
}

void CReader_TextSelectTool::EndDocumentTool() {
  if (document_) document_->ClearSelection(1);
}

HCURSOR CReader_TextSelectTool::CursorOf(int32_t kind) const {
  if (!cursor_loaded_[kind]) {
    cursor_loaded_[kind] = true;
    static constexpr uint32_t kPackCursors[] = {0, 0, kCursorOverSelection, kCursorRect,
                                                kCursorDragText};
    if (pack_) cursors_[kind] = pack_->LoadCursor(kPackCursors[kind]);
  }
  return cursors_[kind];
}

void CReader_TextSelectTool::SetCursorKind(int32_t kind) {
  if (kind < 0 || kind > 4) return;
  cursor_kind_ = kind;
  if (HCURSOR cursor = CursorOf(kind)) SetCursor(cursor);
}

void CReader_TextSelectTool::ShowCaret() {
  CReader_PageView* pv = CurrentView();
  CReader_DocView* view = DocView();
  if (!pv || !view || caret_.char_index < 0) return;
  view->ShowCaretAt(pv->GetPageIndex(), caret_.box.left, caret_.box.right, caret_.box.bottom,
                    caret_.box.top);
  caret_shown_ = true;
}

void CReader_TextSelectTool::HideCaret() {
  if (CReader_DocView* view = DocView()) view->HideCaret();
  caret_shown_ = false;
}

bool CReader_TextSelectTool::HasSelection() {
  for (int32_t page_index : selected_pages_) {
    auto it = pages_.find(page_index);
    if (it == pages_.end()) continue;
    CKL_RectArray rects;
    if (it->second.selection->HasSelection() && it->second.selection->GetRects(rects) > 0)
      return true;
  }
  return false;
}

bool CReader_TextSelectTool::GetPageRects(int32_t page_index, CKL_RectArray& rects) {
  // Only a held page has a selection (and a model known to live).
  auto it = pages_.find(page_index);
  if (it == pages_.end() || !it->second.held) return false;
  return it->second.selection->GetRects(rects) > 0;
}

bool CReader_TextSelectTool::GetPageQuads(int32_t page_index, CReader_QuadArray& quads) {
  auto it = pages_.find(page_index);
  if (it == pages_.end() || !it->second.held) return false;
  return it->second.selection->GetQuads(quads) > 0;
}

int32_t CReader_TextSelectTool::GetSelectedPageRange(int32_t& first, int32_t& last) {
  first = document_ ? document_->GetPageCount() : 0;
  last = -1;
  for (int32_t page_index : selected_pages_) {
    first = std::min(first, page_index);
    last = std::max(last, page_index);
  }
  return static_cast<int32_t>(selected_pages_.size());
}

bool CReader_TextSelectTool::GetCaretAtPoint(int32_t page_index, float x, float y,
                                             CReader_TextCaretPos& caret) {
  CReader_TextSelectPage* record = Record(page_index);
  return record && record->text->GetCaretAtPoint(x, y, caret);
}

bool CReader_TextSelectTool::GetCaret(int32_t& page_index, CReader_TextCaretPos& caret) {
  CReader_PageView* pv = CurrentView();
  if (!pv) return false;
  page_index = pv->GetPageIndex();
  caret = caret_;
  return true;
}

bool CReader_TextSelectTool::SelectBetween(const CReader_TextCaretPos& anchor, int32_t anchor_page,
                                           const CReader_TextCaretPos& caret, int32_t caret_page) {
  anchor_ = anchor;
  anchor_page_ = anchor_page;
  caret_ = caret;
  if (CReader_PageView* pv = PageViewOf(caret_page)) current_view_ = pv;
  EndDocumentTool();
  const bool changed = SelectBetweenAnchorAndCaret(caret_page);
  RepaintChanges();
  MakeTextToolCurrent();
  return changed;
}

void CReader_TextSelectTool::DeselectAll() {
  CReader_PageView* pv = CurrentView();
  if (!pv) {
    CReader_DocView* view = document_ ? document_->GetCurrentView() : nullptr;
    pv = view ? view->GetCurrentPageView() : nullptr;
  }
  if (!pv) return;
  selecting_all_ = false;
  for (int32_t page_index : selected_pages_) {
    auto it = pages_.find(page_index);
    if (it == pages_.end()) continue;
    CKL_RectArray rects;
    CReader_Page* page = document_->GetPage(page_index);
    if (page && it->second.selection->GetRects(rects) > 0)
      page->InvalidateRects(PageViewOf(page_index), ToVector(rects));
    it->second.selection->ClearSelection();
  }
  if (!selected_pages_.empty()) {
    RepaintChanges();
    HideCaret();
  }
}

void CReader_TextSelectTool::SelectAll() {
  if (!document_ || document_->GetXFAKind() == 1 || selecting_all_) return;
  selecting_all_ = true;
  selected_pages_.clear();
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_Progress* progress = ui ? ui->CreateProgress(app->GetFrameWindowHandle(), 1) : nullptr;
  const int32_t count = document_->GetPageCount();
  const CKL_WideString label = app && pack_ ? app->LoadStringFrom(pack_, kStringSelecting)
                                            : CKL_WideString(u"Select Text...");
  if (progress) progress->SetRange(0, count);
  for (int32_t page_index = 0; page_index < count; ++page_index) {
    if (progress) {
      progress->SetText(label);
      progress->SetPos(page_index);
      progress->PumpMessages();
      if (progress->IsCancelled()) {
        selecting_all_ = false;
        break;
      }
    }
    CReader_TextSelectPage* record = Record(page_index);
    if (!record) continue;
    record->selection->SelectAll();
    AddSelectedPage(page_index);
  }
  MakeTextToolCurrent();
  if (progress) ui->DeleteProgress(progress);
  RepaintChanges();
  MirrorSelection();
}

void CReader_TextSelectTool::SetPageSelection(CReader_PageView* pv, int32_t first, int32_t last) {
  for (int32_t page_index : selected_pages_) {
    auto it = pages_.find(page_index);
    if (it != pages_.end()) it->second.selection->ClearSelection();
  }
  if (pv && !(first < 0 && last < 0)) {
    const int32_t page_index = pv->GetPageIndex();
    if (CReader_TextSelectPage* record = Record(page_index)) {
      record->selection->SetRange(std::min(first, last), std::max(first, last));
      AddSelectedPage(page_index);
    }
  }
  RepaintChanges();
}

bool CReader_TextSelectTool::GetFirstSelectedRect(int32_t& page_index, CKL_FloatRect& rect) {
  for (int32_t page : selected_pages_) {
    CKL_RectArray rects;
    if (GetPageRects(page, rects) && rects.GetSize() > 0) {
      page_index = page;
      rect = rects[0];
      return true;
    }
  }
  return false;
}

CKL_WideString CReader_TextSelectTool::GetSelectedText() {
  // In page order: a drag back over several pages adds them in the order
  // it reached them, and the text must not come out shuffled.
  std::vector<int32_t> pages = selected_pages_;
  std::sort(pages.begin(), pages.end());
  CKL_WideString text;
  bool first = true;
  for (int32_t page_index : pages) {
    auto it = pages_.find(page_index);
    if (it == pages_.end() || !it->second.text) continue;
    if (!first) text += u"\r\n";
    first = false;
    text += it->second.selection->GetText();
  }
  return text;
}

void CReader_TextSelectTool::PaintSelection(CReader_DocView* view, HDC dc) {
  if (!view || !document_) return;
  for (int32_t page_index : selected_pages_) {
    auto it = pages_.find(page_index);
    CReader_Page* page = document_->GetPage(page_index);
    CReader_PageView* pv = page ? page->GetPageViewOfDocView(view) : nullptr;
    if (it == pages_.end() || !pv) continue;
    CKL_FloatRect visible;
    pv->GetVisiblePageRect(&visible);
    if (!NonEmpty(visible)) continue;
    CKL_RectArray rects;
    if (it->second.selection->GetRects(rects) > 0) pv->HighlightRects(dc, ToVector(rects), 1, 1);
  }
}

bool CReader_TextSelectTool::HasCopyPermission() {
  return document_ && document_->CheckPermission(kToolCopyPermission) != 0;
}

void CReader_TextSelectTool::CopyText(const CKL_WideString& text) {
  CReader_App* app = Reader_GetApp();
  if (app && document_) app->FireDocumentNotify11(reinterpret_cast<intptr_t>(document_));
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  const size_t length = static_cast<size_t>(text.GetLength());
  const size_t bytes = 2 * length + 32;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  void* data = block ? GlobalLock(block) : nullptr;
  if (!data) {
    if (block) GlobalFree(block);
    CloseClipboard();
    const CKL_WideString message =
        app && pack_ ? app->LoadStringFrom(pack_, kStringNoClipboard) : CKL_WideString();
    MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(static_cast<const char16_t*>(message)), nullptr,
                MB_OK);
    return;
  }
  std::memset(data, 0, bytes);
  std::memcpy(data, static_cast<const char16_t*>(text), length * sizeof(char16_t));
  GlobalUnlock(block);
  if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
  CloseClipboard();
}

bool CReader_TextSelectTool::IsOverText(CReader_PageView* pv, int32_t x, int32_t y) {
  if (!pv || !document_) return false;
  CReader_Page* page = pv->GetPage();
  CReader_Document* owner = page ? page->GetDocument() : nullptr;
  if (!owner || owner->GetXFAKind() == 1) return false;
  CReader_TextSelectPage* record = Record(pv->GetPageIndex());
  return record && HitTest(pv, x, y, record).char_index >= 0;
}

bool CReader_TextSelectTool::GetViewPageRects(CReader_PageView* pv, CKL_RectArray& rects) {
  return pv && GetPageRects(pv->GetPageIndex(), rects);
}

bool CReader_TextSelectTool::IsPointInPageSelection(float x, float y, int32_t page_index) {
  CKL_RectArray rects;
  return GetPageRects(page_index, rects) && IsPointInRects(x, y, rects);
}

bool CReader_TextSelectTool::IsPointInRects(float x, float y, const CKL_RectArray& rects) {
  for (int32_t i = 0; i < rects.GetSize(); ++i) {
    const CKL_FloatRect& rect = rects[i];
    if (!NonEmpty(rect)) continue;
    if (x >= rect.left && x <= rect.right && y >= rect.bottom && y <= rect.top) return true;
  }
  return false;
}

// The Hand tool's text mode.

void CReader_TextSelectTool::BeginSelection(CReader_PageView* pv, int32_t x, int32_t y,
                                            int32_t begin) {
  OnLButtonDown(pv, x, y, begin);
}

void CReader_TextSelectTool::EndSelection(CReader_PageView* pv, int32_t x, int32_t y) {
  OnLButtonUp(pv, x, y);
}

void CReader_TextSelectTool::SelectAt(CReader_PageView* pv, int32_t x, int32_t y) {
  OnLButtonDblClk(pv, x, y);
}

void CReader_TextSelectTool::ShowContextMenu(CReader_PageView* pv, int32_t x, int32_t y) {
  OnRButtonUp(pv, x, y);
}

int32_t CReader_TextSelectTool::FindTextAt(CReader_PageView* pv, int32_t x, int32_t y) {
  return IsOverText(pv, x, y) ? 1 : 0;
}

int32_t CReader_TextSelectTool::IsInSelection(CReader_PageView* pv, float x, float y) {
  return pv && IsPointInPageSelection(x, y, pv->GetPageIndex()) ? 1 : 0;
}

void CReader_TextSelectTool::EndTracking() {
  if (mode_ == kDragRect && frame_drawn_) {
    if (CReader_PageView* pv = CurrentView()) DrawDragFrame(pv);
  }
  if (button_down_ && GetCapture()) ReleaseCapture();
  mode_ = kIdle;
  button_down_ = false;
  text_drag_ = false;
  RepaintChanges();
}
