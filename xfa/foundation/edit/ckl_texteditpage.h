// A page of the edit engine: a fixed number of lines. While loaded it holds
// the laid-out pieces of its lines with the width of each character, and
// maps points to characters and ranges to boxes. It is a canvas of the
// visual renderer whose pieces its text provider describes.
#ifndef XFA_FOUNDATION_EDIT_CKL_TEXTEDITPAGE_H_
#define XFA_FOUNDATION_EDIT_CKL_TEXTEDITPAGE_H_

#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "xfa/foundation/graphics/ikl_visualset.h"
#include "xfa/foundation/text/ckl_plaintextbreak.h"

class CKL_BlockArray;
class CKL_TextEditBufferIterator;
class CKL_TextEditEngine;
class CKL_TextEditPage;
class CKL_TextEditParagraph;

struct CKL_TextEditPiece {
  // Counted from the page's first character.
  KL_INT32 first_char = 0;
  KL_INT32 char_count = 0;
  // Odd: right to left.
  KL_INT32 bidi_level = 0;
  CKL_RectF box;  // points
  KL_UINT32 char_styles = 0;
};

// Describes a loaded page's pieces for drawing; the pieces are the page's
// CKL_TextEditPiece records.
class CKL_TextEditTextProvider final : public IKL_VisualSet, public IKL_PlainBreakAccessor {
 public:
  explicit CKL_TextEditTextProvider(CKL_TextEditPage* page) : page_(page) {}
  ~CKL_TextEditTextProvider() override = default;

  KL_INT32 GetType() override { return KL_VISUAL_TEXT; }
  void GetRect(void* piece, CKL_RectF& rect) override;
  CKL_TextFont* GetFont(void* piece) override;
  KL_FLOAT GetFontSize(void* piece) override;
  KL_UINT32 GetTextColor(void* piece) override;
  KL_INT32 GetGlyphRecords(void* piece, CKL_TextCharPos* records, KL_INT32 start,
                           KL_INT32 count) override;

  void GetPieceText(const CKL_TextEditPiece* piece, CKL_WideString& text);
  // The glyph records of a piece (all of them when positions is null: only
  // counted). Returns the count.
  KL_INT32 GetPieceGlyphPositions(const CKL_TextEditPiece* piece, CKL_TextCharPos* positions);
  // One box per character; glyph_boxes fits each box to its glyph.
  KL_INT32 GetPieceCharBoxes(const CKL_TextEditPiece* piece, std::vector<CKL_RectF>& boxes,
                             bool glyph_boxes = false);

  char16_t GetChar(void* identity, KL_INT32 index) override;
  KL_INT32 GetWidth(void* identity, KL_INT32 index) override;

 private:
  CKL_PlainBreakRun MakeRun(const CKL_TextEditPiece* piece);

  CKL_TextEditPage* page_;
};

class CKL_TextEditPage final : public IKL_VisualSet, public CKL_Object {
 public:
  CKL_TextEditPage(CKL_TextEditEngine* engine, KL_INT32 index);
  ~CKL_TextEditPage() override;
  CKL_TextEditPage(const CKL_TextEditPage&) = delete;
  CKL_TextEditPage& operator=(const CKL_TextEditPage&) = delete;

  CKL_TextEditEngine* GetEngine() const { return engine_; }
  KL_INT32 GetPageIndex() const { return index_; }
  bool IsLoaded() const { return load_count_ > 0; }
  // Reference counted; only the first load lays the page out. False when
  // the page has no lines or memory fails.
  bool Load();
  void Unload();
  bool HasPieces() const { return !pieces_.empty(); }
  KL_INT32 CountPieces() const { return static_cast<KL_INT32>(pieces_.size()); }
  // Borrowed: valid until the page is unloaded.
  const CKL_TextEditPiece* GetPiece(KL_INT32 index) const;
  // The piece at position - 1 (positions count from 1), position moved on
  // (0 past the end); null when there is none.
  const CKL_TextEditPiece* GetNextPiece(KL_INT32& position,
                                        CKL_TextEditTextProvider*& provider) const;
  KL_INT32 GetFirstChar() const { return first_char_; }
  KL_INT32 GetCharCount() const { return char_count_; }
  const CKL_RectF& GetContentBox() const { return content_box_; }
  // Width of a character of the page in break units (0 outside).
  KL_INT32 GetCharWidth(KL_INT32 index) const;
  // The character at page first + index as laid out (masked in password
  // style).
  char16_t GetCharAt(KL_INT32 index) const;
  CKL_TextEditTextProvider* GetTextProvider() { return provider_.get(); }

  // The box of the character at index (from the page's first character);
  // returns the bidi level of its piece (0 when not loaded or not found).
  KL_INT32 GetCharBox(KL_INT32 index, CKL_RectF& box, bool glyph_box) const;
  // The character index in the text at a point, before it or after it.
  KL_INT32 HitTest(const CKL_PointF& point, bool& before) const;
  // Boxes covering count characters from start (counted from the page's
  // first character), appended to boxes.
  void GetRangeBoxes(KL_INT32 start, KL_INT32 count, std::vector<CKL_RectF>& boxes) const;
  // The start of the word at a point with its length, or -1.
  KL_INT32 SelectWord(const CKL_PointF& point, KL_INT32& count) const;
  // Glyph records of the pieces meeting rect. Returns the count.
  KL_INT32 GetGlyphPositions(const CKL_RectF& rect, std::vector<CKL_TextCharPos>& positions);

  // The page as a canvas of pieces.
  KL_INT32 GetType() override { return KL_VISUAL_CANVAS; }
  void* GetFirstPosition(void* parent) override;
  void* GetNextPiece(void* parent, void*& position, IKL_VisualSet*& set) override;

 private:
  friend class CKL_TextEditEngine;
  friend class CKL_TextEditTextProvider;

  void TakeLine(KL_INT32& line_offset, KL_FLOAT& line_pos, KL_FLOAT advance);
  void AlignPage();
  void Clear();
  // The piece holding index (from the page's first character), or -1.
  KL_INT32 PieceOf(KL_INT32 index) const;

  CKL_TextEditEngine* engine_;
  KL_INT32 index_;
  KL_INT32 first_char_ = 0;
  KL_INT32 char_count_ = 0;
  CKL_TextEditParagraph* first_paragraph_ = nullptr;
  CKL_TextEditParagraph* last_paragraph_ = nullptr;
  KL_INT32 load_count_ = 0;
  // Loads held while the engine changes the text.
  KL_INT32 suspended_loads_ = 0;
  std::vector<CKL_TextEditPiece> pieces_;
  std::vector<KL_INT32> widths_;
  CKL_RectF content_box_;
  std::unique_ptr<CKL_TextEditBufferIterator> iterator_;
  std::unique_ptr<CKL_TextEditTextProvider> provider_;
};

#endif  // XFA_FOUNDATION_EDIT_CKL_TEXTEDITPAGE_H_
