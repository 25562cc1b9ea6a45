// CReader_PageTextSelection: the text selected on one page, as ranges of
// characters of the page's text model, with the ranges that became
// selected ("added") and stopped being selected ("removed") since the last
// ClearChanges, so that a repaint touches only what changed. A range whose
// last is below its first is empty and every query skips it.
#ifndef TOOLS_TEXT_MODEL_CREADER_PAGETEXTSELECTION_H_
#define TOOLS_TEXT_MODEL_CREADER_PAGETEXTSELECTION_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "tools/text/model/reader_texttypes.h"

class IReader_PageText;

class CReader_PageTextSelection {
 public:
  // Borrowed: the model, which must outlive the selection (or be replaced
  // with SetPageText first).
  explicit CReader_PageTextSelection(IReader_PageText* text = nullptr) : text_(text) {}
  virtual ~CReader_PageTextSelection() = default;
  CReader_PageTextSelection(const CReader_PageTextSelection&) = delete;
  CReader_PageTextSelection& operator=(const CReader_PageTextSelection&) = delete;

  // Returns the previous model (borrowed).
  virtual IReader_PageText* SetPageText(IReader_PageText* text);
  // One selected range; valid for 0 <= first <= last <= CountChars, else it
  // acts as ClearSelection. Every old range that the new one does not hold
  // is reported as removed.
  virtual void SetRange(int32_t first, int32_t last);
  // The model's ranges in the rectangle (one per line); each old range is
  // compared with the new one of its line.
  virtual void SelectRect(const CKL_FloatRect& rect);
  // (0, CountChars - 1); the empty (0, -1) on a page without characters.
  virtual void SelectAll();
  virtual bool HasSelection() const;
  // Empty the array, then append the rectangles of every range of the list;
  // return the array's size.
  virtual int32_t GetRects(CKL_RectArray& rects) const;
  virtual int32_t GetAddedRects(CKL_RectArray& rects) const;
  virtual int32_t GetRemovedRects(CKL_RectArray& rects) const;
  virtual int32_t GetQuads(CReader_QuadArray& quads) const;
  // The selected texts in list order, joined by "\r\n".
  virtual CKL_WideString GetText() const;
  virtual void ClearChanges();
  // Everything selected becomes removed.
  virtual void ClearSelection();
  virtual void Reset();
  // The leading edge of the first selected character; false when nothing
  // is selected (the caret then has index -1 and no text object).
  virtual bool GetFirstCaret(CReader_TextCaretPos& caret) const;

  const CReader_CharRangeArray& GetSelectedRanges() const { return selected_; }
  const CReader_CharRangeArray& GetAddedRanges() const { return added_; }
  const CReader_CharRangeArray& GetRemovedRanges() const { return removed_; }

 private:
  // Appends to the change lists what differs between the old and the new
  // range.
  void AppendDifference(const CReader_CharRange& old_range, const CReader_CharRange& new_range);
  int32_t RectsOf(const CReader_CharRangeArray& ranges, CKL_RectArray& rects) const;

  IReader_PageText* text_;
  CReader_CharRangeArray selected_;
  CReader_CharRangeArray added_;
  CReader_CharRangeArray removed_;
};

#endif  // TOOLS_TEXT_MODEL_CREADER_PAGETEXTSELECTION_H_
