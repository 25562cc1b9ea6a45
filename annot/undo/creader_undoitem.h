// One undoable step of a document and a group of steps undone as one.
// An item handed to the undo manager belongs to it, which ends it with
// Release.
#ifndef ANNOT_UNDO_CREADER_UNDOITEM_H_
#define ANNOT_UNDO_CREADER_UNDOITEM_H_

#include <vector>

#include "base/ckl_widestring.h"

class CReader_Page;

class CReader_UndoItem {
 public:
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  // A short description shown after "Undo" and "Redo" in the Edit menu.
  virtual CKL_WideString GetCaption() = 0;
  virtual void Release() = 0;

 protected:
  virtual ~CReader_UndoItem() = default;
};

// A value as a change found it and as it left it: undo puts back the old
// one, redo the new one. An item keeps one of these per value it restores.
template <typename T>
struct CReader_UndoValues {
  T old_value{};
  T new_value{};

  void Set(const T& old_in, const T& new_in) {
    old_value = old_in;
    new_value = new_in;
  }
  const T& For(bool undo) const { return undo ? old_value : new_value; }
};

// The base of the items whose creator sets the caption after construction
// and that end with their own deletion: such an item writes only Undo,
// Redo and its own records.
class CReader_CaptionedUndoItem : public CReader_UndoItem {
 public:
  CKL_WideString GetCaption() override { return caption; }
  void Release() override { delete this; }

  CKL_WideString caption;

 protected:
  ~CReader_CaptionedUndoItem() override = default;
};

// Members are undone last to first and redone first to last, so a step made
// of several changes reverts in the opposite order it was made.
class CReader_UndoGroup : public CReader_UndoItem {
 public:
  explicit CReader_UndoGroup(const CKL_WideString& caption) : caption_(caption) {}

  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

  // Takes the item; the first captioned member names an uncaptioned group.
  void Add(CReader_UndoItem* item);
  // Forgets the members without releasing them.
  void Detach() { members_.clear(); }
  int32_t GetCount() const { return static_cast<int32_t>(members_.size()); }
  CReader_UndoItem* GetMember(int32_t index) const { return members_[index]; }

 protected:
  ~CReader_UndoGroup() override;

 private:
  CKL_WideString caption_;
  std::vector<CReader_UndoItem*> members_;
};

// Told before and after every undo and redo of a document.
class IReader_Document;
class CReader_UndoListener {
 public:
  virtual ~CReader_UndoListener() = default;
  virtual void OnBeforeUndo(IReader_Document* /*document*/) {}
  virtual void OnBeforeRedo(IReader_Document* /*document*/) {}
  virtual void OnAfterUndo(IReader_Document* /*document*/) {}
  virtual void OnAfterRedo(IReader_Document* /*document*/) {}
};

// A step that changes annotations on page marks the page's document changed
// (nothing for a null page or one without document).
void Reader_MarkPageChanged(CReader_Page* page);

#endif  // ANNOT_UNDO_CREADER_UNDOITEM_H_
