// CKL_TextEditEngine: the model behind the form edit widget. It keeps the
// text in a chunked buffer ending in a paragraph mark, splits it into
// paragraphs and the paragraphs into lines with the plain-text break engine,
// groups lines into pages of a fixed number of lines and lays a page out only
// while it is loaded. It moves the caret, keeps the selection, inserts,
// deletes and replaces within a length limit and fit checks, turns line ends
// into marks and back, writes undo records the widget keeps and replays
// them, and finds words and substrings. Every change is reported to the
// widget's event sink.
#ifndef XFA_FOUNDATION_EDIT_CKL_TEXTEDITENGINE_H_
#define XFA_FOUNDATION_EDIT_CKL_TEXTEDITENGINE_H_

#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "xfa/foundation/edit/ikl_texteditsink.h"

class CKL_FindContext;
class CKL_PlainTextBreak;
class CKL_Stream;
class CKL_TextEditBuffer;
class CKL_TextEditPage;
class CKL_TextFont;
class CKL_TextOut;
class IKL_PauseCheck;

// Layout styles.
constexpr KL_UINT32 KL_TEXTEDIT_LAYOUT_VERTICAL = 0x01;
constexpr KL_UINT32 KL_TEXTEDIT_LAYOUT_VERTICALCHARS = 0x02;
// In vertical text also: pages and lines run from right to left.
constexpr KL_UINT32 KL_TEXTEDIT_LAYOUT_REVERSELINE = 0x04;
constexpr KL_UINT32 KL_TEXTEDIT_LAYOUT_RTLREADING = 0x08;
constexpr KL_UINT32 KL_TEXTEDIT_LAYOUT_COMB = 0x10;
constexpr KL_UINT32 KL_TEXTEDIT_LAYOUT_EXPANDTAB = 0x20;
constexpr KL_UINT32 KL_TEXTEDIT_LAYOUT_ARABICCONTEXT = 0x40;
constexpr KL_UINT32 KL_TEXTEDIT_LAYOUT_ARABICSHAPES = 0x80;

// Alignment.
constexpr KL_UINT32 KL_TEXTEDIT_ALIGN_CENTER = 0x01;
constexpr KL_UINT32 KL_TEXTEDIT_ALIGN_RIGHT = 0x02;
constexpr KL_UINT32 KL_TEXTEDIT_ALIGN_JUSTIFIED = 0x10;
constexpr KL_UINT32 KL_TEXTEDIT_ALIGN_DISTRIBUTED = 0x20;

// Edit styles.
constexpr KL_UINT32 KL_TEXTEDIT_STYLE_MULTILINE = 0x001;
constexpr KL_UINT32 KL_TEXTEDIT_STYLE_AUTOWRAP = 0x002;
// The text must fit in lines per page x line spacing.
constexpr KL_UINT32 KL_TEXTEDIT_STYLE_LIMITHEIGHT = 0x008;
// The text must fit in the plate width.
constexpr KL_UINT32 KL_TEXTEDIT_STYLE_LIMITWIDTH = 0x010;
constexpr KL_UINT32 KL_TEXTEDIT_STYLE_NOUNDO = 0x020;
constexpr KL_UINT32 KL_TEXTEDIT_STYLE_VALIDATE = 0x100;
constexpr KL_UINT32 KL_TEXTEDIT_STYLE_PASSWORD = 0x200;

// MoveCaret directions.
constexpr KL_INT32 KL_TEXTEDIT_MOVE_PREVCHAR = 1;
constexpr KL_INT32 KL_TEXTEDIT_MOVE_NEXTCHAR = 2;
constexpr KL_INT32 KL_TEXTEDIT_MOVE_LINEUP = 3;
constexpr KL_INT32 KL_TEXTEDIT_MOVE_LINEDOWN = 4;
constexpr KL_INT32 KL_TEXTEDIT_MOVE_LINESTART = 7;
constexpr KL_INT32 KL_TEXTEDIT_MOVE_LINEEND = 8;
constexpr KL_INT32 KL_TEXTEDIT_MOVE_PARASTART = 9;
constexpr KL_INT32 KL_TEXTEDIT_MOVE_PARAEND = 10;
constexpr KL_INT32 KL_TEXTEDIT_MOVE_TEXTSTART = 13;
constexpr KL_INT32 KL_TEXTEDIT_MOVE_TEXTEND = 14;

// BeginFind flags. The case flag means "exact" for whole words and "ignore
// ASCII case" for substrings.
constexpr KL_UINT32 KL_TEXTEDIT_FIND_FORWARD = 0x1;
constexpr KL_UINT32 KL_TEXTEDIT_FIND_WHOLEWORD = 0x2;
constexpr KL_UINT32 KL_TEXTEDIT_FIND_CASE = 0x4;

