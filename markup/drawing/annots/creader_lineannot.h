// CReader_LineAnnot: the object of a Line annotation (the line, arrow and
// distance tools): its "L" points, the leader points of a dimension line
// ("LL", "LLE"), the caption ("Cap" and "Contents"), the popup anchor, the
// tool defaults and its appearance stream: leader lines, the line, its two
// endings and the turned caption. CReader_ArrowAnnot and
// CReader_DistanceAnnot differ only in the section of their tool defaults.
#ifndef MARKUP_DRAWING_ANNOTS_CREADER_LINEANNOT_H_
#define MARKUP_DRAWING_ANNOTS_CREADER_LINEANNOT_H_

#include <string>
#include <utility>
#include <vector>

#include "markup/base/creader_markupannot.h"

class CPDF_Array;

class CReader_LineAnnot : public CReader_MarkupAnnot {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_LineAnnot(CPDF_Annotation* core_annot, CReader_Page* page);
  ~CReader_LineAnnot() override;

  CKL_ByteString GetSubtype() override { return "Line"; }
  // Rewrites "Rect" and the normal appearance from the dictionary, with the
  // caption while "Cap" is true and the caption is not being edited, and
  // lists the caption's fonts in the stream's resources. Nothing is
  // written when the start equals the end or a number is not finite.
  void ResetAppearance() override;
  int32_t GetPropertyMask() override { return 0x1F87; }
  int32_t GetPropertyMask2() override { return 0x63; }
  int32_t IsCommentType() override { return 1; }
  // The start point when its x is at least the end's, else the end point.
  CKL_PointF GetAnchorPoint() override;
  // "Annotation\Line" when section is empty; "IT" "LineArrow" saves into
  // "Annotation\Arrow", "LineDimension" into "Annotation\Disatnce".
  // Answers 1.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;
  // "Cap" as a boolean.
  void SetCaptionShown(bool shown) override;
  // "Cap" into shown and as the answer; false with shown untouched when
  // "Cap" is absent.
  bool GetCaptionShown(bool& shown) override;

  // "L" elements 0 and 1 (a new "L" is [x y 0 0]).
  virtual void SetStartPoint(float x, float y);
  // (L[0], L[1]); missing reads as 0.
  virtual void GetStartPoint(CKL_PointF& point);
  // "L" elements 2 and 3 (a new "L" is [0 0 x y]).
  virtual void SetEndPoint(float x, float y);
  // (L[2], L[3]); missing reads as 0.
  virtual void GetEndPoint(CKL_PointF& point);
  // The ends of the visible line of a dimension: the start and the end
  // moved by |LL| across the line (to its left for LL >= 0).
  virtual void GetLeaderStart(CKL_PointF& point);
  virtual void GetLeaderEnd(CKL_PointF& point);
  // The outer ends of the leader lines: moved by |LL| + LLE.
  virtual void GetLeaderLineStart(CKL_PointF& point);
  virtual void GetLeaderLineEnd(CKL_PointF& point);
  // Borrowed: the "L" array, or null.
  virtual CPDF_Array* GetLArray();

  // Takes the array; the dictionary owns it afterwards.
  void PutLArray(CPDF_Array* array);
  // "LL" and "LLE", 0 when absent.
  float GetLeaderLength();
  float GetLeaderExtension();
  // "Contents" as text, empty when absent.
  void GetContentsText(CKL_WideString& text);
  // A PDF text string under "Contents"; an empty text removes the key.
  void SetContentsText(const CKL_WideString& text);
  // Lists the caption font of the last appearance written under
  // "Helvetica" in the normal appearance's Resources/Font; nothing without
  // that stream or a caption font.
  void AddCaptionFontResource();
  // The integer "ShowTextInLine": 1 while "Cap" is true, else 0.
  void SaveShowTextInLine(CReader_SettingsStore* store, const CKL_WideString& section);

  // Non-zero while the in-place caption editor is open: the appearance then
  // leaves the caption out.
  void SetCaptionEditing(int32_t editing) { caption_editing_ = editing; }
  int32_t GetCaptionEditing() const { return caption_editing_; }
  // Borrowed from the document: the caption font of the last appearance
  // that drew a caption, or null.
  CPDF_Dictionary* GetCaptionFont() const { return caption_font_; }

 private:
  void LeaderPoint(bool at_end, bool outer, CKL_PointF& point);
  // Appends the caption's "cm" line and text and joins its box into box.
  // The fonts it used go to fonts as alias and object number.
  void WriteCaption(std::string& content, const CKL_PointF& a, const CKL_PointF& b, uint32_t color,
                    CKL_FloatRect& box, std::vector<std::pair<CKL_ByteString, uint32_t>>& fonts);

  CPDF_Dictionary* dict_;    // borrowed from the core annotation
  CReader_Page* line_page_;  // the page the object was made for
  int32_t caption_editing_ = 0;
  CPDF_Dictionary* caption_font_ = nullptr;
};

class CReader_ArrowAnnot : public CReader_LineAnnot {
 public:
  using CReader_LineAnnot::CReader_LineAnnot;
  ~CReader_ArrowAnnot() override = default;
  // Into "Annotation\Arrow" unless the intent says otherwise.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;
};

class CReader_DistanceAnnot : public CReader_LineAnnot {
 public:
  using CReader_LineAnnot::CReader_LineAnnot;
  ~CReader_DistanceAnnot() override = default;
  // Into "Annotation\Disatnce" unless the intent says otherwise.
  int32_t SaveDefaults(CReader_SettingsStore* store, const CKL_WideString& section) override;
};

// The integer "ShowTextInLine" of the section, 0 when absent.
int Reader_GetShowTextInLine(CReader_SettingsStore* store, const CKL_WideString& section);

#endif  // MARKUP_DRAWING_ANNOTS_CREADER_LINEANNOT_H_
