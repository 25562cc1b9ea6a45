// Steps the pencil, the rubber and the ink handler share: the settings of
// "Annotation\Ink", the ink list as a PDF array for undo items, repaints
// of an annotation's area, and the undo manager and comment services of
// an annotation's document; and when any drawing tool is usable.
#ifndef MARKUP_DRAWING_TOOLS_READER_INKSUPPORT_H_
#define MARKUP_DRAWING_TOOLS_READER_INKSUPPORT_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Array;
class CReader_Annot;
class CReader_CommentServices;
class CReader_Document;
class CReader_InkAnnot;
class CReader_MarkupAnnot;
class CReader_Page;
class CReader_PageView;
class CReader_UndoManager;
class IReader_App;

namespace ink_support {

// "Annotation\Ink" values through the per-tool default readers.
uint32_t InkColor(IReader_App* app);
int32_t InkThickness(IReader_App* app);
int32_t InkOpacity(IReader_App* app);
CKL_WideString InkAuthor(IReader_App* app);
// A text value of "Annotation\Ink", the fallback without a store.
CKL_WideString InkText(IReader_App* app, const char16_t* name, const char16_t* fallback);

// Owned by the caller (Release): a copy of the annotation's "InkList", or
// an empty array without one.
CPDF_Array* CopyInk(CReader_InkAnnot* ink);

// Borrowed lookups; null when missing.
CReader_Document* DocumentOf(CReader_Annot* annot);
CReader_UndoManager* UndoOf(IReader_App* app);

// The annotation's "Rect" in the window of the page view, inflated by
// `margin` pixels; empty without page view.
KL_RECT WindowRect(CReader_PageView* page_view, CReader_Annot* annot, int32_t margin);
// The page rectangle grown by `margin` points repainted in every view of
// the page.
void RepaintPageArea(CReader_Page* page, const CKL_FloatRect& rect, float margin);
// The annotation's "Rect" grown by 5 repainted in every view of its page.
void RepaintAnnot(CReader_Annot* annot);
// The annotation taken off its page without an undo step of its own (the
// caller records one): out of the Comments panel, its popup annotation
// removed, its object released.
void RemoveQuietly(CReader_MarkupAnnot* annot);
// The window rectangle invalidated on the page view's window (erasing).
void InvalidateWindowRect(CReader_PageView* page_view, const KL_RECT& rect);
// When an ink tool starts or ends: every open document loses its annotation
// selection and focus, and its ink annotations and views are repainted.
void ResetOpenDocuments(IReader_App* app);
// Whether a drawing tool stays usable on the active document: 1 without
// one, 0 on a dynamic XFA form or a document whose annotations may not be
// changed.
int32_t ToolUsableOnActiveDocument(IReader_App* app);

}  // namespace ink_support

#endif  // MARKUP_DRAWING_TOOLS_READER_INKSUPPORT_H_
