// CReader_SquareAnnot: the object of a Square annotation (the Rectangle
// tool), one rectangle inside the inner rectangle that "RD" leaves of
// "Rect", plain or with a cloudy border.
#ifndef MARKUP_DRAWING_ANNOTS_CREADER_SQUAREANNOT_H_
#define MARKUP_DRAWING_ANNOTS_CREADER_SQUAREANNOT_H_

#include "base/ckl_rect.h"
#include "markup/base/creader_markupannot.h"

class CReader_SquareAnnot : public CReader_MarkupAnnot {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_SquareAnnot(CPDF_Annotation* core_annot, CReader_Page* page);
  ~CReader_SquareAnnot() override;

  CKL_ByteString GetSubtype() override { return "Square"; }
  // Rewrites "RD", "Rect" and the normal appearance; nothing when a number
  // is not finite or the cloud cannot be drawn.
  void ResetAppearance() override;
  int32_t GetPropertyMask() override { return 0x09C7; }
  int32_t GetPropertyMask2() override { return 0x63; }
  int32_t IsCommentType() override { return 1; }
  // The middle of the inner rectangle's right side.
  CKL_PointF GetAnchorPoint() override;
  // Into "Annotation\Square" whatever the section; answers 1.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;

  // "Rect" := inner grown by the current "RD".
  virtual void SetInnerRect(const CKL_FloatRect& inner);
  // "Rect" shrunk by "RD".
  virtual void GetInnerRect(CKL_FloatRect& inner);
  virtual void SetRectDifferences(const CKL_FloatRect& differences);
  // (left, bottom, right, top) differences; zeros without "RD".
  virtual void GetRectDifferences(CKL_FloatRect& differences);

 private:
  CPDF_Dictionary* dict_;  // borrowed from the core annotation
};

#endif  // MARKUP_DRAWING_ANNOTS_CREADER_SQUAREANNOT_H_
