// Steps the ink, line, box-shape and vertex annotation handlers take the
// same way when a shape moves: the page offset of a window offset, the
// offset that puts a shape's centre on a new rectangle (through the window
// or in page space), the subject that names the change in its undo
// caption, the undo step handed to the undo manager, the popup noted
// before a move to another page, and the end of a change (the document
// marked, the property box refreshed).
#ifndef MARKUP_DRAWING_HANDLERS_READER_DRAWINGHANDLERSUPPORT_H_
#define MARKUP_DRAWING_HANDLERS_READER_DRAWINGHANDLERSUPPORT_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CPDF_Dictionary;
class CReader_Annot;
class CReader_Document;
class CReader_MarkupAnnot;
class CReader_PageView;
class CReader_UndoItem;
class IReader_App;
class CReader_AnnotPageMoveUndoItem;

namespace drawing_handler_support {

POINT Centre(const KL_RECT& rect);

// The page-space offset of a window offset (dx, dy) in the page view.
void PageOffset(CReader_PageView* page_view, int32_t dx, int32_t dy, float* px, float* py);

// Borrowed: the page view that shows the annotation's page in its
// document; null when none does.
CReader_PageView* PageViewOf(CReader_Annot* annot);

// The page-space offset that moves the centre of the annotation's "Rect"
// onto the centre of `rect`, both taken through the window pixels of the
// page view that shows its page. False (offsets untouched) without such a
// page view.
bool CentreOffsetTo(CReader_MarkupAnnot* annot, const CKL_FloatRect& rect, float* dx, float* dy);

// The page-space offset that moves the centre of `from` onto the centre of
// `to`. False (offsets untouched) when either rectangle or the offset is
// not finite.
bool PageCentreOffset(const CKL_FloatRect& from, const CKL_FloatRect& to, float* dx, float* dy);

// The annotation's own subject, or the pack text `fallback` when it has
// none.
CKL_WideString SubjectOr(CReader_MarkupAnnot* annot, IReader_App* app, uint32_t fallback);

// The item is handed to the application's undo manager for the document,
// or released when either is missing. Takes the item.
void AddUndo(IReader_App* app, CReader_Document* document, CReader_UndoItem* item);

// The popup of a shape as it was before the shape moved to another page.
struct PopupBefore {
  CKL_FloatRect rect{0, 0, 0, 0};
  CPDF_Dictionary* dict = nullptr;  // borrowed; null without popup
};
PopupBefore NotePopup(CReader_MarkupAnnot* annot);
// The page-move item's popup fields: the popup noted before and where the
// popup lies now.
void SetPopupMove(CReader_AnnotPageMoveUndoItem* item, CReader_MarkupAnnot* annot,
                  const PopupBefore& before);

// A change is done: the document (when there is one) is marked changed and
// the comment services' property box shows the new values.
void FinishChange(IReader_App* app, CReader_Document* document);

}  // namespace drawing_handler_support

#endif  // MARKUP_DRAWING_HANDLERS_READER_DRAWINGHANDLERSUPPORT_H_
