// CReader_InkAnnot: the object of an Ink annotation (the pencil and the
// rubber), with its "InkList" read and written stroke by stroke or whole, a
// cached box of the ink points, the resize by grips, the hit test against
// the strokes and the appearance stream that smooths every stroke into
// Bezier curves.
#ifndef MARKUP_DRAWING_ANNOTS_CREADER_INKANNOT_H_
#define MARKUP_DRAWING_ANNOTS_CREADER_INKANNOT_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "markup/base/creader_markupannot.h"

class CPDF_Array;

// One stroke: points in page space.
using Reader_InkStroke = CKL_ArrayTemplate<CKL_PointF>;
// Strokes made with new; GetInkList hands them out, FreeInkList frees them.
using Reader_InkList = CKL_ArrayTemplate<Reader_InkStroke*>;

class CReader_InkAnnot : public CReader_MarkupAnnot {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_InkAnnot(CPDF_Annotation* core_annot, CReader_Page* page);
  ~CReader_InkAnnot() override;

  CKL_ByteString GetSubtype() override { return "Ink"; }
  // Rewrites "Rect" and the normal appearance from "InkList". Without
  // strokes, or when a number is not finite, nothing is written.
  void ResetAppearance() override;
  int32_t GetPropertyMask() override { return 0x0881; }
  int32_t GetPropertyMask2() override { return 0x63; }
  int32_t IsCommentType() override { return 1; }
  // The middle of the right edge of ComputeInkBox.
  CKL_PointF GetAnchorPoint() override;
  // Into "Annotation\Ink" whatever the section; answers 1.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;

  // Appends the stroke to "InkList", grows the cached box and sets "Rect"
  // from it. Answers 1.
  virtual int32_t AddStroke(const Reader_InkStroke& stroke);
  // Owned by the caller (FreeInkList): the strokes of "InkList" with at
  // least one point; null without the key.
  virtual Reader_InkList* GetInkList();
  virtual void FreeInkList(Reader_InkList** list);
  // Replaces "InkList" by the strokes, the cached box by their extent and
  // "Rect" from it. 0, changing nothing, for a list without strokes.
  virtual int32_t SetInkList(const Reader_InkList& list);
  // Maps the ink from the current "Rect" onto the rectangle, anchored by
  // the grip (1-8). 0 without "InkList".
  virtual int32_t TransformInkList(int32_t grip, float left, float right, float bottom, float top);
  // Removes "InkList" and zeroes the cached box; 0 without the key.
  virtual int32_t RemoveInkList();
  // 1 when the page point lies on a stroke (half of width + 5 pixels).
  virtual int32_t HitTest(float x, float y);
  // Appends the strokes as AddStroke does; answers 1.
  virtual int32_t AppendStrokes(const Reader_InkList& list);
  // "Rect" grown by 16 pixels.
  virtual void GetHitBox(CKL_FloatRect& box);
  // Borrowed: "InkList" or null.
  virtual CPDF_Array* GetInkListArray();
  // Stores the array (taken over) under "InkList" and the cached box from
  // ComputeInkBox; "Rect" is kept.
  virtual void SetInkListArray(CPDF_Array* array);
  // The extent of every point, (0, 0, 0, 0) without points.
  virtual void ComputeInkBox(CKL_FloatRect& box);

  const CKL_FloatRect& CachedBox() const { return ink_box_; }

 private:
  void GrowBox(const Reader_InkList& list);
  void SetRectFromBox();
  int32_t Width();

  CPDF_Dictionary* dict_;  // borrowed from the core annotation
  CKL_FloatRect ink_box_;  // left, right, bottom, top
};

#endif  // MARKUP_DRAWING_ANNOTS_CREADER_INKANNOT_H_
