#include "markup/drawing/undo/creader_drawingundoitems.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/annots/creader_squareannot.h"
#include "markup/drawing/annots/reader_measurelabels.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace drawingundoitems_detail {

namespace du = drawing_undo;

bool CommentShown(CReader_Page* page, CReader_MarkupAnnot* annot) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_CommentServices* comments =
      document ? Reader_GetMarkupAnnotModule(document->GetApp()) : nullptr;
  return !comments || comments->IsCommentShown(annot);
}

// The popup dictionary attached to the annotation again, its window
// refilled and anchored, its annotation put back on the page, and its
// window shown when it was open.
void AttachPopup(CReader_Page* page, CReader_MarkupAnnot* annot, CPDF_Dictionary* popup_dict) {
  if (!annot || !popup_dict) return;
  CReader_MarkupPopup* popup = annot->GetPopup(false);
  if (!popup || popup->GetPopupDict() != popup_dict) popup = annot->CreatePopupPart(popup_dict);
  du::InsertPopup(page, popup_dict);
  if (!popup) return;
  popup->UpdateWnd(nullptr);
  popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
  if (popup->GetOpen() && CommentShown(page, annot)) popup->ShowWnd(true, nullptr);
}

bool IsShapeSubtype(const CKL_ByteString& subtype) {
  return subtype == "Line" || subtype == "Circle" || subtype == "Square" || subtype == "Polygon" ||
         subtype == "PolyLine";
}

void SetVerticesFromArray(CReader_MarkupAnnot* annot, const CPDF_Array* array) {
  if (!array) return;
  CKL_ArrayTemplate<CKL_PointF> points;
  for (KL_INT32 i = 0; i + 1 < array->GetCount(); i += 2)
    points.Add(CKL_PointF{array->GetNumber(i), array->GetNumber(i + 1)});
  if (auto* polygon = dynamic_cast<CReader_PolygonAnnot*>(annot))
    polygon->SetVertices(points);
  else if (auto* polyline = dynamic_cast<CReader_PolyLineAnnot*>(annot))
    polyline->SetVertices(points);
}

}  // namespace drawingundoitems_detail

// -- Creation ---------------------------------------------------------------

CReader_AnnotCreateUndoItem::CReader_AnnotCreateUndoItem(CReader_Page* page_in,
                                                         CPDF_Dictionary* dict_in)
    : page(page_in), dict(dict_in) {}

void CReader_AnnotCreateUndoItem::Undo() {
  namespace du = drawing_undo;
  CReader_MarkupAnnot* annot = du::Find(page, dict);
  if (!annot) return;
  const CKL_FloatRect rect = du::RectGrown(annot);
  du::Delete(page, annot);
  du::Repaint(page, rect);
}

void CReader_AnnotCreateUndoItem::Redo() {
  namespace du = drawing_undo;
  namespace dd = drawingundoitems_detail;
  CReader_MarkupAnnot* annot = du::Insert(page, dict);
  if (!annot) return;
  if (dd::IsShapeSubtype(annot->GetSubtype())) {
    annot->SetCreationDate(created);
    annot->SetModifiedDate(created);
    dd::AttachPopup(page, annot, popup_dict);
  }
  du::PanelAdd(page, annot);
  du::InsertPopup(page, popup_dict);
  du::CommentsRefresh(page);
  du::Repaint(page, du::RectGrown(annot));
}

// -- Pencil stroke ----------------------------------------------------------

CReader_InkStrokeUndoItem::CReader_InkStrokeUndoItem(CReader_Page* page_in,
                                                     CPDF_Dictionary* dict_in,
                                                     const CPDF_Array* before_in,
                                                     const CPDF_Array* after_in, bool new_in)
    : page(page_in),
      dict(dict_in),
      before(drawing_undo::CopyArray(before_in)),
      after(drawing_undo::CopyArray(after_in)),
      new_annot(new_in) {}

CReader_InkStrokeUndoItem::~CReader_InkStrokeUndoItem() {
  drawing_undo::ReleaseArray(before);
  drawing_undo::ReleaseArray(after);
}

