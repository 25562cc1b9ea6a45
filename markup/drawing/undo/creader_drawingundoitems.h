// The undo items of the drawing tools and handlers: a shape created, a
// pencil stroke, an eraser stroke, a change of geometry. Each keeps the
// annotation's page and dictionary (borrowed; the document owns them) and
// the arrays it owns, and does nothing when the annotation is not found on
// its page. Creators fill the public fields and the caption after
// construction and hand the item to the undo manager; the caption and the
// release are CReader_CaptionedUndoItem's.
#ifndef MARKUP_DRAWING_UNDO_CREADER_DRAWINGUNDOITEMS_H_
#define MARKUP_DRAWING_UNDO_CREADER_DRAWINGUNDOITEMS_H_

#include <cstdint>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_datetime.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Array;
class CPDF_Dictionary;
class CReader_Page;

class CReader_AnnotCreateUndoItem : public CReader_CaptionedUndoItem {
 public:
  CReader_AnnotCreateUndoItem(CReader_Page* page, CPDF_Dictionary* dict);
  void Undo() override;
  void Redo() override;

  CReader_Page* page;
  CPDF_Dictionary* dict;
  CPDF_Dictionary* popup_dict = nullptr;
  CKL_DateTime created;

 protected:
  ~CReader_AnnotCreateUndoItem() override = default;
};

class CReader_InkStrokeUndoItem : public CReader_CaptionedUndoItem {
 public:
  // The arrays are copied.
  CReader_InkStrokeUndoItem(CReader_Page* page, CPDF_Dictionary* dict, const CPDF_Array* before,
                            const CPDF_Array* after, bool new_annot);
  void Undo() override;
  void Redo() override;

  CReader_Page* page;
  CPDF_Dictionary* dict;
  CPDF_Array* before;
  CPDF_Array* after;
  bool new_annot;
  CPDF_Dictionary* popup_dict = nullptr;
  CKL_DateTime undo_time;
  CKL_DateTime redo_time;

 protected:
  ~CReader_InkStrokeUndoItem() override;
};

class CReader_InkEraseUndoItem : public CReader_CaptionedUndoItem {
 public:
  // The arrays are copied.
  CReader_InkEraseUndoItem(CReader_Page* page, CPDF_Dictionary* dict, const CPDF_Array* before,
                           const CPDF_Array* after, bool deleted);
  void Undo() override;
  void Redo() override;

  CKL_DateTime undo_time;
  CKL_DateTime redo_time;
  CKL_DateTime created;
  CReader_Page* page;
  CPDF_Dictionary* dict;
  CPDF_Array* before;
  CPDF_Array* after;
  bool deleted;

 protected:
  ~CReader_InkEraseUndoItem() override;
};

// A move, resize, vertex or end-point drag or flip. The rectangle and the
// line points hold the state the next run restores and are swapped at each
// run; vertex and ink lists use the before (Undo) and after (Redo) arrays.
class CReader_AnnotGeometryUndoItem : public CReader_CaptionedUndoItem {
 public:
  CReader_AnnotGeometryUndoItem(CReader_Page* page, CPDF_Dictionary* dict);
  void Undo() override;
  void Redo() override;

  CReader_Page* page;
  CPDF_Dictionary* dict;
  CKL_FloatRect rect{0, 0, 0, 0};
  float start_x = 0, start_y = 0, end_x = 0, end_y = 0;
  int32_t grip = 0;
  CPDF_Array* before = nullptr;  // owned
  CPDF_Array* after = nullptr;   // owned
  CKL_DateTime undo_time;
  CKL_DateTime redo_time;
  CKL_WideString contents;
  bool rect_is_rect = false;

 protected:
  ~CReader_AnnotGeometryUndoItem() override;

 private:
  void Run(const CPDF_Array* vertices, const CKL_DateTime& time);
};

// A move to another page: Undo from the second page back to the first, Redo
// from the first to the second. The rectangle and line points are swapped
// at each run; the popup goes along with the rectangle stored for the
// target page.
class CReader_AnnotPageMoveUndoItem : public CReader_CaptionedUndoItem {
 public:
  CReader_AnnotPageMoveUndoItem(CReader_Page* first, CReader_Page* second, CPDF_Dictionary* dict);
  void Undo() override;
  void Redo() override;

  CReader_Page* first_page;
  CReader_Page* second_page;
  CPDF_Dictionary* dict;
  CKL_FloatRect rect{0, 0, 0, 0};
  float start_x = 0, start_y = 0, end_x = 0, end_y = 0;
  CPDF_Array* before = nullptr;  // owned
  CPDF_Array* after = nullptr;   // owned
  CPDF_Dictionary* popup_dict = nullptr;
  CKL_DateTime undo_time;
  CKL_DateTime redo_time;
  CKL_FloatRect popup_rect_first{0, 0, 0, 0};
  CKL_FloatRect popup_rect_second{0, 0, 0, 0};

 protected:
  ~CReader_AnnotPageMoveUndoItem() override;

 private:
  void Run(CReader_Page* source, CReader_Page* target, const CPDF_Array* vertices,
           const CKL_FloatRect& popup_rect, const CKL_DateTime& time);
};

// A change of a line's caption text: the stored text is swapped in at
// each run.
class CReader_LineTextUndoItem : public CReader_CaptionedUndoItem {
 public:
  CReader_LineTextUndoItem(CReader_Page* page, CPDF_Dictionary* dict, const CKL_WideString& text);
  void Undo() override;
  void Redo() override;

  CKL_DateTime undo_time;
  CKL_DateTime redo_time;
  CReader_Page* page;
  CPDF_Dictionary* dict;
  CKL_WideString text;

 protected:
  ~CReader_LineTextUndoItem() override = default;

 private:
  void Run(const CKL_DateTime& time, bool repaint_page);
};

// Ink annotations merged into a target: Redo appends their strokes to the
// target and deletes them, Undo gives the target its own strokes back and
// puts them on the page again.
class CReader_InkMergeUndoItem : public CReader_CaptionedUndoItem {
 public:
  // The array is copied; the list of merged dictionaries is copied too.
  CReader_InkMergeUndoItem(CReader_Page* page, CPDF_Dictionary* target, const CPDF_Array* before,
                           const CKL_ArrayTemplate<CPDF_Dictionary*>& merged);
  void Undo() override;
  void Redo() override;

  CReader_Page* page;
  CPDF_Dictionary* target;
  CPDF_Array* before;
  CKL_ArrayTemplate<CPDF_Dictionary*> merged;
  CKL_DateTime undo_time;
  CKL_DateTime redo_time;

 protected:
  ~CReader_InkMergeUndoItem() override;
};

#endif  // MARKUP_DRAWING_UNDO_CREADER_DRAWINGUNDOITEMS_H_
