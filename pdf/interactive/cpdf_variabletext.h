// CPDF_VariableText lays out a short editable text inside a rectangle: the
// value of a text field, an item of a list box, the text of a windowless
// edit or of a free-text note. The text is a list of sections (paragraphs)
// of UTF-16 code units; the engine breaks sections into lines, gives every
// character and line a position and answers caret questions. It never draws
// and knows no fonts: metrics come from the installed
// IPDF_VariableTextProvider. Owners read the laid-out text through
// CPDF_VariableTextIterator.
//
// Setters only store their value; layout changes take effect at the next
// LayoutAll or LayoutRange. Editing changes only the model: positions read
// after an edit are those of the last layout until the owner lays out
// again. No operation reports errors: out-of-range places are clamped or
// returned unchanged, and a failed allocation leaves the text without the
// element it was for.
#ifndef PDF_INTERACTIVE_CPDF_VARIABLETEXT_H_
#define PDF_INTERACTIVE_CPDF_VARIABLETEXT_H_

#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "pdf/interactive/cpdf_ownedptrarray.h"
#include "pdf/interactive/cpdf_textcontainer.h"
#include "pdf/interactive/cpdf_textplace.h"

class CPDF_TextSection;
class CPDF_VariableTextIterator;
class IPDF_VariableTextProvider;
struct CPDF_TextCharInfo;
struct CPDF_TextCharMeasure;

