#include "markup/drawing/tools/creader_erasertool.h"

#include <algorithm>
#include <cmath>

#include "annot/undo/creader_undomanager.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/tools/reader_erasetrail.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"
#include "pdf/document/cpdf_array.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"

namespace eraser_tool_detail {

constexpr uint32_t kCursorRubber = 24011;
constexpr uint32_t kStringRubber = 24051;
constexpr int32_t kLockedFlag = 0x80;

using Path = std::vector<CKL_PointF>;

std::vector<Path> ReadPaths(CReader_InkAnnot* annot) {
  std::vector<Path> paths;
  Reader_InkList* list = annot->GetInkList();
  if (!list) return paths;
  for (KL_INT32 s = 0; s < list->GetSize(); ++s) {
    const Reader_InkStroke& stroke = *(*list)[s];
    Path path;
    for (KL_INT32 i = 0; i < stroke.GetSize(); ++i) path.push_back(stroke[i]);
    paths.push_back(std::move(path));
  }
  annot->FreeInkList(&list);
  return paths;
}

void AddPath(CReader_InkAnnot* annot, const Path& path) {
  Reader_InkStroke stroke;
  for (const CKL_PointF& p : path) stroke.Add(p);
  annot->AddStroke(stroke);
}

}  // namespace eraser_tool_detail

namespace etd = eraser_tool_detail;

void Reader_EraseInkPoints(CReader_InkAnnot* annot, const std::vector<CKL_PointF>& trail) {
  if (!annot) return;
  const std::vector<etd::Path> paths = etd::ReadPaths(annot);
  annot->RemoveInkList();
  const Reader_EraseTrail reach(trail);
  for (const etd::Path& path : paths) {
    etd::Path piece;
    for (const CKL_PointF& p : path) {
      if (!reach.ErasesPoint(p)) {
        piece.push_back(p);
      } else if (!piece.empty()) {
        etd::AddPath(annot, piece);
        piece.clear();
      }
    }
    if (!piece.empty()) etd::AddPath(annot, piece);
  }
}

int32_t Reader_CutInkSegments(CReader_InkAnnot* annot, const std::vector<CKL_PointF>& trail) {
  if (!annot) return 0;
  const std::vector<etd::Path> paths = etd::ReadPaths(annot);
  annot->RemoveInkList();
  const Reader_EraseTrail reach(trail);
  std::vector<etd::Path> pieces;
  for (const etd::Path& path : paths) {
    etd::Path piece;
    for (size_t i = 0; i < path.size(); ++i) {
      const CKL_PointF& p = path[i];
      const CKL_PointF& q = i + 1 < path.size() ? path[i + 1] : path[i];
      piece.push_back(p);
      if (reach.CutsSegment(p, q)) {
        pieces.push_back(std::move(piece));
        piece.clear();
      }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
  }
  int32_t left = 0;
  for (const etd::Path& piece : pieces) {
    if (piece.empty() || piece.size() == 1) continue;
    if (piece.size() == 2 && piece[0].x == piece[1].x && piece[0].y == piece[1].y) continue;
    etd::AddPath(annot, piece);
    ++left;
  }
  return left;
}

CReader_EraserTool::CReader_EraserTool(CReader_App* app) : app_(app) {}

CReader_EraserTool::~CReader_EraserTool() {
  if (cursor_) DestroyCursor(cursor_);
}

// The cursor waits for its first use: most starts never pick the tool.
void CReader_EraserTool::Attach(IReader_App* /*app*/) { attached_ = true; }

HCURSOR CReader_EraserTool::GetCursorHandle() const {
  if (!attached_ || cursor_loaded_) return cursor_;
  cursor_loaded_ = true;
  if (CReader_ResourcePack* pack = Reader_CreateDrawingPack()) {
    cursor_ = pack->LoadCursor(etd::kCursorRubber);
    pack->Release();
  }
  return cursor_;
}

void CReader_EraserTool::RepaintOpenDocuments() { ink_support::ResetOpenDocuments(app_); }

void CReader_EraserTool::Activate(intptr_t /*arg*/) { RepaintOpenDocuments(); }

void CReader_EraserTool::Deactivate() { RepaintOpenDocuments(); }

int32_t CReader_EraserTool::IsEnabled() { return ink_support::ToolUsableOnActiveDocument(app_); }

CReader_SelectionHandler* CReader_EraserTool::GetSelectionHandler() {
  return drawing_tool_support::AnnotationSelectionHandler(app_);
}

int32_t CReader_EraserTool::OnLButtonDown(CReader_PageView* page_view, uint32_t /*flags*/,
                                          const POINT* point) {
  trail_.clear();
  touched_.clear();
  if (point && drawing_tool_support::InsidePageArea(page_view, *point))
    start_ = last_ = *point;
  else
    start_ = last_ = POINT{0, 0};
  erasing_ = true;
  page_view_ = page_view;
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  drag_document_ = page ? page->GetDocument() : nullptr;
  return 1;
}

void CReader_EraserTool::ForgetDocument(IReader_Document* document) {
  if (!erasing_ || !document || drag_document_ != document) return;
  trail_.clear();
  touched_.clear();
  erasing_ = false;
  page_view_ = nullptr;
  drag_document_ = nullptr;
}

int32_t CReader_EraserTool::OnMouseMove(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                        const POINT* point) {
  if (HCURSOR cursor = GetCursorHandle()) SetCursor(cursor);
  if (!erasing_) return 1;
  if (!point || !page_view_) return 0;
  auto* annot =
      dynamic_cast<CReader_MarkupAnnot*>(page_view_->GetAnnotAtPoint(point->x, point->y, nullptr));
  if (!annot) return 0;
  if (annot->GetSubtype() != "Ink" || (annot->GetFlags() & etd::kLockedFlag)) return 1;
  if (annot->IsGroupMember() || annot->IsGroupHead()) return 0;
  auto* ink = dynamic_cast<CReader_InkAnnot*>(annot);
  if (!ink) return 1;
  if (std::find(touched_.begin(), touched_.end(), ink) == touched_.end()) touched_.push_back(ink);
  if (!drawing_tool_support::InsidePageArea(page_view_, *point)) return 1;
  const int32_t thickness = ink_support::InkThickness(app_);
  const POINT from = (last_.x == 0 && last_.y == 0) ? *point : last_;
  if (HWND window = page_view_->GetWindowHandle()) {
    if (HDC dc = GetDC(window)) {
      SetROP2(dc, R2_COPYPEN);
      // The width saturates: a stored thickness near the integer limit
      // must not overflow.
      const int32_t width = static_cast<int32_t>(
          std::min<int64_t>(static_cast<int64_t>(std::max(thickness, 0)) + 20, 32767));
      HPEN pen = CreatePen(PS_SOLID, width, RGB(255, 255, 255));
      HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
      HGDIOBJ old_pen = SelectObject(dc, pen);
      HGDIOBJ old_brush = SelectObject(dc, brush);
      MoveToEx(dc, from.x, from.y, nullptr);
      LineTo(dc, point->x, point->y);
      SelectObject(dc, old_pen);
      SelectObject(dc, old_brush);
      DeleteObject(pen);
      DeleteObject(brush);
      ReleaseDC(window, dc);
    }
  }
  trail_.push_back(*point);
  last_ = *point;
  return 1;
}

int32_t CReader_EraserTool::OnLButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                        const POINT* /*point*/) {
  if (!erasing_) return 1;
  CReader_Page* page = page_view_ ? page_view_->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_UndoManager* undo = ink_support::UndoOf(app_);
  if (undo && document)
    undo->BeginGroup(document, Reader_LoadPackString(app_, etd::kStringRubber), 1);
  if (!trail_.empty() && document) {
    EraseTouched();
    document->SetChangeMark();
  }
  if (undo && document) undo->EndGroup(document);
  if (HWND window = page_view_ ? page_view_->GetWindowHandle() : nullptr)
    InvalidateRect(window, nullptr, TRUE);
  trail_.clear();
  touched_.clear();
  erasing_ = false;
  page_view_ = nullptr;
  drag_document_ = nullptr;
  return 1;
}