void CReader_InkStrokeUndoItem::Undo() {
  namespace du = drawing_undo;
  CReader_MarkupAnnot* annot = du::Find(page, dict);
  if (!annot) return;
  const CKL_FloatRect rect = du::RectGrown(annot);
  if (new_annot) {
    du::Delete(page, annot);
  } else if (auto* ink = dynamic_cast<CReader_InkAnnot*>(annot)) {
    du::RestoreStrokes(ink, before);
    ink->SetModifiedDate(undo_time);
    ink->ResetAppearance();
    du::PanelUpdate(page, ink);
    du::CommentsRefresh(page);
  }
  du::Repaint(page, rect);
}

void CReader_InkStrokeUndoItem::Redo() {
  namespace du = drawing_undo;
  CReader_MarkupAnnot* annot = nullptr;
  if (new_annot) {
    annot = du::Insert(page, dict);
    if (!annot) return;
    du::PanelAdd(page, annot);
  } else {
    annot = du::Find(page, dict);
    auto* ink = dynamic_cast<CReader_InkAnnot*>(annot);
    if (!ink) return;
    du::RestoreStrokes(ink, after);
    ink->ResetAppearance();
    du::PanelUpdate(page, ink);
  }
  annot->SetModifiedDate(redo_time);
  drawingundoitems_detail::AttachPopup(page, annot, popup_dict);
  du::CommentsRefresh(page);
  du::Repaint(page, du::RectGrown(annot));
}

// -- Eraser stroke ----------------------------------------------------------

CReader_InkEraseUndoItem::CReader_InkEraseUndoItem(CReader_Page* page_in, CPDF_Dictionary* dict_in,
                                                   const CPDF_Array* before_in,
                                                   const CPDF_Array* after_in, bool deleted_in)
    : page(page_in),
      dict(dict_in),
      before(drawing_undo::CopyArray(before_in)),
      after(drawing_undo::CopyArray(after_in)),
      deleted(deleted_in) {}

CReader_InkEraseUndoItem::~CReader_InkEraseUndoItem() {
  drawing_undo::ReleaseArray(before);
  drawing_undo::ReleaseArray(after);
}

void CReader_InkEraseUndoItem::Undo() {
  namespace du = drawing_undo;
  CReader_MarkupAnnot* annot = nullptr;
  if (deleted) {
    annot = du::Insert(page, dict);
    auto* ink = dynamic_cast<CReader_InkAnnot*>(annot);
    if (!ink) return;
    ink->SetCreationDate(created);
    du::PanelAdd(page, ink);
    // The strokes are restored, not appended: the dictionary still holds
    // the ink it had when a redo removed it, and appending would draw and
    // save every stroke once more at each undo.
    du::RestoreStrokes(ink, before);
    du::InsertPopup(page, dict->GetDict("Popup"));
    for (int32_t i = 0; i < ink->CountReplies(); ++i) {
      CReader_MarkupAnnot* reply = ink->GetReply(i);
      du::PanelAdd(page, reply);
      for (int32_t j = 0; reply && j < reply->CountReplies(); ++j)
        du::PanelAdd(page, reply->GetReply(j));
    }
  } else {
    annot = du::Find(page, dict);
    auto* ink = dynamic_cast<CReader_InkAnnot*>(annot);
    if (!ink) return;
    du::RestoreStrokes(ink, before);
    ink->ResetAppearance();
    ink->SetModifiedDate(undo_time);
    du::PanelUpdate(page, ink);
  }
  du::Repaint(page, du::RectGrown(annot));
  du::CommentsRefresh(page);
}

void CReader_InkEraseUndoItem::Redo() {
  namespace du = drawing_undo;
  CReader_MarkupAnnot* annot = du::Find(page, dict);
  if (!annot) return;
  const CKL_FloatRect rect = du::RectGrown(annot);
  if (deleted) {
    du::Delete(page, annot);
  } else if (auto* ink = dynamic_cast<CReader_InkAnnot*>(annot)) {
    du::RestoreStrokes(ink, after);
    ink->ResetAppearance();
    ink->SetModifiedDate(redo_time);
    du::PanelUpdate(page, ink);
    du::CommentsRefresh(page);
  }
  du::Repaint(page, rect);
}