// The engine's main interface; the virtual operations keep this order.
// Points that cross it are user-space points.
class IPDF_VariableText {
 public:
  // Borrowed provider; returns the previous one.
  virtual IPDF_VariableTextProvider* SetProvider(IPDF_VariableTextProvider* provider) = 0;
  // Borrowed: the engine's iterator, created on first use; valid as long as
  // the engine. Null only when it could not be created.
  virtual CPDF_VariableTextIterator* GetIterator() = 0;
  virtual void SetLayoutRect(const CKL_FloatRect& rect) = 0;
  virtual void SetAlignment(KL_INT32 alignment) = 0;
  virtual void SetMaskChar(KL_WORD character) = 0;
  virtual void SetMaxChars(KL_INT32 count) = 0;
  virtual void SetCombCells(KL_INT32 cells) = 0;
  virtual void SetCharSpacing(KL_FLOAT spacing) = 0;
  virtual void SetHorizontalScale(KL_INT32 percent) = 0;
  virtual void SetMultiLine(KL_BOOL multi_line) = 0;
  virtual void SetWordWrap(KL_BOOL wrap) = 0;
  virtual void SetAutoFontSize(KL_BOOL automatic) = 0;
  virtual void SetFontSize(KL_FLOAT size) = 0;
  virtual void SetLineSpacing(KL_FLOAT spacing) = 0;
  virtual void SetRichText(KL_BOOL rich) = 0;
  // Creates the first section with one empty line; nothing when already
  // initialised.
  virtual void Initialize() = 0;
  virtual KL_BOOL IsInitialized() const = 0;
  virtual KL_BOOL IsRichText() const = 0;
  // Lays out everything; returns the content rectangle in layout space.
  virtual CKL_FloatRect LayoutAll() = 0;
  // Lays out the sections of the range and moves the later ones by their
  // stored heights; returns the content rectangle in layout space.
  virtual CKL_FloatRect LayoutRange(const CPDF_TextRange& range) = 0;
  // Deletes every section; Initialize is needed again.
  virtual void Reset() = 0;
  // The property pointers may be null; they are read only in rich-text mode
  // and copied.
  virtual void SetText(CKL_WideStringView text, KL_INT32 charset,
                       const CPDF_TextSectionProps* section_props,
                       const CPDF_TextCharProps* char_props) = 0;
  virtual CPDF_TextPlace InsertChar(const CPDF_TextPlace& place, KL_WORD character,
                                    KL_INT32 charset, const CPDF_TextCharProps* char_props) = 0;
  virtual CPDF_TextPlace InsertBreak(const CPDF_TextPlace& place,
                                     const CPDF_TextSectionProps* section_props,
                                     const CPDF_TextCharProps* char_props) = 0;
  virtual CPDF_TextPlace InsertText(const CPDF_TextPlace& place, CKL_WideStringView text,
                                    KL_INT32 charset, const CPDF_TextSectionProps* section_props,
                                    const CPDF_TextCharProps* char_props) = 0;
  virtual CPDF_TextPlace DeleteRange(const CPDF_TextRange& range) = 0;
  virtual CPDF_TextPlace DeleteForward(const CPDF_TextPlace& place) = 0;
  virtual CPDF_TextPlace DeleteBackward(const CPDF_TextPlace& place) = 0;
  virtual const CKL_FloatRect& GetLayoutRect() const = 0;
  // The content rectangle in user space.
  virtual CKL_FloatRect GetContentRect() const = 0;
  // Characters plus one per section break.
  virtual KL_INT32 GetCharCount() const = 0;
  virtual KL_FLOAT GetFontSize() const = 0;
  virtual KL_INT32 GetAlignment() const = 0;
  virtual KL_WORD GetMaskChar() const = 0;
  virtual KL_INT32 GetCombCells() const = 0;
  virtual KL_INT32 GetMaxChars() const = 0;
  virtual KL_BOOL IsMultiLine() const = 0;
  virtual KL_INT32 GetHorizontalScale() const = 0;
  virtual KL_FLOAT GetCharSpacing() const = 0;
  virtual CPDF_TextPlace GetBeginPlace() const = 0;
  virtual CPDF_TextPlace GetEndPlace() const = 0;
  virtual CPDF_TextPlace GetPrevPlace(const CPDF_TextPlace& place) const = 0;
  virtual CPDF_TextPlace GetNextPlace(const CPDF_TextPlace& place) const = 0;
  virtual CPDF_TextPlace PlaceFromPoint(const CKL_PointF& point) const = 0;
  virtual CPDF_TextPlace PlaceAbove(const CPDF_TextPlace& place, const CKL_PointF& point) const = 0;
  virtual CPDF_TextPlace PlaceBelow(const CPDF_TextPlace& place, const CKL_PointF& point) const = 0;
  virtual CPDF_TextPlace LineStart(const CPDF_TextPlace& place) const = 0;
  virtual CPDF_TextPlace LineEnd(const CPDF_TextPlace& place) const = 0;
  virtual CPDF_TextPlace SectionStart(const CPDF_TextPlace& place) const = 0;
  virtual CPDF_TextPlace SectionEnd(const CPDF_TextPlace& place) const = 0;
  virtual void NormalizePlace(CPDF_TextPlace& place) const = 0;
  virtual CPDF_TextPlace AdjustLineStart(const CPDF_TextPlace& place, KL_BOOL backwards) const = 0;
  virtual KL_INT32 PlaceToIndex(const CPDF_TextPlace& place) const = 0;
  virtual CPDF_TextPlace IndexToPlace(KL_INT32 index) const = 0;

 protected:
  ~IPDF_VariableText() = default;
};

class CPDF_VariableText : public IPDF_VariableText, public CPDF_TextContainer {
 public:
  // Uninitialised, no sections, no provider.
  CPDF_VariableText();
  ~CPDF_VariableText() override;
  CPDF_VariableText(const CPDF_VariableText&) = delete;
  CPDF_VariableText& operator=(const CPDF_VariableText&) = delete;