void CReader_EraserTool::EraseTouched() {
  if (!page_view_) return;
  std::vector<CKL_PointF> trail;
  for (const POINT& p : trail_) {
    float x = 0, y = 0;
    page_view_->DeviceToPage(p.x, p.y, &x, &y);
    trail.push_back(CKL_PointF{x, y});
  }
  const std::vector<CReader_InkAnnot*> touched = touched_;
  for (CReader_InkAnnot* annot : touched) {
    // An annotation the erase of an earlier one took away is skipped.
    CReader_Page* page = annot->GetOwnerPage();
    if (!page || !page->ContainsAnnot(annot)) continue;
    if (!annot->GetInkListArray()) break;
    CPDF_Array* before = ink_support::CopyInk(annot);
    Reader_EraseInkPoints(annot, trail);
    annot->ResetAppearance();
    ink_support::RepaintAnnot(annot);
    CutSegments(annot, trail, before);
    before->Release();
  }
  if (IReader_PageWindow* window = page_view_->GetPageWindow()) {
    KL_RECT rect{0, 0, 0, 0};
    page_view_->GetPageRect(&rect);
    window->InvalidateRect(rect, 1);
  }
}

void CReader_EraserTool::CutSegments(CReader_InkAnnot* annot, const std::vector<CKL_PointF>& trail,
                                     CPDF_Array* before) {
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return;
  CKL_DateTime old_date, created;
  annot->GetModifiedDate(old_date);
  annot->GetCreationDate(created);
  const CKL_FloatRect old_rect = annot->GetRect();
  const bool has_ink = annot->GetInkListArray() != nullptr;
  const int32_t left = has_ink ? Reader_CutInkSegments(annot, trail) : 0;
  if (left == 0) annot->RemoveInkList();
  annot->ResetAppearance();
  const CKL_DateTime now;
  annot->SetModifiedDate(now);
  CPDF_Array* after = left ? ink_support::CopyInk(annot) : nullptr;
  auto* item = new CReader_InkEraseUndoItem(page, annot->GetAnnotDict(), before, after, left == 0);
  item->caption = Reader_LoadPackString(app_, etd::kStringRubber);
  item->undo_time = old_date;
  item->redo_time = now;
  item->created = created;
  if (after) after->Release();
  if (CReader_UndoManager* undo = ink_support::UndoOf(app_))
    undo->AddItem(document, item, 0);
  else
    item->Release();
  if (left == 0) {
    ink_support::RemoveQuietly(annot);
  } else if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) {
    panel->UpdateAnnot(annot, 1);
  }
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_))
    comments->RefreshPropertyBox();
  ink_support::RepaintPageArea(page, old_rect, 5);
}
