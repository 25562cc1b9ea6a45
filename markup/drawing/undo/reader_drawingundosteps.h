// The steps the drawing undo items share. Items keep dictionaries and
// pages, never annotation objects: the object is looked up on every run,
// since deleting and restoring an annotation makes a new one.
#ifndef MARKUP_DRAWING_UNDO_READER_DRAWINGUNDOSTEPS_H_
#define MARKUP_DRAWING_UNDO_READER_DRAWINGUNDOSTEPS_H_

#include "base/ckl_datetime.h"
#include "base/ckl_rect.h"

class CPDF_Array;
class CPDF_Dictionary;
class CReader_InkAnnot;
class CReader_MarkupAnnot;
class CReader_Page;

namespace drawing_undo {

// Borrowed: the object of the dictionary on the page, or null.
CReader_MarkupAnnot* Find(CReader_Page* page, const CPDF_Dictionary* dict);
// Makes the object of an existing dictionary again, at the end of the
// page's list.
CReader_MarkupAnnot* Insert(CReader_Page* page, CPDF_Dictionary* dict);
// Makes the object of a popup dictionary again unless the page has one:
// a popup is no markup object, so Find never sees it, and a second object
// of the same dictionary would dangle once the first one's removal
// releases it.
void InsertPopup(CReader_Page* page, CPDF_Dictionary* popup_dict);
// The list panel is told, then the object is removed and destroyed.
void Delete(CReader_Page* page, CReader_MarkupAnnot* annot);
void PanelUpdate(CReader_Page* page, CReader_MarkupAnnot* annot);
void PanelAdd(CReader_Page* page, CReader_MarkupAnnot* annot);
void CommentsRefresh(CReader_Page* page);
// "InkList" removed, then each stroke of the array added.
void RestoreStrokes(CReader_InkAnnot* ink, const CPDF_Array* strokes);
// The popup window refilled (refill) and anchored, when there is a popup.
void PopupRefresh(CReader_MarkupAnnot* annot, bool refill);
// "Rect" grown by 5 on every side.
CKL_FloatRect RectGrown(CReader_MarkupAnnot* annot);
// The page box grown by 24.
CKL_FloatRect PageBoxGrown(CReader_Page* page);
// The rectangle repainted in every view of the page, the document marked
// changed.
void Repaint(CReader_Page* page, const CKL_FloatRect& rect);
// Owned by the caller: a direct copy of the array, or null.
CPDF_Array* CopyArray(const CPDF_Array* array);
void ReleaseArray(CPDF_Array*& array);

}  // namespace drawing_undo

#endif  // MARKUP_DRAWING_UNDO_READER_DRAWINGUNDOSTEPS_H_
