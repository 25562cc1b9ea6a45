// The text of a parsed page: one record per glyph (plus generated spaces
// and line breaks) in reading order, the page text and the mapping between
// text positions and records.
#ifndef PDF_PAGE_CPDF_PAGECHARS_H_
#define PDF_PAGE_CPDF_PAGECHARS_H_

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_basicarray.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CPDF_Font;
class CPDF_FormObject;
class CPDF_Page;
class CPDF_PageObjectList;
class CPDF_TextObject;

struct PDF_CharRecord {
  KL_INT32 char_code = -1;  // -1 for a generated character
  KL_WCHAR unicode = 0;     // 0 when the glyph has no text
  KL_FLOAT origin_x = 0;
  KL_FLOAT origin_y = 0;
  KL_INT32 generated = 0;
  CKL_FloatRect box;
  CPDF_TextObject* text_object = nullptr;
  CKL_Matrix matrix;
  KL_INT32 text_pos = -1;
};

struct PDF_CharInfo {
  KL_WCHAR unicode = 0;
  KL_WORD char_code = 0;
  KL_INT32 kind = 0;  // 0 normal, 1 generated, 2 glyph without text
  KL_FLOAT font_size = 0;
  KL_FLOAT origin_x = 0;
  KL_FLOAT origin_y = 0;
  CKL_FloatRect box;
  CPDF_TextObject* text_object = nullptr;
  CKL_Matrix matrix;
};

class IPDF_PageChars {
 public:
  virtual ~IPDF_PageChars() = default;
  virtual bool Parse() = 0;
  virtual bool IsParsed() const = 0;
  virtual KL_INT32 TextPosToCharIndex(KL_INT32 pos) const = 0;
  virtual KL_INT32 CharIndexToTextPos(KL_INT32 index) const = 0;
  virtual KL_INT32 GetCharCount() const = 0;
  virtual void GetCharInfo(KL_INT32 index, PDF_CharInfo* info) const = 0;
  virtual void GetRangeRects(KL_INT32 first, KL_INT32 count, CKL_RectArray& rects) const = 0;
  virtual KL_INT32 HitTestPoint(CKL_PointF point, KL_FLOAT x_tol, KL_FLOAT y_tol) const = 0;
  virtual KL_INT32 HitTest(KL_FLOAT x, KL_FLOAT y, KL_FLOAT x_tol, KL_FLOAT y_tol) const = 0;
  virtual KL_INT32 NextCharInDirection(KL_INT32 index, KL_INT32 direction) const = 0;
  virtual CKL_WideString GetTextInRect(const CKL_FloatRect& rect) const = 0;
  virtual void GetRectsInRect(const CKL_FloatRect& rect, CKL_RectArray& rects) const = 0;
  virtual KL_INT32 CountRangeRects(KL_INT32 first, KL_INT32 count) = 0;
  virtual void GetRangeRect(KL_INT32 index, KL_FLOAT& left, KL_FLOAT& top, KL_FLOAT& right,
                            KL_FLOAT& bottom) const = 0;
  virtual KL_INT32 CountSegmentsInRect(KL_FLOAT left, KL_FLOAT top, KL_FLOAT right,
                                       KL_FLOAT bottom) = 0;
  virtual void GetSegmentInRect(KL_INT32 index, KL_INT32& start, KL_INT32& count) const = 0;
  virtual KL_INT32 FindWordBoundary(KL_INT32 index, KL_INT32 direction) const = 0;
  virtual CKL_WideString GetText(KL_INT32 first, KL_INT32 count) const = 0;
};

// Intersects the two and tells whether the result is not empty.
bool PDF_RectsIntersect(const CKL_FloatRect& a, const CKL_FloatRect& b);
// A to Z and a to z only.
bool PDF_IsAsciiLetter(KL_WCHAR c);

// True for characters that form words by themselves (everything from
// U+00FF on except the Cyrillic, Arabic and their extension blocks).
bool PDF_IsStandaloneChar(KL_WCHAR c);

// The font of a text object's text state, or null.
CPDF_Font* PDF_FontOf(const CPDF_TextObject* object);
// The font size of a text object's text state; 1 without a text state.
KL_FLOAT PDF_FontSizeOf(const CPDF_TextObject* object);
// The advance of the font's space at horizontal font size h; 0 without a
// font or a space.
KL_FLOAT PDF_SpaceWidth(CPDF_Font* font, KL_FLOAT h);

// The text-position index of a text page: pairs (start, count) of
// consecutive text-bearing records, possibly followed by a start without
// count; 32-bit so large pages map correctly. It starts as {0} and is given
// the records in order from 0.
void PDF_AddToTextIndex(std::vector<KL_INT32>& text_index, KL_INT32 index, bool has_text);
// The record at a page-text position, or -1.
KL_INT32 PDF_TextIndexToCharIndex(const std::vector<KL_INT32>& text_index, KL_INT32 pos);