  IPDF_VariableTextProvider* SetProvider(IPDF_VariableTextProvider* provider) override;
  CPDF_VariableTextIterator* GetIterator() override;
  void SetLayoutRect(const CKL_FloatRect& rect) override { layout_rect_ = rect; }
  void SetAlignment(KL_INT32 alignment) override { alignment_ = alignment; }
  void SetMaskChar(KL_WORD character) override { mask_char_ = character; }
  void SetMaxChars(KL_INT32 count) override { max_chars_ = count; }
  void SetCombCells(KL_INT32 cells) override { comb_cells_ = cells; }
  void SetCharSpacing(KL_FLOAT spacing) override { char_spacing_ = spacing; }
  void SetHorizontalScale(KL_INT32 percent) override { horizontal_scale_ = percent; }
  void SetMultiLine(KL_BOOL multi_line) override { multi_line_ = multi_line; }
  void SetWordWrap(KL_BOOL wrap) override { word_wrap_ = wrap; }
  void SetAutoFontSize(KL_BOOL automatic) override { auto_font_size_ = automatic; }
  void SetFontSize(KL_FLOAT size) override { font_size_ = size; }
  void SetLineSpacing(KL_FLOAT spacing) override { line_spacing_ = spacing; }
  void SetRichText(KL_BOOL rich) override { rich_text_ = rich; }
  void Initialize() override;
  KL_BOOL IsInitialized() const override { return initialized_; }
  KL_BOOL IsRichText() const override { return rich_text_; }
  CKL_FloatRect LayoutAll() override;
  CKL_FloatRect LayoutRange(const CPDF_TextRange& range) override;
  void Reset() override;
  void SetText(CKL_WideStringView text, KL_INT32 charset,
               const CPDF_TextSectionProps* section_props,
               const CPDF_TextCharProps* char_props) override;
  CPDF_TextPlace InsertChar(const CPDF_TextPlace& place, KL_WORD character, KL_INT32 charset,
                            const CPDF_TextCharProps* char_props) override;
  CPDF_TextPlace InsertBreak(const CPDF_TextPlace& place,
                             const CPDF_TextSectionProps* section_props,
                             const CPDF_TextCharProps* char_props) override;
  CPDF_TextPlace InsertText(const CPDF_TextPlace& place, CKL_WideStringView text, KL_INT32 charset,
                            const CPDF_TextSectionProps* section_props,
                            const CPDF_TextCharProps* char_props) override;
  CPDF_TextPlace DeleteRange(const CPDF_TextRange& range) override;
  CPDF_TextPlace DeleteForward(const CPDF_TextPlace& place) override;
  CPDF_TextPlace DeleteBackward(const CPDF_TextPlace& place) override;
  const CKL_FloatRect& GetLayoutRect() const override { return layout_rect_; }
  CKL_FloatRect GetContentRect() const override { return CPDF_TextContainer::GetContentRect(); }
  KL_INT32 GetCharCount() const override;
  KL_FLOAT GetFontSize() const override { return font_size_; }
  KL_INT32 GetAlignment() const override { return alignment_; }
  KL_WORD GetMaskChar() const override { return mask_char_; }
  KL_INT32 GetCombCells() const override { return comb_cells_; }
  KL_INT32 GetMaxChars() const override { return max_chars_; }
  KL_BOOL IsMultiLine() const override { return multi_line_; }
  KL_INT32 GetHorizontalScale() const override { return horizontal_scale_; }
  KL_FLOAT GetCharSpacing() const override { return char_spacing_; }
  CPDF_TextPlace GetBeginPlace() const override;
  CPDF_TextPlace GetEndPlace() const override;
  CPDF_TextPlace GetPrevPlace(const CPDF_TextPlace& place) const override;
  CPDF_TextPlace GetNextPlace(const CPDF_TextPlace& place) const override;
  CPDF_TextPlace PlaceFromPoint(const CKL_PointF& point) const override;
  CPDF_TextPlace PlaceAbove(const CPDF_TextPlace& place, const CKL_PointF& point) const override;
  CPDF_TextPlace PlaceBelow(const CPDF_TextPlace& place, const CKL_PointF& point) const override;
  CPDF_TextPlace LineStart(const CPDF_TextPlace& place) const override;
  CPDF_TextPlace LineEnd(const CPDF_TextPlace& place) const override;
  CPDF_TextPlace SectionStart(const CPDF_TextPlace& place) const override;
  CPDF_TextPlace SectionEnd(const CPDF_TextPlace& place) const override;
  void NormalizePlace(CPDF_TextPlace& place) const override;
  CPDF_TextPlace AdjustLineStart(const CPDF_TextPlace& place, KL_BOOL backwards) const override;
  KL_INT32 PlaceToIndex(const CPDF_TextPlace& place) const override;
  CPDF_TextPlace IndexToPlace(KL_INT32 index) const override;

