// One section (paragraph) of variable text: its characters, its line
// objects and the layout of the one section. Private to the engine; owners
// read sections through CPDF_VariableTextIterator.
#ifndef PDF_INTERACTIVE_CPDF_TEXTSECTION_H_
#define PDF_INTERACTIVE_CPDF_TEXTSECTION_H_

#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/interactive/cpdf_ownedptrarray.h"
#include "pdf/interactive/cpdf_textplace.h"

class CPDF_VariableText;

// One stored character. Positions are in layout space (y downwards): x from
// the section's left edge, y the baseline from the section's top.
struct CPDF_TextCharInfo : public CKL_Object {
  KL_WORD character = 0;
  KL_INT32 charset = 0;
  KL_FLOAT x = 0;
  KL_FLOAT y = 0;
  KL_FLOAT tail = 0;  // extra advance after the character (comb layout)
  KL_INT32 font_index = -1;
  std::unique_ptr<CPDF_TextCharProps> props;  // present only in rich text
};

// One laid-out line; first and last are section character indices,
// inclusive, both -1 on an empty line.
struct CPDF_TextLine : public CKL_Object {
  CPDF_TextPlace place;
  KL_INT32 char_count = 0;
  KL_INT32 first = -1;
  KL_INT32 last = -1;
  KL_FLOAT x = 0;
  KL_FLOAT y = 0;
  KL_FLOAT width = 0;
  KL_FLOAT ascent = 0;
  KL_FLOAT descent = 0;
};

// What measuring needs of one character that does not change with the
// font size: its advance in thousandths and its line-break classes.
struct CPDF_TextCharMeasure {
  KL_INT32 advance;
  KL_UINT32 classes;
};

class CPDF_TextSection : public CKL_Object {
 public:
  // The owner is borrowed and outlives the section.
  explicit CPDF_TextSection(CPDF_VariableText* owner) : owner_(owner) {}
  CPDF_TextSection(const CPDF_TextSection&) = delete;
  CPDF_TextSection& operator=(const CPDF_TextSection&) = delete;

  KL_INT32 CountChars() const { return chars.GetSize(); }
  KL_INT32 CountLines() const { return lines.GetSize(); }
  // Borrowed: null outside the arrays.
  CPDF_TextCharInfo* GetChar(KL_INT32 index) const { return chars.GetAt(index); }
  CPDF_TextLine* GetLine(KL_INT32 index) const { return lines.GetAt(index); }

  // (s, 0, -1), or the section's own place without line objects.
  CPDF_TextPlace BeginPlace() const;
  // The end place of the last line object, or the section's own place.
  CPDF_TextPlace EndPlace() const;
  // Gives the section and its lines the section index s.
  void SetIndex(KL_INT32 s);

  // Binary search of the line holding character index c (an empty line
  // holds -1); -1 when none does.
  KL_INT32 FindLineOfChar(KL_INT32 c) const;
  // Within line, the character after which a caret at layout x (relative to
  // the section's left) goes, or -1 for the start of the line.
  KL_INT32 FindCharInLine(const CPDF_TextLine& line, KL_FLOAT x) const;

  // Appends one empty line object (as Initialize does). False on allocation
  // failure.
  bool AddEmptyLine(KL_FLOAT ascent, KL_FLOAT descent);
  // Takes item and inserts it at index, clamped to 0..count. False when it
  // could not be stored (the item is then gone).
  bool InsertChar(KL_INT32 index, std::unique_ptr<CPDF_TextCharInfo> item);
  // Deletes characters first..last (inclusive), clamped to the section.
  void DeleteChars(KL_INT32 first, KL_INT32 last);
  // Moves characters from index on to the end of other, in order.
  void MoveCharsTo(KL_INT32 from, CPDF_TextSection& other);

  // Typesetting: splits into lines (reusing line objects), drops the unused
  // ones and positions lines and characters. Returns (left, right, height,
  // 0) in layout space relative to the section.
  CKL_FloatRect Typeset();
  // One character per cell on the first line object.
  CKL_FloatRect LayoutComb();
  // Measuring mode at font size `size`: builds no lines. (0, widest line,
  // total height, 0). measures holds the characters' advances and classes:
  // filled when empty, reused as they are otherwise, so the caller keeps it
  // only while neither the characters nor the engine's measuring settings
  // change.
  CKL_FloatRect Measure(KL_FLOAT size, std::vector<CPDF_TextCharMeasure>& measures);

  CPDF_TextPlace place;
  CKL_FloatRect rect;  // layout space: bottom holds the larger y
  KL_INT32 line_count = 0;
  std::unique_ptr<CPDF_TextSectionProps> section_props;
  std::unique_ptr<CPDF_TextCharProps> char_props;
  CPDF_OwnedPtrArray<CPDF_TextLine> lines;
  KL_INT32 lines_in_use = 0;
  CPDF_OwnedPtrArray<CPDF_TextCharInfo> chars;

 private:
  struct SplitLine {
    KL_INT32 first;
    KL_INT32 count;
    KL_FLOAT width;
    KL_FLOAT ascent;
    KL_FLOAT descent;
  };
  // Line splitting. Typesetting mode (measuring false, measures null)
  // builds line objects; measuring mode only measures at font size `size`
  // from measures, one per character.
  CKL_FloatRect Split(bool measuring, KL_FLOAT size, const CPDF_TextCharMeasure* measures);
  void EmitLine(bool measuring, const SplitLine& line);
  CKL_FloatRect PositionLines(const CKL_FloatRect& split);

  CPDF_VariableText* owner_;
};

#endif  // PDF_INTERACTIVE_CPDF_TEXTSECTION_H_
