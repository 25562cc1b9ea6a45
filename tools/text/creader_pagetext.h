// CReader_PageText: the text model of one parsed page, in the order of the
// page's content (runs in the order of the object list, form XObjects
// expanded in place; nothing is sorted by position). It numbers the
// characters of its runs, puts a virtual space between runs of a line that
// a gap separates, groups the runs into lines, joins hyphenated lines and
// answers the text tools' questions (see IReader_PageText).
//
// Threads: queries may run on several threads at once; Reload,
// AddTextObject, AddFormObject and RemoveTextObject change the model and
// wait for the queries (a reader-writer lock). The page itself is not
// locked: whoever parses or edits it on another thread takes its lock.
#ifndef TOOLS_TEXT_CREADER_PAGETEXT_H_
#define TOOLS_TEXT_CREADER_PAGETEXT_H_

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <vector>

#include "base/ckl_matrix.h"
#include "tools/text/ireader_pagetext.h"

class CPDF_Page;
class CPDF_PageObjectList;
class CReader_PageTextRun;

// One run of the model and where its text starts in the three index
// spaces.
struct CReader_PageTextEntry {
  std::unique_ptr<CReader_PageTextRun> run;
  int32_t first_char = 0;
  int32_t first_text = 0;
  int32_t line = 0;
};

class CReader_PageText : public IReader_PageText {
 public:
  // Borrowed: the parsed page (null builds nothing), which must outlive
  // the model; the model reads its objects again only on Reload.
  explicit CReader_PageText(CPDF_Page* page);
  ~CReader_PageText() override;
  CReader_PageText(const CReader_PageText&) = delete;
  CReader_PageText& operator=(const CReader_PageText&) = delete;