  // Further readings for the iterator and the tests; not part of the
  // interface table.
  KL_INT32 CountSections() const;
  // Borrowed: null outside the sections; valid until the text changes.
  CPDF_TextSection* GetSection(KL_INT32 index) const;
  KL_BOOL IsWordWrap() const { return word_wrap_; }
  KL_BOOL IsAutoFontSize() const { return auto_font_size_; }
  KL_FLOAT GetLineSpacing() const { return line_spacing_; }
  IPDF_VariableTextProvider* GetProvider() const { return provider_; }

  // Character metrics (at the character's font size; full_size ignores the
  // halving of super- and subscripts).
  KL_INT32 CharFontIndex(const CPDF_TextCharInfo& info) const;
  KL_FLOAT CharFontSize(const CPDF_TextCharInfo& info, bool full_size) const;
  KL_FLOAT CharWidth(const CPDF_TextCharInfo& info) const;
  KL_FLOAT CharAscent(const CPDF_TextCharInfo& info, bool full_size) const;
  KL_FLOAT CharDescent(const CPDF_TextCharInfo& info, bool full_size) const;
  // Measuring mode's advance of a character in thousandths (the font's,
  // without spacing and scale), and its width at font size `size` from
  // that advance.
  KL_INT32 MeasureAdvance(const CPDF_TextCharInfo& info) const;
  KL_FLOAT MeasuredWidth(KL_INT32 advance, const CPDF_TextCharInfo& info, KL_FLOAT size) const;
  KL_FLOAT FontAscent(KL_INT32 font_index, KL_FLOAT size) const;
  KL_FLOAT FontDescent(KL_INT32 font_index, KL_FLOAT size) const;
  KL_INT32 DefaultFontIndex() const;
  // The character properties the engine makes itself: the default font
  // index, size 18, scale 100, everything else 0.
  CPDF_TextCharProps EngineCharProps() const;
  // Line spacing, indent and alignment of a section.
  KL_FLOAT SectionLineSpacing(const CPDF_TextSection& section) const;
  KL_FLOAT SectionIndent(const CPDF_TextSection& section) const;
  KL_INT32 SectionAlignment(const CPDF_TextSection& section) const;
  // Ascent and descent of the line of an empty section.
  void EmptyLineMetrics(const CPDF_TextSection& section, KL_FLOAT& ascent, KL_FLOAT& descent) const;
  KL_FLOAT LayoutWidth() const { return layout_rect_.right - layout_rect_.left; }

 private:
  // Inserts a section at index min(place's section, count), not below 0;
  // refused once initialised when not multi-line. Borrowed result, or null.
  CPDF_TextSection* AddSection(const CPDF_TextPlace& place,
                               const CPDF_TextSectionProps* section_props,
                               const CPDF_TextCharProps* char_props);
  void DeleteSection(KL_INT32 index);
  // Appends the characters of section s + 1 to section s and deletes it.
  void JoinSection(KL_INT32 s);
  bool ReachedCharLimit() const;
  KL_FLOAT FindAutoFontSize();
  // measures: one list per section, as CPDF_TextSection::Measure keeps it.
  bool IsTooBig(KL_FLOAT size, std::vector<std::vector<CPDF_TextCharMeasure>>& measures);
  // The in-line search of the hit test on line `line` of section s.
  CPDF_TextPlace PlaceInLine(KL_INT32 s, KL_INT32 line, KL_FLOAT layout_x) const;

  CPDF_OwnedPtrArray<CPDF_TextSection> sections_;
  KL_INT32 max_chars_ = 0;
  KL_INT32 comb_cells_ = 0;
  KL_BOOL multi_line_ = false;
  KL_BOOL word_wrap_ = false;
  KL_BOOL auto_font_size_ = false;
  KL_INT32 alignment_ = PDFVT_ALIGN_LEFT;
  KL_FLOAT line_spacing_ = 0;
  KL_FLOAT char_spacing_ = 0;
  KL_INT32 horizontal_scale_ = 100;
  KL_WORD mask_char_ = 0;
  KL_FLOAT font_size_ = 0;
  KL_BOOL initialized_ = false;
  KL_BOOL rich_text_ = false;
  IPDF_VariableTextProvider* provider_ = nullptr;
  std::unique_ptr<CPDF_VariableTextIterator> iterator_;
};

#endif  // PDF_INTERACTIVE_CPDF_VARIABLETEXT_H_