// Insert, Delete, Remove and Replace results.
constexpr KL_INT32 KL_TEXTEDIT_OK = 0;
constexpr KL_INT32 KL_TEXTEDIT_PARTIAL = 2;
constexpr KL_INT32 KL_TEXTEDIT_FULL = -2;
constexpr KL_INT32 KL_TEXTEDIT_BADRANGE = -3;
constexpr KL_INT32 KL_TEXTEDIT_REFUSED = -4;
constexpr KL_INT32 KL_TEXTEDIT_LOCKED = -5;

struct KL_TextEditParams {
  KL_FLOAT plate_width = 0;
  KL_FLOAT plate_height = 0;
  KL_INT32 lines_per_page = 20;
  KL_UINT32 layout_styles = 0;
  KL_UINT32 alignment = 0;
  KL_UINT32 edit_styles = 0;
  // Borrowed; the engine keeps a reference while the parameters hold it.
  CKL_TextFont* font = nullptr;
  KL_FLOAT font_size = 10;
  KL_UINT32 text_color = 0xFF000000;
  KL_FLOAT line_spacing = 10;
  KL_FLOAT tab_width = 36;
  KL_INT32 tab_mode = 0;
  char16_t default_char = 0xFEFF;
  char16_t paragraph_char = 0x000A;
  KL_INT32 char_rotation = 0;
  KL_INT32 keep_line_end_style = 0;
  KL_INT32 horizontal_scale = 100;
  KL_INT32 char_spacing = 0;
  // Borrowed: must outlive the engine or be replaced first.
  IKL_TextEditEventSink* event_sink = nullptr;
};

class CKL_TextEditEngine;

// A run of text up to and including a paragraph mark. Its line lengths are
// known only while it is loaded (reference counted).
class CKL_TextEditParagraph : public CKL_Object {
 public:
  CKL_TextEditParagraph(CKL_TextEditEngine* engine, KL_INT32 first, KL_INT32 length)
      : engine_(engine), first_(first), length_(length) {}

  KL_INT32 GetLength() const { return length_; }
  KL_INT32 GetFirstChar() const { return first_; }
  // -1 until counted.
  KL_INT32 GetLineCount() const { return line_count_; }
  // False when the paragraph is not loaded or line is out of range.
  bool GetLineInfo(KL_INT32 line, KL_INT32& first, KL_INT32& count) const;
  CKL_TextEditEngine* GetEngine() const { return engine_; }

 private:
  friend class CKL_TextEditEngine;

  CKL_TextEditEngine* engine_;
  KL_INT32 first_;
  KL_INT32 length_;
  KL_INT32 line_count_ = -1;
  KL_INT32 load_count_ = 0;
  std::vector<KL_INT32> line_lengths_;
};

class CKL_TextEditEngine : public CKL_Object {
 public:
  ~CKL_TextEditEngine();
  CKL_TextEditEngine(const CKL_TextEditEngine&) = delete;
  CKL_TextEditEngine& operator=(const CKL_TextEditEngine&) = delete;

  void Release() { delete this; }

  // Parameters and structure.
  // False when the break engine cannot be made.
  bool SetParams(const KL_TextEditParams& params);
  const KL_TextEditParams& GetParams() const { return params_; }
  KL_INT32 CountPages() const;
  // Borrowed: valid until the page count shrinks or the engine goes.
  CKL_TextEditPage* GetPage(KL_INT32 index) const;
  void SetBufferChunkSize(KL_INT32 chunk_size);
  // Reads the whole text of a text stream (borrowed) from its text start.
  void SetTextFromStream(CKL_Stream* stream);
  KL_INT32 CountParagraphs() const { return static_cast<KL_INT32>(paragraphs_.size()); }
  // Borrowed: valid until the next change of the text.
  CKL_TextEditParagraph* GetParagraph(KL_INT32 index) const;
  void BeginLayout();
  // Percent of the paragraphs counted; 100 when done.
  KL_INT32 LayoutStep(IKL_PauseCheck* pause);
  void FinishLayout();
  // 1 when done, 0 when paused.
  KL_INT32 CompactBuffer(IKL_PauseCheck* pause);
  void Lock() { locked_ = true; }
  void Unlock() { locked_ = false; }
  bool IsLocked() const { return locked_; }
  void SetTextLimit(KL_INT32 limit) { text_limit_ = limit; }
  void SetMaskChar(char16_t mask) { mask_char_ = mask; }