  int32_t CountChars() const override;
  int32_t GetTextLength() const override;
  int32_t CountLines() const override;
  bool IsCharInForm(int32_t char_index) const override;
  bool Reload() override;
  CKL_WideString GetText(int32_t start, int32_t count) const override;
  CKL_WideString GetAllText() const override;
  CKL_WideString GetTextInRect(const CKL_FloatRect& rect) const override;
  CKL_WideString GetLineText(int32_t line) const override;
  int32_t GetCharRects(int32_t start, int32_t count, CKL_RectArray& rects) const override;
  int32_t GetRunRects(CKL_RectArray& rects) const override;
  int32_t GetRectsInRect(const CKL_FloatRect& rect, CKL_RectArray& rects) const override;
  int32_t GetWordRectsAtPoint(float x, float y, CKL_RectArray& rects) const override;
  int32_t GetCharQuads(int32_t start, int32_t count, CReader_QuadArray& quads) const override;
  int32_t GetRunQuads(CReader_QuadArray& quads) const override;
  int32_t GetQuadsInRect(const CKL_FloatRect& rect, CReader_QuadArray& quads) const override;
  // 0 when no run reaches the index.
  int32_t TextIndexToCharIndex(int32_t text_index) const override;
  // The first run (in text order) whose rectangle holds the point decides:
  // -1 when none of its characters does, although a later run might.
  int32_t GetCharIndexAtPoint(float x, float y) const override;
  // A point above the character's top moves to top - 1; one below its
  // bottom stays.
  int32_t GetCharIndexInRect(const CKL_FloatRect& rect, CKL_PointF& point,
                             CKL_FloatRect& box) const override;
  // A virtual space reports the line of the run after it.
  int32_t GetLineIndex(int32_t char_index) const override;
  bool GetLineRuns(int32_t line, int32_t& first, int32_t& last) const override;
  // Also across a line that ends with "-".
  bool GetWordBreak(int32_t char_index, int32_t& start, int32_t& end) const override;
  // Each range runs from the first to the last character of the line that
  // meets the rectangle, with everything between them.
  bool GetRangesInRect(const CKL_FloatRect& rect, CReader_CharRangeArray& ranges) const override;
  CKL_WideString GetWordAtPoint(float x, float y, int32_t& offset) const override;
  CKL_WideString GetWordTextAtPoint(float x, float y) override;
  bool GetCaretAtPoint(float x, float y, CReader_TextCaretPos& caret) const override;
  bool GetCaretAtChar(int32_t char_index, CReader_TextCaretPos& caret, bool leading) const override;
  // A virtual space is never a caret target.
  bool MoveCaretNext(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const override;
  bool MoveCaretPrev(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const override;
  bool MoveCaretWordNext(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const override;
  bool MoveCaretWordPrev(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const override;
  // The nearest caret of the next (previous) line: left edges compared for
  // horizontal carets, top edges otherwise; the first wins ties.
  bool MoveCaretLineDown(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const override;
  bool MoveCaretLineUp(const CReader_TextCaretPos& in, CReader_TextCaretPos& out) const override;
  bool GetFirstCaret(CReader_TextCaretPos& caret) const override;
  bool GetLastCaret(CReader_TextCaretPos& caret) const override;
  // Each added object reloads the model, so the order stays the page's.
  int32_t AddFormObject(CPDF_FormObject* form, CPDF_PageObject* preceding) override;
  bool AddTextObject(CPDF_TextObject* text, CPDF_PageObject* preceding) override;
  bool RemoveTextObject(CPDF_TextObject* text) override;
  // Find facility. The state's start is a text index: a start at a point
  // is the text index of the character there (0 when none), the end is the
  // last text index.
  CReader_TextFindState* FindStart(const CReader_TextSearchSpec* spec) override;
  bool FindPrev(CReader_TextFindState* state, CReader_CharRange& match) override;
  bool FindNext(CReader_TextFindState* state, CReader_CharRange& match) override;
  void FindClose(CReader_TextFindState* state) override;
  int32_t SetFindStartAtPoint(CReader_TextFindState* state, float x, float y) override;
  void SetFindStartAtBegin(CReader_TextFindState* state) override;
  int32_t SetFindStartAtEnd(CReader_TextFindState* state) override;
  int32_t SetFindAnchorAtPoint(CReader_TextFindState* state, float x, float y) override;
  // From the start of the matched word to about a dozen words on, on one
  // line; "" when the last search failed.
  CKL_WideString GetFindContext(CReader_TextFindState* state) override;
  uint32_t GetChangeTime() const override;
  bool GetCaretInRect(const CKL_FloatRect& rect, const CKL_PointF& point,
                      CReader_TextCaretPos& caret) const override;
  bool GetCaretAtRectEdge(const CKL_FloatRect& rect, bool from_start,
                          CReader_TextCaretPos& caret) const override;

  // The text index of the character: with start set, of its first text
  // unit, else of its last; a virtual space gives its own unit. 0 past the
  // end.
  int32_t CharIndexToTextIndex(int32_t char_index, bool start) const;

 private:
  // The unlocked forms, which the public operations and each other call.
  void BuildAll();
  void Clear();
  void AppendRun(std::unique_ptr<CReader_PageTextRun> run);
  bool IsDuplicate(const CReader_PageTextRun& last, const CReader_PageTextRun& run) const;
  void Renumber(size_t from);
  void FinishCounts();
  bool AddTextObjectLocked(CPDF_TextObject* text, CPDF_PageObject* preceding,
                           const CKL_Matrix& matrix, bool in_form);
  int32_t FindEntryOfObject(const CPDF_PageObject* object) const;
  // The entry holding the character (not a virtual space); -1 when none.
  int32_t EntryOfChar(int32_t char_index) const;
  // The first entry whose last character reaches the index; -1 when none.
  int32_t EntryReaching(int32_t char_index) const;
  int32_t LastCharOf(const CReader_PageTextEntry& entry) const;
  bool IsVirtualSpace(int32_t char_index) const;
  int32_t CountCharsLocked() const;
  CKL_WideString TextLocked(int32_t start, int32_t count) const;
  // Borrowed: TextLocked(index, 1) without a copy (" " for a virtual
  // space); valid while the model is unchanged.
  CKL_WideStringView CharTextLocked(int32_t char_index) const;
  template <typename Sink>
  int32_t WalkCharRange(int32_t start, int32_t count, Sink sink) const;
  bool LineRunsLocked(int32_t line, int32_t& first, int32_t& last) const;
  int32_t LineIndexLocked(int32_t char_index) const;
  int32_t CharIndexAtPointLocked(float x, float y) const;
  bool RangesInRectLocked(const CKL_FloatRect& rect, CReader_CharRangeArray& ranges) const;
  int32_t LineFirstChar(int32_t line) const;
  int32_t LineLastChar(int32_t line) const;
  int32_t WordStart(int32_t char_index) const;
  int32_t WordEnd(int32_t char_index) const;
  void WordBreakLocked(int32_t char_index, int32_t& start, int32_t& end) const;
  CKL_WideString WordAtPointLocked(float x, float y, int32_t& offset) const;
  bool CaretAtCharLocked(int32_t char_index, CReader_TextCaretPos& caret, bool leading) const;
  bool MoveToLine(const CReader_TextCaretPos& in, CReader_TextCaretPos& out, int32_t step) const;
  void Stamp();
  bool Search(CReader_TextFindState& state);
  bool Step(CReader_TextFindState* state, CReader_CharRange& match, bool forward);

  CPDF_Page* page_;
  std::vector<CReader_PageTextEntry> entries_;
  // Kept with the entries by FinishCounts: each entry's last character
  // index, and the first entry of each line (lines are numbered without
  // holes) with the entry count last.
  std::vector<int32_t> last_chars_;
  std::vector<int32_t> line_starts_;
  int32_t text_length_ = 0;
  int32_t line_count_ = 0;
  uint32_t change_time_ = 0;
  mutable std::shared_mutex lock_;
};

// Returns an owned model of the parsed page (empty for a null page);
// release with Release or delete. Null when memory runs out.
CReader_PageText* Reader_CreatePageText(CPDF_Page* page);
// Makes the pages of every document take their text model from
// Reader_CreatePageText.
void Reader_InstallPageText();

#endif  // TOOLS_TEXT_CREADER_PAGETEXT_H_
