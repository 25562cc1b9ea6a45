// CReader_FreeTextAnnot: the free text ("FreeText") annotation object, text
// written straight onto the page. One dictionary serves three intents told
// apart by "IT": the text box (a bordered or cloudy box with an optional
// background), the typewriter (bare text) and the callout (a text box with
// a leader line). Everything lives in the dictionary; the object keeps no
// state of its own.
//
// Setters change the dictionary only: callers regenerate the appearance
// and record their own undo items.
#ifndef MARKUP_TYPES_FREETEXT_CREADER_FREETEXTANNOT_H_
#define MARKUP_TYPES_FREETEXT_CREADER_FREETEXTANNOT_H_

#include <cstdint>
#include <vector>

#include "markup/base/creader_markupannot.h"

class CPDF_Dictionary;
class CPDF_Font;
class CReader_FreeTextEditHost;

// Intent codes of Reader_GetFreeTextIntent.
enum : int32_t {
  kFreeTextBox = 0,
  kFreeTextTypewriter = 1,
  kFreeTextCallout = 2,
};

// Coordinates beyond this size are refused by the appearance generation:
// the largest page has sides of 14,400 units, and past it text layout and
// cloud sizes leave the range they are computed in.
inline constexpr float kFreeTextMaxCoordinate = 1.0e9f;

// The intent of a FreeText dictionary: "IT" compared exactly; a text box
// for a null dictionary, no "IT" or any other name.
int32_t Reader_GetFreeTextIntent(const CPDF_Dictionary* dict);

// The four margins of "RD" between "Rect" and the text box. Stored as
// [left bottom right top], the order of the dictionary's rectangle writer.
struct CReader_FreeTextMargins {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
};

class CReader_FreeTextAnnot : public CReader_MarkupAnnot {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_FreeTextAnnot(CPDF_Annotation* core_annot, CReader_Page* page);
  ~CReader_FreeTextAnnot() override;

  using CReader_MarkupAnnot::GetRotate;

  // CReader_Annot / CReader_BaseAnnot.
  CKL_ByteString GetSubtype() override { return "FreeText"; }
  // "TextBox", "TypeWriter" or "CallOut".
  CKL_ByteString GetToolName() override;
  // The smallest width and height a resize may give "Rect".
  float GetSizeBoundX() override;
  float GetSizeBoundY() override;
  // The least box of a plain text box with this border: what a handle
  // drag of a box inside "RD" (cloudy text boxes, callouts) keeps.
  float GetMinBoxWidth();
  float GetMinBoxHeight();
  // Whether the text box sits inside "Rect" by the "RD" margins: callouts
  // and cloudy text boxes.
  int32_t QueryFlag() override;
  // "Rect" less the "RD" margins.
  CKL_FloatRect GetAnnotRect() override;
  // The room the frame takes around the text.
  float GetExtraWidth() override;
  float GetExtraHeight() override;
  // RegenerateAppearance(0).
  void ResetAppearance() override;

  // CReader_MarkupAnnot.
  int32_t GetPropertyMask() override;
  int32_t GetPropertyMask2() override { return 99; }
  int32_t IsCommentType() override { return 1; }
  int32_t CanEditText() override { return 0; }
  // Callouts only: maps "CL" through the matrix, and for a matrix that is
  // more than a translation rewrites "RD" so that the mapped old text box
  // keeps its place inside new_rect.
  void TransformCallout(const CKL_Matrix& matrix, const CKL_FloatRect& old_rect,
                        const CKL_FloatRect& new_rect) override;
  // Turns "Rotate" by the difference of the two pages' rotations and takes
  // the popup annotation along.
  void MoveToPage(CReader_Page* old_page, CReader_Page* new_page) override;

  // Intent and identity.
  int32_t GetIntentCode();
  bool HasKelstTag();

  // Colours, 0x00BBGGRR.
  // False, with colour untouched, without a usable "C".
  bool GetFillColor(uint32_t& color);
  void SetFillColor(uint32_t color);
  void RemoveFillColor();
  // The fill colour of "DA"; blue (0xFF0000) without one.
  uint32_t GetTextColor();
  void SetTextColor(uint32_t color);
  // The stroke colour of "DA"; red (0x0000FF) without one.
  uint32_t GetBorderColor();
  void SetBorderColor(uint32_t color);