// -- Geometry ---------------------------------------------------------------

CReader_AnnotGeometryUndoItem::CReader_AnnotGeometryUndoItem(CReader_Page* page_in,
                                                             CPDF_Dictionary* dict_in)
    : page(page_in), dict(dict_in) {}

CReader_AnnotGeometryUndoItem::~CReader_AnnotGeometryUndoItem() {
  drawing_undo::ReleaseArray(before);
  drawing_undo::ReleaseArray(after);
}

void CReader_AnnotGeometryUndoItem::Undo() { Run(before, undo_time); }

void CReader_AnnotGeometryUndoItem::Redo() { Run(after, redo_time); }

void CReader_AnnotGeometryUndoItem::Run(const CPDF_Array* vertices, const CKL_DateTime& time) {
  namespace du = drawing_undo;
  namespace dd = drawingundoitems_detail;
  CReader_MarkupAnnot* annot = du::Find(page, dict);
  if (!annot) return;
  const CKL_ByteString subtype = annot->GetSubtype();
  if (auto* line = dynamic_cast<CReader_LineAnnot*>(annot)) {
    CKL_PointF start, end;
    line->GetStartPoint(start);
    line->GetEndPoint(end);
    CKL_WideString text;
    line->GetContentsText(text);
    line->SetStartPoint(start_x, start_y);
    line->SetEndPoint(end_x, end_y);
    line->SetContentsText(contents);
    line->ResetAppearance();
    start_x = start.x;
    start_y = start.y;
    end_x = end.x;
    end_y = end.y;
    contents = text;
    du::PopupRefresh(line, false);
    if (CReader_MarkupPopup* popup = line->GetPopup(true)) {
      CKL_WideString now;
      line->GetContentsText(now);
      popup->SetWndContents(now, nullptr);
    }
  } else if (subtype == "Circle" || subtype == "Square") {
    auto* circle = dynamic_cast<CReader_CircleAnnot*>(annot);
    auto* square = dynamic_cast<CReader_SquareAnnot*>(annot);
    CKL_FloatRect remembered = annot->GetRect();
    // Empty stored rectangles are not applied.
    if (rect.left < rect.right && rect.bottom < rect.top) {
      if (rect_is_rect) {
        annot->SetRect(rect);
      } else if (circle) {
        circle->GetInnerRect(remembered);
        circle->SetInnerRect(rect);
      } else if (square) {
        square->GetInnerRect(remembered);
        square->SetInnerRect(rect);
      }
    }
    annot->ResetAppearance();
    rect = remembered;
    du::PopupRefresh(annot, false);
  } else if (subtype == "Polygon" || subtype == "PolyLine") {
    dd::SetVerticesFromArray(annot, vertices);
    CReader_Document* document = page->GetDocument();
    IReader_App* app = document ? document->GetApp() : nullptr;
    if (subtype == "Polygon")
      Reader_UpdateAreaLabel(app, annot);
    else
      Reader_UpdateMeasureLabel(app, annot);
    annot->ResetAppearance();
    du::PopupRefresh(annot, false);
  } else if (auto* ink = dynamic_cast<CReader_InkAnnot*>(annot)) {
    const CKL_FloatRect remembered = ink->CachedBox();
    if (vertices)
      du::RestoreStrokes(ink, vertices);
    else
      ink->TransformInkList(grip, rect.left, rect.right, rect.bottom, rect.top);
    ink->ResetAppearance();
    rect = remembered;
    du::PopupRefresh(ink, false);
  }
  annot->SetModifiedDate(time);
  du::PanelUpdate(page, annot);
  du::CommentsRefresh(page);
  du::Repaint(page, du::PageBoxGrown(page));
}

