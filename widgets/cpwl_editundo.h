// The edit engine's undo records: the ten item classes, the group that
// bundles the items of one multi-word operation, and the undo list.
#ifndef WIDGETS_CPWL_EDITUNDO_H_
#define WIDGETS_CPWL_EDITUNDO_H_

#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "widgets/cpwl_editengine.h"

class CPWL_EditEngineImp;

// Releases an item through its own Release.
struct CPWL_EditUndoItemReleaser {
  void operator()(CPWL_EditUndoItem* item) const {
    if (item) item->Release();
  }
};
using CPWL_EditUndoItemPtr = std::unique_ptr<CPWL_EditUndoItem, CPWL_EditUndoItemReleaser>;

class CPWL_EditUndoInsertChar : public CPWL_EditUndoItem {
 public:
  CPWL_EditUndoInsertChar(CPWL_EditEngineImp* engine, const CPWL_TextPosition& before,
                          const CPWL_TextPosition& after, KL_WORD character, KL_INT32 charset,
                          const CPWL_WordStyle* word_style);
  void Undo() override;
  void Redo() override;

 private:
  CPWL_EditEngineImp* engine_;
  CPWL_TextPosition before_;
  CPWL_TextPosition after_;
  KL_WORD character_;
  KL_INT32 charset_;
  CPWL_WordStyle word_style_;
  bool has_word_style_;
};

class CPWL_EditUndoInsertBreak : public CPWL_EditUndoItem {
 public:
  CPWL_EditUndoInsertBreak(CPWL_EditEngineImp* engine, const CPWL_TextPosition& before,
                           const CPWL_TextPosition& after, const CPWL_SectionStyle* section_style,
                           const CPWL_WordStyle* word_style);
  void Undo() override;
  void Redo() override;

 private:
  CPWL_EditEngineImp* engine_;
  CPWL_TextPosition before_;
  CPWL_TextPosition after_;
  CPWL_SectionStyle section_style_;
  CPWL_WordStyle word_style_;
  bool has_section_style_;
  bool has_word_style_;
};

// One character removed by Backspace or Delete. Undoing either puts back at
// the later caret the break (when the removal joined two sections) or the
// character that went; only the redo differs.
class CPWL_EditUndoCharRemoval : public CPWL_EditUndoItem {
 public:
  void Undo() override;

 protected:
  CPWL_EditUndoCharRemoval(CPWL_EditEngineImp* engine, const CPWL_TextPosition& before,
                           const CPWL_TextPosition& after, KL_WORD character, KL_INT32 charset,
                           const CPWL_SectionStyle& section_style, const CPWL_WordStyle& word_style,
                           bool joined_sections);

  CPWL_EditEngineImp* engine_;
  CPWL_TextPosition before_;
  CPWL_TextPosition after_;

 private:
  KL_WORD character_;
  KL_INT32 charset_;
  CPWL_SectionStyle section_style_;
  CPWL_WordStyle word_style_;
  bool joined_sections_;
};

class CPWL_EditUndoBackspace : public CPWL_EditUndoCharRemoval {
 public:
  CPWL_EditUndoBackspace(CPWL_EditEngineImp* engine, const CPWL_TextPosition& before,
                         const CPWL_TextPosition& after, KL_WORD character, KL_INT32 charset,
                         const CPWL_SectionStyle& section_style, const CPWL_WordStyle& word_style);
  void Redo() override;
};

class CPWL_EditUndoDelete : public CPWL_EditUndoCharRemoval {
 public:
  CPWL_EditUndoDelete(CPWL_EditEngineImp* engine, const CPWL_TextPosition& before,
                      const CPWL_TextPosition& after, KL_WORD character, KL_INT32 charset,
                      const CPWL_SectionStyle& section_style, const CPWL_WordStyle& word_style,
                      bool section_end);
  void Redo() override;
};

class CPWL_EditUndoClearText : public CPWL_EditUndoItem {
 public:
  CPWL_EditUndoClearText(CPWL_EditEngineImp* engine, const CPWL_TextRange& range,
                         const CKL_WideString& text);
  void Undo() override;
  void Redo() override;

 private:
  CPWL_EditEngineImp* engine_;
  CPWL_TextRange range_;
  CKL_WideString text_;
};

class CPWL_EditUndoClearChar : public CPWL_EditUndoItem {
 public:
  CPWL_EditUndoClearChar(CPWL_EditEngineImp* engine, const CPWL_TextPosition& before,
                         const CPWL_TextPosition& after, const CPWL_TextRange& range,
                         KL_WORD character, KL_INT32 charset,
                         const CPWL_SectionStyle& section_style, const CPWL_WordStyle& word_style);
  void Undo() override;
  void Redo() override;