  // Font and text spacing in "DA".
  // Without the slash; empty without a font operator.
  CKL_ByteString GetFontName();
  float GetFontSize();
  // An empty name changes nothing.
  void SetFont(const CKL_ByteString& name, float size);
  // "Tz" truncated toward zero; 100 when absent.
  int32_t GetHorzScale();
  void SetHorzScale(int32_t percent);
  float GetCharSpace();
  void SetCharSpace(float value);
  float GetLineLeading();
  void SetLineLeading(float value);
  // "Q": 0 left, 1 centre, 2 right; 0 when absent.
  int32_t GetQuadding();
  void SetQuadding(int32_t value);
  // "Rotate", 0 when absent.
  int32_t GetRotate();

  // Callout line "CL": 4 numbers (start, end) or 6 (start, knee, end).
  // Points missing for the count read as (0, 0).
  CKL_PointF GetCalloutStart();
  CKL_PointF GetCalloutEnd();
  bool HasCalloutKnee();
  CKL_PointF GetCalloutKnee();
  void SetCalloutLine(const CKL_PointF& start, const CKL_PointF& knee, const CKL_PointF& end);
  void SetCalloutLine(const CKL_PointF& start, const CKL_PointF& end);

  // "RD": all zero unless it is an array of exactly four numbers.
  bool HasRD();
  CReader_FreeTextMargins GetRD();
  void SetRD(const CReader_FreeTextMargins& margins);

  // The rectangle inside "Rect" that holds the text; an inverted side
  // collapses to its mean.
  CKL_FloatRect GetTextBoxRect();
  // Clearance of the callout's knee from the text box: 2w + 10.
  float GetCalloutMargin();

  // Fonts. Borrowed from the document's font cache; null when not found.
  // The font "DA" names, looked for in the annotation's "DR"/"Font", then
  // in the normal appearance's "Resources"/"Font" by name, then as that
  // dictionary's first font (name becomes its key).
  CPDF_Font* GetDAFont(CKL_ByteString& name);
  // The first font of the normal appearance's resources whose base font
  // name equals base_font exactly, with its key.
  CPDF_Font* FindAppearanceFont(const CKL_ByteString& base_font, CKL_ByteString& key);

  // Writes "Rect" from the proposed rectangle grown to the minimum sizes,
  // keeping the corner that stayed where the current "Rect" has it; the
  // written rectangle.
  CKL_FloatRect EnforceMinimumSize(const CKL_FloatRect& rect);

  // Appearance and geometry.
  // Writes the normal appearance from the text: flag 1 while editing (the
  // laid-out text decides the size of the box), 0 to redraw from the stored
  // geometry. "Rect", "RD" and "CL" may be rewritten to fit the frame, the
  // leader and the page. False, with the old appearance and geometry kept,
  // when the geometry holds a number that is not finite or beyond
  // kFreeTextMaxCoordinate, when the text cannot be laid out, or when no
  // stream can be written.
  bool RegenerateAppearance(int32_t flag);
  // Callouts: recomputes "Rect" and "RD" around the text box, the leader's
  // ending and its knee, and with flag 1 lays "CL" anew to the box.
  void UpdateCalloutGeometry(int32_t flag);
  // Callouts: when the start or knee lies off the page, the text box (rect
  // less margins) sticks out of the page, or the start lies inside the box,
  // moves the box beside the start and writes "CL", "Rect" and "RD";
  // answers 1 then, else 0.
  int32_t ReattachCallout(const CKL_FloatRect& rect, const CReader_FreeTextMargins& margins);
  // The annotation rectangle a text box of this annotation needs: the
  // frame around it and, for a callout, the leader; snap 1 measures the
  // leader as if re-attached to the box.
  CKL_FloatRect GetFullRect(const CKL_FloatRect& text_box, int32_t snap);

  // Border helpers shared with the appearance code.
  int32_t GetFrameWidth();
  bool IsCloudy();
  int32_t GetCloudIntensity();
  // Whether the border style is dashed.
  bool IsFrameDashed();
  // The dashes a dashed frame is drawn with: "BS"/"D", else the fourth
  // element of "Border", 3 on and 3 off without either; one value stands
  // for on and off alike and comes back twice. Empty for a frame that is
  // not dashed and for an array of zeros only (drawn solid).
  std::vector<int32_t> GetFrameDashes();
  // The cloud around the text box with its bump count; the cloud's
  // bounds (the box itself when no cloud can be drawn).
  CKL_FloatRect GetCloudPath(const CKL_FloatRect& text_box, CKL_ByteString& path);

 private:
  float SizeBound(float extra, bool along_x);
  CKL_PointF CalloutPoint(int32_t index);
  void SetCalloutNumbers(const float* numbers, int32_t count);
  int32_t RotateRemainder();
  void UpdateCalloutGeometry(int32_t flag, CReader_FreeTextEditHost* host);
  bool HasUsableGeometry();
};

#endif  // MARKUP_TYPES_FREETEXT_CREADER_FREETEXTANNOT_H_