// -- Move to another page ---------------------------------------------------

CReader_AnnotPageMoveUndoItem::CReader_AnnotPageMoveUndoItem(CReader_Page* first,
                                                             CReader_Page* second,
                                                             CPDF_Dictionary* dict_in)
    : first_page(first), second_page(second), dict(dict_in) {}

CReader_AnnotPageMoveUndoItem::~CReader_AnnotPageMoveUndoItem() {
  drawing_undo::ReleaseArray(before);
  drawing_undo::ReleaseArray(after);
}

void CReader_AnnotPageMoveUndoItem::Undo() {
  Run(second_page, first_page, before, popup_rect_first, undo_time);
}

void CReader_AnnotPageMoveUndoItem::Redo() {
  Run(first_page, second_page, after, popup_rect_second, redo_time);
}

void CReader_AnnotPageMoveUndoItem::Run(CReader_Page* source, CReader_Page* target,
                                        const CPDF_Array* vertices, const CKL_FloatRect& popup_rect,
                                        const CKL_DateTime& time) {
  namespace du = drawing_undo;
  namespace dd = drawingundoitems_detail;
  CReader_MarkupAnnot* annot = du::Find(source, dict);
  if (!annot || !target) return;
  const CKL_FloatRect old_rect = du::RectGrown(annot);
  const bool popup_moves = popup_dict && Reader_PopupMovesWith(dict, popup_dict, source);
  if (!source->MoveAnnotToPage(target, annot)) return;
  // Replies and state replies follow; group members the call leaves are
  // moved here.
  annot->MoveToPage(source, target);
  for (int32_t i = 0; i < annot->CountGroupMembers(); ++i) {
    CReader_MarkupAnnot* member = annot->GetGroupMember(i);
    if (member && member != annot && du::Find(source, member->GetAnnotDict())) {
      if (source->MoveAnnotToPage(target, member)) member->MoveToPage(source, target);
    }
  }
  const CKL_ByteString subtype = annot->GetSubtype();
  if (auto* line = dynamic_cast<CReader_LineAnnot*>(annot)) {
    CKL_PointF start, end;
    line->GetStartPoint(start);
    line->GetEndPoint(end);
    line->SetStartPoint(start_x, start_y);
    line->SetEndPoint(end_x, end_y);
    start_x = start.x;
    start_y = start.y;
    end_x = end.x;
    end_y = end.y;
  } else if (subtype == "Square" || subtype == "Circle") {
    const CKL_FloatRect current = annot->GetRect();
    if (rect.left < rect.right && rect.bottom < rect.top) annot->SetRect(rect);
    rect = current;
  } else if (subtype == "Polygon" || subtype == "PolyLine") {
    dd::SetVerticesFromArray(annot, vertices);
  } else if (auto* ink = dynamic_cast<CReader_InkAnnot*>(annot)) {
    if (vertices) du::RestoreStrokes(ink, vertices);
  }
  annot->ResetAppearance();
  if (popup_dict && !popup_moves) {
    // The popup stays where it is (another comment's); the part follows
    // the annotation to its page.
    if (CReader_MarkupPopup* popup = annot->CreatePopupPart(popup_dict)) {
      popup->UpdateWnd(nullptr);
      popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
    }
  } else if (popup_dict) {
    if (CReader_Annot* popup_annot = source->FindAnnotByDict(popup_dict))
      source->MoveAnnotToPage(target, popup_annot);
    CReader_MarkupPopup* popup = annot->GetPopup(false);
    if (!popup || popup->GetPopupDict() != popup_dict) popup = annot->CreatePopupPart(popup_dict);
    if (popup) {
      popup->UpdateWnd(nullptr);
      popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
      popup->SetRect(popup_rect);
      popup->SetWndRect(popup_rect, nullptr);
      if (popup->GetOpen() && dd::CommentShown(target, annot)) popup->ShowWnd(true, nullptr);
    }
  }
  annot->SetModifiedDate(time);
  du::PanelUpdate(target, annot);
  du::CommentsRefresh(target);
  du::Repaint(source, old_rect);
  du::Repaint(target, old_rect);
}

