// CReader_PageTextRun: the text of one text object of a page as the page
// text model sees it: characters with their extents along the baseline,
// the Unicode text of each (ligatures expanded, wide kerning gaps turned
// into spaces), the line's descent and ascent, and the matrix from the
// run's text space to page space.
#ifndef TOOLS_TEXT_MODEL_CREADER_PAGETEXTRUN_H_
#define TOOLS_TEXT_MODEL_CREADER_PAGETEXTRUN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "tools/text/model/reader_texttypes.h"

class CPDF_Font;
class CPDF_Page;
class CPDF_TextObject;
class CPDF_ToUnicodeMap;

class CReader_PageTextRun {
 public:
  // One character position: start and end along the writing direction in
  // text space (x for horizontal, y for vertical writing) and the index of
  // its item (a code or a kerning number) in the text object.
  struct CharEntry {
    float start;
    float end;
    int32_t item;
  };

  // Borrowed: the page and the text object, which must outlive the run.
  // The matrix maps the object's user space to page space (a form's matrix
  // for text inside form XObjects). The run is empty until Build.
  CReader_PageTextRun(CPDF_Page* page, CPDF_TextObject* text_object, const CKL_Matrix& matrix,
                      bool in_form);
  virtual ~CReader_PageTextRun();
  CReader_PageTextRun(const CReader_PageTextRun&) = delete;
  CReader_PageTextRun& operator=(const CReader_PageTextRun&) = delete;

  // Builds the characters and the text; false when the run has none (no
  // font, nothing on the page).
  bool Build();
  // A text that is not empty and holds only white space.
  bool IsBlank() const;

  // Text indices count units of the run's text; character indices are
  // local. Counts of -1, or running past the end, are cut to the end.
  // The character whose text holds the unit; 0 when none.
  virtual int32_t TextOffsetToCharIndex(int32_t text_index) const;
  // Whether the other run's origin lies ahead of this run's by more than
  // a fraction of this font's space.
  virtual bool StartsBeyondSpace(const CReader_PageTextRun& other) const;
  // How the next run follows this one: 0 same word, 1 gap, 2 new line.
  virtual int32_t Classify(const CReader_PageTextRun& next) const;
  // The caret at an edge of the character; false for an empty run or an
  // index outside it.
  virtual bool GetCaretAtChar(int32_t char_index, CReader_TextCaretPos& caret, bool leading) const;
  // The caret nearest to the point in the character whose box holds it;
  // false when none does.
  virtual bool GetCaretAtPoint(float x, float y, CReader_TextCaretPos& caret) const;
  virtual int32_t GetTextLength() const { return text_length_; }
  virtual CKL_WideString GetTextRange(int32_t start, int32_t count) const;
  virtual CKL_WideString GetTextUnit(int32_t text_index) const {
    return GetTextRange(text_index, 1);
  }
  virtual CKL_WideString GetText() const { return GetTextRange(0, text_length_); }
  // GetRect, reaching on to the next run's origin when it continues the
  // same word beyond a space's width.
  virtual CKL_FloatRect GetRectJoined(const CReader_PageTextRun* next) const;
  virtual CKL_FloatRect GetTextRangeBox(int32_t start, int32_t count) const;
  virtual CKL_FloatRect GetTextUnitBox(int32_t text_index) const {
    return GetTextRangeBox(text_index, 1);
  }
  // The page-space box of all characters; zeros for an empty run.
  virtual CKL_FloatRect GetRect() const { return GetCharBox(0, -1); }
  // Eight zeros: the quadrilateral of a text range is not defined.
  virtual CReader_TextQuad GetTextRangeQuad(int32_t start, int32_t count) const;
  virtual CReader_TextQuad GetTextUnitQuad(int32_t text_index) const {
    return GetTextRangeQuad(text_index, 1);
  }
  virtual CReader_TextQuad GetTextQuad() const { return GetTextRangeQuad(0, text_length_); }
  virtual int32_t CountChars() const { return static_cast<int32_t>(chars_.size()); }
  virtual CKL_WideString GetCharText(int32_t start, int32_t count) const;
  virtual CKL_WideString GetAllCharText() const { return GetCharText(0, CountChars()); }
  // Page space; zeros for an empty run or a range outside it.
  virtual CKL_FloatRect GetCharBox(int32_t start, int32_t count) const;
  virtual CKL_FloatRect GetBounds() const { return GetRect(); }
  // Horizontal: bottom-left, bottom-right, top-right, top-left; vertical:
  // right-end, right-start, left-start, left-end.
  virtual CReader_TextQuad GetCharQuad(int32_t start, int32_t count) const;
  virtual CReader_TextQuad GetQuad() const { return GetCharQuad(0, CountChars()); }

