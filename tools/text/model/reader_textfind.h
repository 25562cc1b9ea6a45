// The caller's search specification and the find state of the page text
// model's find facility (IReader_PageText::FindStart to GetFindContext).
#ifndef TOOLS_TEXT_MODEL_READER_TEXTFIND_H_
#define TOOLS_TEXT_MODEL_READER_TEXTFIND_H_

#include <cstdint>

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

// Flags of a search specification.
inline constexpr uint32_t kReaderFindMatchCase = 1;
inline constexpr uint32_t kReaderFindWholeWords = 2;

class CReader_TextSearchSpec {
 public:
  CKL_WideString pattern;
  // A page point: the search starts at the character there.
  float x = 0;
  float y = 0;
  // kReaderFindMatchCase, kReaderFindWholeWords; other bits are ignored.
  uint32_t flags = 0;
};

// Made by FindStart and owned by the caller until FindClose; callers read
// the match fields and the rectangles directly.
class CReader_TextFindState {
 public:
  CKL_WideString pattern;
  // Page space, one per run piece of the current match.
  CKL_RectArray rects;
  // The text index where the next search begins.
  int32_t start = 0;
  // The text index of the match's first unit, and its characters
  // (inclusive); -1 when there is no match.
  int32_t match_text = -1;
  int32_t match_first = -1;
  int32_t match_last = -1;
  // 1 when the last search ran forward.
  int32_t forward = 1;
  int32_t match_case = 0;
  int32_t whole_words = 0;
  // The result of the last FindPrev or FindNext.
  int32_t found = 0;
  // The character index SetFindAnchorAtPoint answered; searching does not
  // use it.
  int32_t anchor = -1;

  // Kept by the page text model between the steps of this state, so that
  // finding every match of a page folds and copies its text once: the page
  // text as compared (lower-cased unless match case, padded for whole
  // words), the pattern as compared, and the page text with its line breaks
  // as two spaces, from which the context is cut. They stand while the
  // model, its change time, the pattern and the two options they were made
  // from stay the same.
  struct Prepared {
    const void* model = nullptr;
    uint32_t change_time = 0;
    CKL_WideString pattern;
    int32_t match_case = -1;
    int32_t whole_words = -1;
    CKL_WideString text;
    CKL_WideString needle;
    bool has_context = false;
    CKL_WideString context;
  };
  Prepared prepared;
};

// The matching itself, on the page text as GetAllText gives it (already
// lower-cased and padded as the search needs). Both return false when the
// pattern is not found; the range found is in text indices, inclusive.
// Line breaks ("\r\n") stand for a space, a hyphen in the text is passed
// over, extra spaces in the text are passed over after a space of the
// pattern, and a space at either end of the pattern meets any unit that is
// no ASCII letter.
bool Reader_TolerantMatchForward(const CKL_WideString& pattern, const CKL_WideString& text,
                                 int32_t start, int32_t& first, int32_t& last);
bool Reader_TolerantMatchBackward(const CKL_WideString& pattern, const CKL_WideString& text,
                                  int32_t start, int32_t& first, int32_t& last);
// The pattern as a search uses it: trimmed, ligatures expanded, lower-cased
// unless match_case, runs of spaces made one.
CKL_WideString Reader_PrepareFindPattern(const CKL_WideString& pattern, bool match_case);

#endif  // TOOLS_TEXT_MODEL_READER_TEXTFIND_H_