 private:
  CPWL_EditEngineImp* engine_;
  CPWL_TextPosition before_;
  CPWL_TextPosition after_;
  CPWL_TextRange range_;
  KL_WORD character_;
  KL_INT32 charset_;
  CPWL_SectionStyle section_style_;
  CPWL_WordStyle word_style_;
};

class CPWL_EditUndoInsertText : public CPWL_EditUndoItem {
 public:
  CPWL_EditUndoInsertText(CPWL_EditEngineImp* engine, const CPWL_TextPosition& before,
                          const CPWL_TextPosition& after, const CKL_WideString& text,
                          KL_INT32 charset, const CPWL_SectionStyle* section_style,
                          const CPWL_WordStyle* word_style);
  void Undo() override;
  void Redo() override;

 private:
  CPWL_EditEngineImp* engine_;
  CPWL_TextPosition before_;
  CPWL_TextPosition after_;
  CKL_WideString text_;
  KL_INT32 charset_;
  CPWL_SectionStyle section_style_;
  CPWL_WordStyle word_style_;
  bool has_section_style_;
  bool has_word_style_;
};

class CPWL_EditUndoSetSectionStyle : public CPWL_EditUndoItem {
 public:
  CPWL_EditUndoSetSectionStyle(CPWL_EditEngineImp* engine, const CPWL_TextPosition& position,
                               const CPWL_TextRange& range, KL_INT32 kind,
                               const CPWL_SectionStyle& old_section, const CPWL_WordStyle& old_word,
                               const CPWL_SectionStyle& new_section,
                               const CPWL_WordStyle& new_word);
  void Undo() override;
  void Redo() override;

 private:
  CPWL_EditEngineImp* engine_;
  CPWL_TextPosition position_;
  CPWL_TextRange range_;
  KL_INT32 kind_;
  CPWL_SectionStyle old_section_;
  CPWL_WordStyle old_word_;
  CPWL_SectionStyle new_section_;
  CPWL_WordStyle new_word_;
};

class CPWL_EditUndoSetWordStyle : public CPWL_EditUndoItem {
 public:
  CPWL_EditUndoSetWordStyle(CPWL_EditEngineImp* engine, const CPWL_TextPosition& position,
                            const CPWL_TextRange& range, KL_INT32 kind,
                            const CPWL_WordStyle& old_word, const CPWL_WordStyle& new_word);
  void Undo() override;
  void Redo() override;

 private:
  CPWL_EditEngineImp* engine_;
  CPWL_TextPosition position_;
  CPWL_TextRange range_;
  KL_INT32 kind_;
  CPWL_WordStyle old_word_;
  CPWL_WordStyle new_word_;
};

class CPWL_EditUndoGroup : public CPWL_EditUndoItem {
 public:
  explicit CPWL_EditUndoGroup(const CKL_WideString& title) : title_(title) {}
  void Undo() override;
  void Redo() override;
  CKL_WideString GetTitle() override { return title_; }

  // Takes ownership of the item.
  void AddItem(CPWL_EditUndoItem* item);
  // Marks the first and the last item.
  void Close();
  KL_INT32 CountItems() const { return static_cast<KL_INT32>(items_.size()); }

 private:
  CKL_WideString title_;
  std::vector<CPWL_EditUndoItemPtr> items_;
};

class CPWL_EditUndoList {
 public:
  explicit CPWL_EditUndoList(KL_INT32 capacity = 10000) : capacity_(capacity) {}
  CPWL_EditUndoList(const CPWL_EditUndoList&) = delete;
  CPWL_EditUndoList& operator=(const CPWL_EditUndoList&) = delete;

  // Takes ownership; drops the undone items and, at capacity, the oldest.
  void Add(CPWL_EditUndoItem* item);
  void Undo();
  void Redo();
  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ < CountItems(); }
  bool IsModified() const { return complete_history_ ? modified_ : true; }
  bool IsWorking() const { return working_; }
  void Reset();
  KL_INT32 CountItems() const { return static_cast<KL_INT32>(items_.size()); }
  KL_INT32 GetCurrent() const { return current_; }

 private:
  std::vector<CPWL_EditUndoItemPtr> items_;
  KL_INT32 current_ = 0;
  KL_INT32 capacity_;
  bool modified_ = false;
  bool complete_history_ = true;
  bool working_ = false;
};

#endif  // WIDGETS_CPWL_EDITUNDO_H_
