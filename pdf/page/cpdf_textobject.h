// Text objects: a run of character codes shown with one text state, with
// kerning markers from TJ arrays and the position of every character.
#ifndef PDF_PAGE_CPDF_TEXTOBJECT_H_
#define PDF_PAGE_CPDF_TEXTOBJECT_H_

#include <memory>

#include "base/ckl_bytestring.h"
#include "pdf/page/cpdf_pageobject.h"

class CPDF_TextObject final : public CPDF_PageObject {
 public:
  // The code of a kerning entry.
  static constexpr KL_DWORD kMarker = 0xFFFFFFFF;

  CPDF_TextObject() : CPDF_PageObject(kText) {}
  ~CPDF_TextObject() override;

  // Makes the text state unique, maps the text matrix (and origin) through
  // the matrix and recomputes the positions.
  void Transform(const CKL_Matrix& matrix) override;
  // The codes, positions and origin.
  void CopyTypeData(const CPDF_PageObject& src) override;

  // The codes of the bytes (the one-string SetSegmentText).
  void SetCodes(const CKL_ByteString& bytes);
  // The codes of each string (decoded with the font's NextCode), with a
  // kerning marker between two strings holding the kerning after the
  // first; kernings holds count - 1 values. Empty strings are skipped, their kerning added to the
  // previous string's (a kerning before the first string is dropped); without any code the object
  // is empty.
  void SetSegmentText(const CKL_ByteString* strings, const KL_FLOAT* kernings, KL_INT32 count);
  // SetSegmentText without computing the positions and the box, for a
  // caller that calls CalcPositions next (the content stream's text
  // operators).
  void SetSegmentCodes(const CKL_ByteString* strings, const KL_FLOAT* kernings, KL_INT32 count);
  // The codes; after code i (but the last) a marker with kernings[i] when it
  // is not 0.
  void SetCodesWithKerning(KL_INT32 count, const KL_DWORD* codes, const KL_FLOAT* kernings);
  // count codes and count - 1 positions as given, and the origin.
  void SetData(KL_INT32 count, const KL_DWORD* codes, const KL_FLOAT* positions, KL_FLOAT x,
               KL_FLOAT y);
  // No codes; the box collapses to the origin.
  void SetEmpty();
  // Moves the origin and the box, without recomputing.
  void MoveTo(KL_FLOAT x, KL_FLOAT y);
  // Shares the text state and recomputes.
  void SetTextParams(const CPDF_TextState& state);

  // Entries (characters and markers).
  KL_INT32 CountItems() const { return count_; }
  // n when n is 1, else the entries that are no marker.
  KL_INT32 CharCount() const;
  // The k-th character and the kerning of a marker right after it (else 0).
  void NthCharCode(KL_INT32 k, KL_DWORD& code, KL_FLOAT& kerning) const;
  // Entry index: its code (kMarker for a marker) and its origin in text
  // space (a marker: its kerning in x, or in y for vertical text). In
  // vertical text the position runs along y and the origin moves by the
  // CID's vertical origin.
  void CharAt(KL_INT32 index, KL_DWORD& code, KL_FLOAT& x, KL_FLOAT& y) const;
  // For every character, start and end along the writing direction into
  // pairs (room for 2 x CharCount() floats); returns the pairs written.
  KL_INT32 GetCharExtents(KL_FLOAT* pairs) const;
  // The text state's matrix with the origin as translation.
  void BuildTextMatrix(CKL_Matrix& matrix) const;
  // Recomputes the positions and the box; the advance of the run in text
  // space (x scaled by horizontal_scale).
  void CalcPositions(KL_FLOAT* advance_x, KL_FLOAT* advance_y, KL_FLOAT horizontal_scale,
                     KL_INT32 level);

  KL_FLOAT GetPosX() const { return pos_x_; }
  KL_FLOAT GetPosY() const { return pos_y_; }
  KL_DWORD GetCode(KL_INT32 index) const { return count_ == 1 ? single_code_ : codes_[index]; }
  // Element index - 1 of the position array (index >= 1).
  KL_FLOAT GetPosition(KL_INT32 index) const { return positions_[index - 1]; }
  // Borrowed: the code array of an object of more than one entry (null for
  // one entry, whose code is GetCode(0)) and the CountItems() - 1
  // positions; valid until the codes change.
  const KL_DWORD* GetCodeArray() const { return count_ > 1 ? codes_.get() : nullptr; }
  const KL_FLOAT* GetPositionArray() const { return positions_.get(); }

 private:
  // Room for count codes (in place for one) and count - 1 positions.
  bool Allocate(KL_INT32 count);
  KL_DWORD& CodeAt(KL_INT32 index) { return count_ == 1 ? single_code_ : codes_[index]; }
  void Recalc() { CalcPositions(nullptr, nullptr, 1, 0); }

  KL_FLOAT pos_x_ = 0;
  KL_FLOAT pos_y_ = 0;
  KL_INT32 count_ = 0;
  KL_DWORD single_code_ = 0;
  std::unique_ptr<KL_DWORD[]> codes_;
  std::unique_ptr<KL_FLOAT[]> positions_;
};

#endif  // PDF_PAGE_CPDF_TEXTOBJECT_H_
