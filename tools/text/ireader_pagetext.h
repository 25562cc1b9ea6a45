// IReader_PageText: the text model of one page, as the text tools (select,
// find, search, web links) read it. Page text is addressed by character
// index (the runs' characters plus one virtual space between runs of a line
// that a gap separates), text index (positions in GetAllText, where a line
// break counts "\r\n" unless the line ends with "-" and a ligature counts
// its letters) and line index. Ranges of characters have inclusive ends.
//
// Every operation here answers its empty value (0, -1, false, nothing or
// ""); CReader_PageText gives them their behaviour. Callers that hold the
// hook CReader_PageTextModel take the full model with dynamic_cast.
// Rectangles are page space, left, right, bottom, top.
#ifndef TOOLS_TEXT_IREADER_PAGETEXT_H_
#define TOOLS_TEXT_IREADER_PAGETEXT_H_

#include <cstdint>

#include "app/objects/document/creader_page.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "tools/text/model/reader_texttypes.h"

class CPDF_FormObject;
class CPDF_PageObject;
class CPDF_TextObject;
class CReader_TextFindState;
class CReader_TextSearchSpec;

class IReader_PageText : public CReader_PageTextModel {
 public:
  ~IReader_PageText() override = default;
  // Deletes the model.
  virtual void Release() { delete this; }
  virtual int32_t CountChars() const { return 0; }
  virtual int32_t GetTextLength() const { return 0; }
  virtual int32_t CountLines() const { return 0; }
  // False for a virtual space or an index outside the text.
  virtual bool IsCharInForm(int32_t /*char_index*/) const { return false; }
  // Rebuilds from the page.
  virtual bool Reload() { return false; }
  virtual CKL_WideString GetText(int32_t /*start*/, int32_t /*count*/) const { return {}; }
  virtual CKL_WideString GetAllText() const { return {}; }
  // The texts of GetRangesInRect, joined by "\r\n".
  virtual CKL_WideString GetTextInRect(const CKL_FloatRect& /*rect*/) const { return {}; }
  virtual CKL_WideString GetLineText(int32_t /*line*/) const { return {}; }
  // The rectangle operations append to the array (GetRectsInRect and
  // GetQuadsInRect empty it first) and return the number appended.
  // One rectangle per run the range touches.
  virtual int32_t GetCharRects(int32_t /*start*/, int32_t /*count*/,
                               CKL_RectArray& /*rects*/) const {
    return 0;
  }
  virtual int32_t GetRunRects(CKL_RectArray& /*rects*/) const { return 0; }
  virtual int32_t GetRectsInRect(const CKL_FloatRect& /*rect*/, CKL_RectArray& /*rects*/) const {
    return 0;
  }
  // The rectangles of the word at the point; 0 when no character is there.
  virtual int32_t GetWordRectsAtPoint(float /*x*/, float /*y*/, CKL_RectArray& /*rects*/) const {
    return 0;
  }
  virtual int32_t GetCharQuads(int32_t /*start*/, int32_t /*count*/,
                               CReader_QuadArray& /*quads*/) const {
    return 0;
  }
  virtual int32_t GetRunQuads(CReader_QuadArray& /*quads*/) const { return 0; }
  virtual int32_t GetQuadsInRect(const CKL_FloatRect& /*rect*/,
                                 CReader_QuadArray& /*quads*/) const {
    return 0;
  }
  virtual int32_t TextIndexToCharIndex(int32_t /*text_index*/) const { return -1; }
  // Never a virtual space; -1 when no character is there.
  virtual int32_t GetCharIndexAtPoint(float /*x*/, float /*y*/) const { return -1; }
  // The first character meeting the rectangle, its box, and the point
  // clamped into it; -1 when none.
  virtual int32_t GetCharIndexInRect(const CKL_FloatRect& /*rect*/, CKL_PointF& /*point*/,
                                     CKL_FloatRect& /*box*/) const {
    return -1;
  }
  // Reserved: -1.
  virtual int32_t ReservedIndexQuery(int32_t, int32_t, int32_t, int32_t) const { return -1; }
  // -1 past the end.
  virtual int32_t GetLineIndex(int32_t /*char_index*/) const { return -1; }
  // The first and last entry (run) of the line; false when none.
  virtual bool GetLineRuns(int32_t /*line*/, int32_t& /*first*/, int32_t& /*last*/) const {
    return false;
  }
  // The word around the character (inclusive); false outside the text.
  virtual bool GetWordBreak(int32_t /*char_index*/, int32_t& /*start*/, int32_t& /*end*/) const {
    return false;
  }
  // One range per line; true when one was appended.
  virtual bool GetRangesInRect(const CKL_FloatRect& /*rect*/,
                               CReader_CharRangeArray& /*ranges*/) const {
    return false;
  }
  // The word and the offset of the hit character in it (-1 when nothing is
  // hit).
  virtual CKL_WideString GetWordAtPoint(float /*x*/, float /*y*/, int32_t& offset) const {
    offset = -1;
    return {};
  }
  // GetWordTextAtPoint (the hook's) comes here in the order of operations.
  virtual bool GetCaretAtPoint(float /*x*/, float /*y*/, CReader_TextCaretPos& /*caret*/) const {
    return false;
  }
  virtual bool GetCaretAtChar(int32_t /*char_index*/, CReader_TextCaretPos& /*caret*/,
                              bool /*leading*/) const {
    return false;
  }
  // The moves leave out = in and answer false when the caret cannot move.
  virtual bool MoveCaretNext(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const {
    out = in;
    return false;
  }
  virtual bool MoveCaretPrev(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const {
    out = in;
    return false;
  }
  virtual bool MoveCaretWordNext(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const {
    out = in;
    return false;
  }
  virtual bool MoveCaretWordPrev(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const {
    out = in;
    return false;
  }
  virtual bool MoveCaretLineDown(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const {
    out = in;
    return false;
  }
  virtual bool MoveCaretLineUp(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const {
    out = in;
    return false;
  }
  virtual bool GetFirstCaret(CReader_TextCaretPos& /*caret*/) const { return false; }
  virtual bool GetLastCaret(CReader_TextCaretPos& /*caret*/) const { return false; }
  // Borrowed: the objects, which belong to the page. The number of text
  // objects added.
  virtual int32_t AddFormObject(CPDF_FormObject* /*form*/, CPDF_PageObject* /*preceding*/) {
    return 0;
  }
  virtual bool AddTextObject(CPDF_TextObject* /*text*/, CPDF_PageObject* /*preceding*/) {
    return false;
  }
  virtual bool RemoveTextObject(CPDF_TextObject* /*text*/) { return false; }
  // Find facility: returns an owned state; release with FindClose.
  virtual CReader_TextFindState* FindStart(const CReader_TextSearchSpec* /*spec*/) {
    return nullptr;
  }
  virtual bool FindPrev(CReader_TextFindState* /*state*/, CReader_CharRange& /*match*/) {
    return false;
  }
  virtual bool FindNext(CReader_TextFindState* /*state*/, CReader_CharRange& /*match*/) {
    return false;
  }
  virtual void FindClose(CReader_TextFindState* /*state*/) {}
  virtual int32_t SetFindStartAtPoint(CReader_TextFindState* /*state*/, float /*x*/, float /*y*/) {
    return -1;
  }
  virtual void SetFindStartAtBegin(CReader_TextFindState* /*state*/) {}
  virtual int32_t SetFindStartAtEnd(CReader_TextFindState* /*state*/) { return -1; }
  virtual int32_t SetFindAnchorAtPoint(CReader_TextFindState* /*state*/, float /*x*/, float /*y*/) {
    return -1;
  }
  // Reserved: "".
  virtual CKL_WideString ReservedTextQuery(int32_t, int32_t, int32_t) const { return {}; }
  virtual CKL_WideString GetFindContext(CReader_TextFindState* /*state*/) { return {}; }
  // The stamp of the last rebuild or removal; 0 after construction.
  virtual uint32_t GetChangeTime() const { return 0; }
  virtual bool GetCaretInRect(const CKL_FloatRect& /*rect*/, const CKL_PointF& /*point*/,
                              CReader_TextCaretPos& /*caret*/) const {
    return false;
  }
  virtual bool GetCaretAtRectEdge(const CKL_FloatRect& /*rect*/, bool /*from_start*/,
                                  CReader_TextCaretPos& /*caret*/) const {
    return false;
  }

  // The hook's rectangle: the box of GetCharIndexAtPoint's character; 0
  // when there is none.
  int32_t GetTextRectAtPoint(float x, float y, CKL_FloatRect* out) override;
};

#endif  // TOOLS_TEXT_IREADER_PAGETEXT_H_
