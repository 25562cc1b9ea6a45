// CReader_TextMarkupAnnot: the Highlight, Underline, Squiggly, StrikeOut
// and Caret annotation object, a markup object over "QuadPoints" (or, for
// a caret, "RD") with its generated normal appearance.
#ifndef MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPANNOT_H_
#define MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPANNOT_H_

#include <cstdint>
#include <string>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "markup/base/creader_markupannot.h"

class CReader_PageView;

// Most vertices one wave of a squiggly quad gets: a quad as long as the
// largest page needs far fewer at the thinnest line.
constexpr int32_t kMaxSquiggleVertices = 10000;

class CReader_TextMarkupAnnot : public CReader_MarkupAnnot {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_TextMarkupAnnot(CPDF_Annotation* core_annot, CReader_Page* page);
  ~CReader_TextMarkupAnnot() override;

  // The dictionary's "Subtype".
  CKL_ByteString GetSubtype() override;
  // Rebuilds the normal appearance of the subtype.
  void ResetAppearance() override;
  // Colour and opacity only.
  int32_t GetPropertyMask() override { return 0x880; }
  int32_t GetPropertyMask2() override { return 0x43; }
  int32_t CanEditText() override { return 0; }
  int32_t CanRotate() override { return 0; }

  // Makes the popup part when missing (closed), then opens or closes it in
  // every page view; with focus, the window of page_view takes the focus.
  virtual void ShowPopup(bool open, CReader_PageView* page_view, bool focus);
  // Takes the array (the dictionary owns it afterwards).
  virtual void SetQuadPoints(CPDF_Array* quads);
  virtual void SetIntent(const CKL_ByteString& intent) override;
  // "RD" as [left bottom right top].
  virtual void SetRD(const CKL_FloatRect& rd);
  // Zero when absent.
  virtual CKL_FloatRect GetRD();
  // Keeps only the signs of a-d; e and f come from "RD" right and top.
  virtual void SetCaretMatrix(float a, float b, float c, float d, float e, float f);
  const CKL_Matrix& GetCaretMatrix() const { return caret_matrix_; }
  // A transparency group on the normal stream and the blend mode in its
  // "TransGs" state.
  virtual void SetBlendGroup(const CKL_ByteString& mode);
  // The subtype's content into content; 1 when some was produced.
  virtual int32_t BuildContent(std::string& content);
  virtual int32_t BuildQuadContent(std::string& content, CPDF_Array* quads, int32_t index);
  // Every complete quad; 0 without "QuadPoints".
  virtual int32_t BuildAllQuadsContent(std::string& content);
  virtual void BuildSquiggle(const float xs[4], const float ys[4], std::string& content);

 private:
  CKL_Matrix caret_matrix_;
};

#endif  // MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPANNOT_H_