class CPDF_PageChars final : public IPDF_PageChars {
 public:
  // flags 1: every line reads right to left. The page (or object list)
  // must outlive the text page and stay unchanged.
  CPDF_PageChars(CPDF_Page* page, KL_INT32 flags);
  CPDF_PageChars(CPDF_PageObjectList* objects, KL_INT32 flags);
  ~CPDF_PageChars() override;

  // Builds everything anew (a second call gives the same result); false
  // without a source.
  bool Parse() override;
  bool IsParsed() const override { return parsed_; }
  KL_INT32 TextPosToCharIndex(KL_INT32 pos) const override;
  KL_INT32 CharIndexToTextPos(KL_INT32 index) const override;
  KL_INT32 GetCharCount() const override { return static_cast<KL_INT32>(chars_.size()); }
  void GetCharInfo(KL_INT32 index, PDF_CharInfo* info) const override;
  // Queries over the parsed page (cpdf_pagechars_query.cpp).
  void GetRangeRects(KL_INT32 first, KL_INT32 count, CKL_RectArray& rects) const override;
  KL_INT32 HitTestPoint(CKL_PointF point, KL_FLOAT x_tol, KL_FLOAT y_tol) const override;
  KL_INT32 HitTest(KL_FLOAT x, KL_FLOAT y, KL_FLOAT x_tol, KL_FLOAT y_tol) const override;
  // -1 left, 1 right, -2 previous line, other values next line. A start
  // outside the records gives -1 for every direction.
  KL_INT32 NextCharInDirection(KL_INT32 index, KL_INT32 direction) const override;
  CKL_WideString GetTextInRect(const CKL_FloatRect& rect) const override;
  void GetRectsInRect(const CKL_FloatRect& rect, CKL_RectArray& rects) const override;
  KL_INT32 CountRangeRects(KL_INT32 first, KL_INT32 count) override;
  void GetRangeRect(KL_INT32 index, KL_FLOAT& left, KL_FLOAT& top, KL_FLOAT& right,
                    KL_FLOAT& bottom) const override;
  KL_INT32 CountSegmentsInRect(KL_FLOAT left, KL_FLOAT top, KL_FLOAT right,
                               KL_FLOAT bottom) override;
  void GetSegmentInRect(KL_INT32 index, KL_INT32& start, KL_INT32& count) const override;
  KL_INT32 FindWordBoundary(KL_INT32 index, KL_INT32 direction) const override;
  // count -1: from the first record's page-text position to the end.
  CKL_WideString GetText(KL_INT32 first, KL_INT32 count) const override;

  // The page text built by Parse.
  const std::u16string& GetPageText() const { return page_text_; }
  // The width of a code in thousandths of text space; 0 for -1.
  static KL_INT32 CharWidth(KL_INT32 code, CPDF_Font* font);

 private:
  struct PendingObject {
    CPDF_TextObject* object;
    CKL_Matrix matrix;
  };

  void Reset();
  void WalkList(CPDF_PageObjectList* list, const CKL_Matrix& matrix);
  void AddFormObject(CPDF_FormObject* form, const CKL_Matrix& matrix);
  void AddTextObject(CPDF_TextObject* object, const CKL_Matrix& matrix,
                     const std::vector<CPDF_TextObject*>& preceding);
  bool IsSameTextObject(CPDF_TextObject* a, CPDF_TextObject* b) const;
  void FlushPending();
  void ProcessTextObject(CPDF_TextObject* object, const CKL_Matrix& form_matrix);
  int RelationToPrevious(CPDF_TextObject* object, const CKL_Matrix& form_matrix) const;
  void AppendGeneratedBreak(KL_WCHAR c, const CKL_Matrix& form_matrix, bool to_page);
  void CloseLine();
  void BuildIndex();
  // The line text, or the page text when the line text is empty.
  const std::u16string& CurrentText() const;
  // Range rectangles over the records for which visit(index) is true.
  template <typename Visit>
  void AppendRects(KL_INT32 first, KL_INT32 end, Visit visit, CKL_RectArray& rects) const;
  KL_INT32 MoveToLine(KL_INT32 index, bool up) const;

  // See PDF_AddToTextIndex.
  std::vector<KL_INT32> text_index_;
  CPDF_Page* page_ = nullptr;
  CPDF_PageObjectList* source_ = nullptr;
  // Deques keep records in place while they grow.
  std::deque<PDF_CharRecord> chars_;
  std::u16string page_text_;
  std::deque<PDF_CharRecord> line_;
  std::u16string line_text_;
  KL_INT32 flags_ = 0;
  CPDF_TextObject* prev_object_ = nullptr;
  CKL_Matrix prev_matrix_;
  bool parsed_ = false;
  CKL_Matrix display_matrix_;
  // The objects of the line being grouped, by mapped x; objects of equal x
  // in arrival order.
  std::multimap<KL_FLOAT, PendingObject> pending_;
  // Results of CountSegmentsInRect and CountRangeRects.
  std::vector<std::pair<KL_INT32, KL_INT32>> segments_;
  CKL_RectArray rect_results_;
};

#endif  // PDF_PAGE_CPDF_PAGECHARS_H_
