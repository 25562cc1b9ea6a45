// The reader of a laid-out CPDF_VariableText, and the records it fills.
// Positions are those of the engine's last layout, in user space.
#ifndef PDF_INTERACTIVE_CPDF_VARIABLETEXTITERATOR_H_
#define PDF_INTERACTIVE_CPDF_VARIABLETEXTITERATOR_H_

#include "base/ckl_rect.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/interactive/cpdf_textplace.h"

class CPDF_VariableText;

// One character as read through the iterator.
struct CPDF_TextChar {
  KL_WORD character = 0;
  KL_INT32 charset = 0;
  CPDF_TextPlace place;
  CKL_PointF position;  // the baseline start of the character
  KL_FLOAT ascent = 0;
  KL_FLOAT descent = 0;
  KL_FLOAT width = 0;
  KL_INT32 font_index = -1;
  KL_FLOAT font_size = 0;    // halved for super- and subscripts
  CPDF_TextCharProps props;  // left as it was when the character has none
};

struct CPDF_TextLineRecord {
  CPDF_TextPlace place;  // (s, l, -1)
  CPDF_TextPlace end_place;
  CKL_PointF position;  // line start on the baseline
  KL_FLOAT width = 0;
  KL_FLOAT ascent = 0;
  KL_FLOAT descent = 0;
};

struct CPDF_TextSectionRecord {
  CPDF_TextPlace place;  // (s, 0, -1)
  CKL_FloatRect rect;    // user space
  CPDF_TextSectionProps section_props;
  CPDF_TextCharProps char_props;
};

// Owned by its engine and valid as long as it. Its place is not moved by
// editing: owners set it again before reading. The getters return false for
// a place that does not name what they read, leaving the rest of the record
// as it was. The virtual operations keep this order.
class CPDF_VariableTextIterator : public CKL_Object {
 public:
  // The engine is borrowed and outlives the iterator.
  explicit CPDF_VariableTextIterator(CPDF_VariableText* engine) : engine_(engine) {}
  CPDF_VariableTextIterator(const CPDF_VariableTextIterator&) = delete;
  CPDF_VariableTextIterator& operator=(const CPDF_VariableTextIterator&) = delete;

  // False at the end place (or when no move is possible); else moves one
  // place forward.
  virtual KL_BOOL NextChar();
  // False at the begin place (or when no move is possible); else moves one
  // place back.
  virtual KL_BOOL PrevChar();
  // To the start of the next line, crossing into the next section.
  virtual KL_BOOL NextLine();
  // To the start of the previous line, crossing into the previous section.
  virtual KL_BOOL PrevLine();
  virtual KL_BOOL NextSection();
  virtual KL_BOOL PrevSection();
  virtual KL_BOOL GetChar(CPDF_TextChar& record) const;
  // Copies record.props into the character's properties when it has some.
  virtual KL_BOOL SetChar(const CPDF_TextChar& record);
  virtual KL_BOOL GetLine(CPDF_TextLineRecord& record) const;
  virtual KL_BOOL GetSection(CPDF_TextSectionRecord& record) const;
  // Copies the record's properties into the section's, where it has them.
  virtual KL_BOOL SetSection(const CPDF_TextSectionRecord& record);
  virtual void SetAt(const CPDF_TextPlace& place) { place_ = place; }
  virtual void SetAtIndex(KL_INT32 index);
  virtual CPDF_TextPlace GetAt() const { return place_; }
  virtual ~CPDF_VariableTextIterator() = default;

 private:
  CPDF_VariableText* engine_;
  CPDF_TextPlace place_;
};

#endif  // PDF_INTERACTIVE_CPDF_VARIABLETEXTITERATOR_H_