  // Text.
  KL_INT32 SetText(const CKL_WideString& text);
  KL_INT32 GetTextLength() const;
  // count -1: up to the end. Line ends come back in the style first met.
  void GetText(CKL_WideString& text, KL_INT32 start = 0, KL_INT32 count = -1) const;
  void ClearText() { Remove(0, -1); }
  // Characters go in at the caret; position is not used. KL_TEXTEDIT_OK,
  // _PARTIAL, _FULL, _REFUSED or _LOCKED.
  KL_INT32 Insert(KL_INT32 position, const char16_t* chars, KL_INT32 count);
  // KL_TEXTEDIT_OK, _FULL (forward at the end), _BADRANGE (backspace at 0),
  // _REFUSED or _LOCKED.
  KL_INT32 Delete(KL_INT32 index, bool backspace);
  // count -1: up to the end. KL_TEXTEDIT_OK, _REFUSED or _LOCKED.
  KL_INT32 Remove(KL_INT32 start, KL_INT32 count);
  // No undo record; the caret stays. KL_TEXTEDIT_OK, _BADRANGE, _REFUSED or
  // _LOCKED.
  KL_INT32 Replace(KL_INT32 start, KL_INT32 count, const CKL_WideString& text);
  // Replays a record of this process's engines; false (nothing changed)
  // when locked, in no-undo style, or when the record is unreadable.
  bool Undo(const KL_BYTE* record, KL_INT32 size);
  bool Redo(const KL_BYTE* record, KL_INT32 size);

  // Caret and selection.
  KL_INT32 GetCaretBox(CKL_RectF& box) const {
    box = caret_box_;
    return caret_index_;
  }
  KL_INT32 GetCaretPos() const { return locked_ ? 0 : caret_index_; }
  KL_INT32 SetCaretPos(KL_INT32 index, bool before);
  KL_INT32 MoveCaret(KL_INT32 direction, bool extend);
  // Moves the caret to a point of the caret page (a click).
  KL_INT32 MoveCaretToPoint(const CKL_PointF& point);
  void AddSelection(KL_INT32 start, KL_INT32 count);
  KL_INT32 CountSelections() const { return static_cast<KL_INT32>(selections_.size()); }
  // The range's count, or 0 (start 0) for a bad index.
  KL_INT32 GetSelection(KL_INT32 index, KL_INT32& start) const;
  void ClearSelections();
  KL_INT32 GetCaretPage() const { return caret_page_; }

  // Search. Returns an owned context, or null; end it with EndFind.
  CKL_FindContext* BeginFind(const CKL_WideString& pattern, KL_INT32 start, KL_UINT32 flags);
  // Whole words: the start of the next match; substrings: the index of the
  // last character of the next match. -1 when there is none.
  KL_INT32 FindNext(CKL_FindContext* context);
  void EndFind(CKL_FindContext* context);

  // What pages need of their engine.
  CKL_TextEditBuffer* GetBuffer() const { return buffer_; }
  CKL_PlainTextBreak* GetBreakEngine() const { return break_.get(); }
  char16_t GetMaskChar() const { return mask_char_; }
  char16_t GetParagraphMark() const { return paragraph_mark_; }
  KL_INT32 GetTextLimit() const { return text_limit_; }
  KL_INT32 GetLinesPerPage() const { return lines_per_page_; }
  KL_INT32 GetTotalLines() const { return total_lines_; }
  // The paragraph holding a line of the text and the line's place in it.
  KL_INT32 ParagraphOfLine(KL_INT32 line, KL_INT32& line_in_paragraph) const;
  void LoadParagraph(CKL_TextEditParagraph* paragraph);
  void UnloadParagraph(CKL_TextEditParagraph* paragraph);
  // The engine's number within the process, kept in its undo records.
  KL_INT32 GetId() const { return id_; }

 private:
  friend CKL_TextEditEngine* KL_CreateTextEditEngine();
  friend class CKL_TextEditPage;
  struct BreakDeleter {
    void operator()(CKL_PlainTextBreak* engine) const;
  };
  struct Range {
    KL_INT32 start;
    KL_INT32 count;
  };

  CKL_TextEditEngine() = default;
  bool Init();

  // Paragraphs and lines (ckl_texteditengine.cpp).
  void RebuildParagraphs();
  KL_INT32 ParagraphOfChar(KL_INT32 index) const;
  // Feeds a paragraph to the break engine and counts its lines; with
  // lengths, also the length of each line.
  KL_INT32 CountLines(const CKL_TextEditParagraph& paragraph, std::vector<KL_INT32>* lengths,
                      bool masked);
  void RecountParagraph(CKL_TextEditParagraph& paragraph);
  void ResizePages();
  void ReleasePages();
  void EmptyText();
  void NotifyPageCount();
  bool IsVertical() const { return params_.layout_styles & KL_TEXTEDIT_LAYOUT_VERTICAL; }
  bool IsPassword() const { return params_.edit_styles & KL_TEXTEDIT_STYLE_PASSWORD; }