// -- Line caption text ------------------------------------------------------

CReader_LineTextUndoItem::CReader_LineTextUndoItem(CReader_Page* page_in, CPDF_Dictionary* dict_in,
                                                   const CKL_WideString& text_in)
    : page(page_in), dict(dict_in), text(text_in) {}

void CReader_LineTextUndoItem::Undo() { Run(undo_time, true); }

void CReader_LineTextUndoItem::Redo() { Run(redo_time, false); }

void CReader_LineTextUndoItem::Run(const CKL_DateTime& time, bool repaint_page) {
  namespace du = drawing_undo;
  auto* line = dynamic_cast<CReader_LineAnnot*>(du::Find(page, dict));
  if (!line) return;
  CKL_WideString current;
  line->GetContentsText(current);
  line->SetContentsText(text);
  line->ResetAppearance();
  line->SetModifiedDate(time);
  du::PanelUpdate(page, line);
  du::CommentsRefresh(page);
  if (CReader_MarkupPopup* popup = line->GetPopup(false)) popup->SetWndContents(text, nullptr);
  du::Repaint(page, repaint_page ? du::PageBoxGrown(page) : du::RectGrown(line));
  text = current;
}

// -- Ink merge --------------------------------------------------------------

CReader_InkMergeUndoItem::CReader_InkMergeUndoItem(
    CReader_Page* page_in, CPDF_Dictionary* target_in, const CPDF_Array* before_in,
    const CKL_ArrayTemplate<CPDF_Dictionary*>& merged_in)
    : page(page_in), target(target_in), before(drawing_undo::CopyArray(before_in)) {
  for (KL_INT32 i = 0; i < merged_in.GetSize(); ++i) merged.Add(merged_in[i]);
}

CReader_InkMergeUndoItem::~CReader_InkMergeUndoItem() {
  drawing_undo::ReleaseArray(before);
  (void)merged.SetSize(0, -1);
}

void CReader_InkMergeUndoItem::Redo() {
  namespace du = drawing_undo;
  auto* ink = dynamic_cast<CReader_InkAnnot*>(du::Find(page, target));
  if (!ink) return;
  for (KL_INT32 i = 0; i < merged.GetSize(); ++i) {
    auto* other = dynamic_cast<CReader_InkAnnot*>(du::Find(page, merged[i]));
    if (!other || other == ink) continue;
    Reader_InkList* strokes = other->GetInkList();
    if (strokes) ink->AppendStrokes(*strokes);
    other->FreeInkList(&strokes);
  }
  ink->SetModifiedDate(redo_time);
  ink->ResetAppearance();
  for (KL_INT32 i = merged.GetSize() - 1; i >= 0; --i) {
    CReader_MarkupAnnot* other = du::Find(page, merged[i]);
    if (other && other != ink) du::Delete(page, other);
  }
  ink->ResetAppearance();
  if (CReader_Document* document = page->GetDocument()) document->SetChangeMark();
  du::CommentsRefresh(page);
}

void CReader_InkMergeUndoItem::Undo() {
  namespace du = drawing_undo;
  auto* ink = dynamic_cast<CReader_InkAnnot*>(du::Find(page, target));
  if (!ink) return;
  du::RestoreStrokes(ink, before);
  ink->SetModifiedDate(undo_time);
  ink->ResetAppearance();
  for (KL_INT32 i = 0; i < merged.GetSize(); ++i) {
    if (merged[i] == target) continue;
    CReader_MarkupAnnot* other = du::Insert(page, merged[i]);
    if (!other) continue;
    du::PanelAdd(page, other);
    if (CReader_MarkupPopup* popup = other->GetPopup(false)) {
      popup->UpdateWnd(nullptr);
      du::InsertPopup(page, popup->GetPopupDict());
    }
  }
  du::Repaint(page, du::PageBoxGrown(page));
  du::CommentsRefresh(page);
}