  // Borrowed: valid while the page's objects live.
  CPDF_TextObject* GetTextObject() const { return text_object_; }
  bool IsVertical() const { return vertical_; }
  bool IsInForm() const { return in_form_; }
  bool IsBuilt() const { return built_; }
  float GetAscent() const { return ascent_; }
  float GetDescent() const { return descent_; }
  // The text-space extents of the characters.
  const std::vector<CharEntry>& GetCharEntries() const { return chars_; }
  // Borrowed: the text of one character, valid while the run lives; empty
  // outside the run.
  CKL_WideStringView GetCharTextView(int32_t char_index) const;
  // The length of the text of the characters before local index
  // char_index (the run's text length for CountChars()).
  int32_t TextOffsetOfChar(int32_t char_index) const;

 private:
  // Text space: the object's text matrix with its position; the full
  // matrix follows it with the run matrix.
  CKL_Matrix FullMatrix() const;
  // The point's coordinates in this run's text space.
  void PageToText(float& x, float& y) const;
  // The other run's text-object position in this run's text space.
  void OriginInTextSpace(const CReader_PageTextRun& other, float& x, float& y) const;
  // Thousandths of text space; 0 for a kerning item.
  float CodeWidth(uint32_t code) const;
  // The text-space box of entries first to last (inclusive).
  CKL_FloatRect TextBox(int32_t first, int32_t last) const;
  CKL_FloatRect ToPage(const CKL_FloatRect& text_box) const;
  bool ClampRange(int32_t& start, int32_t& count) const;
  void ComputeMetrics();
  // Fills item_start_ and item_end_ for every item.
  void ComputeItemExtents();
  void FindVisibleRange();
  bool IsKerningGap(int32_t item) const;
  // Appends the entry's text: the code's Unicode (ligatures expanded), a
  // space for a wide kerning gap, else the code itself.
  void AppendEntryText(const CharEntry& entry, const CPDF_ToUnicodeMap* to_unicode,
                       std::u16string& out) const;
  uint32_t ItemCode(int32_t item) const;
  // The item's code and text-space origin, as CPDF_TextObject::CharAt.
  void ItemOrigin(int32_t item, uint32_t& code, float& x, float& y) const;
  CKL_WideString Units(int32_t start, int32_t count) const;

  CPDF_Page* page_;
  CPDF_TextObject* text_object_;
  CPDF_Font* font_ = nullptr;
  float font_size_ = 0;
  CKL_WideString text_;
  bool built_ = false;
  std::vector<CharEntry> chars_;
  // Prefix sums of the characters' text lengths (CountChars() + 1 values
  // once built).
  std::vector<int32_t> text_offsets_;
  int32_t text_length_ = 0;
  int32_t first_visible_ = -1;
  int32_t last_visible_ = -1;
  CKL_Matrix run_matrix_;
  CKL_Matrix full_matrix_;
  float descent_ = 0;
  float ascent_ = 0;
  float column_left_ = 0;
  float column_right_ = 0;
  bool vertical_ = false;
  // The font is vertical CID-keyed: origins move by each CID's vertical
  // origin.
  bool vertical_positions_ = false;
  bool in_form_ = false;
  int32_t space_code_ = -1;
  // Leading spaces were dropped: the run starts a word.
  bool dropped_leading_space_ = false;
  std::vector<float> item_start_;
  std::vector<float> item_end_;
};

#endif  // TOOLS_TEXT_MODEL_CREADER_PAGETEXTRUN_H_