  // Caret (ckl_texteditengine_caret.cpp).
  void UpdateCaretPage(KL_INT32 index);
  void ComputeCaretBox(KL_INT32 index, bool before);
  void PlaceCaret(KL_INT32 index, bool before, bool by_point = false);
  bool MoveCaretLine(bool up);
  KL_INT32 LineStartOrEnd(KL_INT32 index, bool end);
  void RemoveSelection(KL_INT32 start, KL_INT32 count);
  void UsePage(KL_INT32 page);
  void DoneWithPage(KL_INT32 page);

  // Editing (ckl_texteditengine_edit.cpp).
  struct TextOutDeleter {
    void operator()(CKL_TextOut* text_out) const;
  };
  // Line ends become marks; first_style is the style of the first line end
  // met (0 none). carry_cr (may be null) carries a CR ending a block of a
  // stream into the next.
  CKL_WideString ConvertLineEnds(const char16_t* text, KL_INT32 length, bool* carry_cr,
                                 KL_INT32* first_style) const;
  void TakeLineEndStyle(KL_INT32 style);
  CKL_WideString RestoreLineEnds(const CKL_WideString& text) const;
  // The stored text less the selected ranges, with where new text would go.
  CKL_WideString StoredWithoutSelections(KL_INT32& caret) const;
  // The text as GetText would give it after an edit (stored characters in).
  CKL_WideString TextAfterInsert(const CKL_WideString& chars) const;
  CKL_WideString TextAfterReplace(KL_INT32 start, KL_INT32 count,
                                  const CKL_WideString& chars) const;
  bool Fits(const CKL_WideString& chars);
  bool Validate(const CKL_WideString& text);
  KL_INT32 SelectedLength() const;
  void DeleteSelection();
  // Counts every paragraph when no layout has run since the text was set.
  void EnsureCounted();
  // Loaded pages let go of their paragraphs around a change and are laid
  // out again after it.
  void SuspendPages();
  void ResumePages();
  void PagesChanged();
  // Buffer changes with the paragraph and selection upkeep.
  bool InsertStored(KL_INT32 position, const char16_t* chars, KL_INT32 count);
  void DeleteStored(KL_INT32 start, KL_INT32 count);
  void RecordInsert(KL_INT32 position, const CKL_WideString& chars);
  void RecordDelete(KL_INT32 position, KL_INT32 caret, const CKL_WideString& chars, bool reselect);
  void SetLastChange(KL_INT32 kind, const CKL_WideString& inserted, const CKL_WideString& deleted);
  void NotifyTextChanged();
  bool ReplayRecord(const KL_BYTE* record, KL_INT32 size, bool undo);
  bool ApplyRecord(bool insertion, bool undo, bool reselect, KL_INT32 position, KL_INT32 caret,
                   const CKL_WideString& text);

  KL_TextEditParams params_;
  KL_INT32 id_ = 0;
  CKL_TextEditBuffer* buffer_ = nullptr;
  std::unique_ptr<CKL_PlainTextBreak, BreakDeleter> break_;
  std::vector<std::unique_ptr<CKL_TextEditPage>> pages_;
  std::vector<std::unique_ptr<CKL_TextEditParagraph>> paragraphs_;
  std::vector<Range> selections_;
  KL_INT32 lines_per_page_ = 20;
  KL_INT32 total_lines_ = 0;
  KL_INT32 next_paragraph_ = 0;
  bool locked_ = false;
  KL_INT32 text_limit_ = 0;
  char16_t mask_char_ = u'*';
  KL_INT32 line_end_style_ = 0;
  bool take_line_end_style_ = true;
  char16_t paragraph_mark_ = 0x2029;
  KL_TextEditChange last_change_;
  bool layout_valid_ = false;
  std::unique_ptr<CKL_TextOut, TextOutDeleter> fit_measure_;

  KL_INT32 caret_index_ = 0;
  KL_INT32 caret_page_ = 0;
  CKL_RectF caret_box_;
  KL_FLOAT preferred_ = 0;
  KL_INT32 anchor_ = -1;
};

// Returns an owned engine with the defaults (empty text, 20 lines per page,
// no parameters yet), or null when memory fails; release with Release().
CKL_TextEditEngine* KL_CreateTextEditEngine();

#endif  // XFA_FOUNDATION_EDIT_CKL_TEXTEDITENGINE_H_
