// The undo items of every change the "Actions" page makes: an action
// added, deleted or moved in its chain, or one edited in place. Each puts
// the chain or the values back through the same chain operations and
// writers that made the change, then marks the document changed and
// refreshes a shown property box.
#ifndef ANNOT_ACTIONS_CREADER_ACTIONUNDO_H_
#define ANNOT_ACTIONS_CREADER_ACTIONUNDO_H_

#include <cstdint>

#include "annot/actions/reader_actionchain.h"
#include "annot/actions/reader_actionwriters.h"
#include "annot/undo/creader_undoitem.h"

class CPDF_Array;
class CPDF_Dictionary;
class CReader_PropertyBox;
class IReader_Document;

// What the undo items share. All pointers are borrowed: the document
// outlives its undo history, and the dictionaries are the document's
// indirect objects.
struct CReader_ActionUndoTarget {
  IReader_Document* document = nullptr;
  CReader_PropertyBox* box = nullptr;
  // The page, bookmark or annotation dictionary whose actions changed.
  CPDF_Dictionary* target = nullptr;
  // Index in the 21-key additional-action table; 3 ("U") also stands for
  // the target's A entry.
  int32_t key_index = 3;
  CPDF_Dictionary* action = nullptr;
  CReader_ActionTexts texts;
};

class CReader_ActionUndoItem : public CReader_UndoItem {
 public:
  explicit CReader_ActionUndoItem(CReader_ActionUndoTarget target) : t_(std::move(target)) {}
  void Undo() override;
  void Redo() override;
  void Release() override { delete this; }

  // The step itself; 0 when it could do nothing (then the document is
  // left unmarked).
  virtual int32_t Apply(bool redo) = 0;

 protected:
  CKL_ByteString Key() const;
  CPDF_Document* PDFDoc() const;
  CKL_WideString Text(uint32_t id) const { return t_.texts ? t_.texts(id) : CKL_WideString(); }

  CReader_ActionUndoTarget t_;

 private:
  void Finish(int32_t applied);
};

class CReader_AddActionUndo : public CReader_ActionUndoItem {
 public:
  // after: the action it was appended after (null when it became the
  // head); in_array: it joined after's Next array.
  CReader_AddActionUndo(CReader_ActionUndoTarget target, CPDF_Dictionary* after, bool in_array);
  ~CReader_AddActionUndo() override { Reader_FreeChainSlot(&slot_); }
  CKL_WideString GetCaption() override { return Text(kReaderTextAddAction); }
  int32_t Apply(bool redo) override;

 private:
  CPDF_Dictionary* after_;
  bool in_array_;
  CReader_ChainSlot slot_;
};

class CReader_DeleteActionUndo : public CReader_ActionUndoItem {
 public:
  // whole_trigger: the trigger's entry went with its whole chain; use_a:
  // the entry was A (else the AA entry of the key); slot: where the
  // action was unlinked from (taken over).
  CReader_DeleteActionUndo(CReader_ActionUndoTarget target, CPDF_Dictionary* predecessor,
                           int32_t whole_trigger, bool use_a, const CReader_ChainSlot& slot);
  ~CReader_DeleteActionUndo() override { Reader_FreeChainSlot(&slot_); }
  CKL_WideString GetCaption() override { return Text(kReaderTextDeleteAction); }
  int32_t Apply(bool redo) override;

 private:
  CPDF_Dictionary* predecessor_;
  int32_t whole_trigger_;
  bool use_a_;
  CReader_ChainSlot slot_;
};

class CReader_MoveActionUndo : public CReader_ActionUndoItem {
 public:
  CReader_MoveActionUndo(CReader_ActionUndoTarget target, CPDF_Dictionary* predecessor,
                         CPDF_Dictionary* first, CPDF_Dictionary* second, int32_t up);
  CKL_WideString GetCaption() override {
    return Text(up_ ? kReaderTextMoveUpAction : kReaderTextMoveDownAction);
  }
  int32_t Apply(bool redo) override;

 private:
  CPDF_Dictionary* predecessor_;
  CPDF_Dictionary* first_;
  CPDF_Dictionary* second_;
  int32_t up_;
};

// A go-to destination as the edit item keeps it.
struct CReader_DestRecord {
  // Empty for a destination in the same document.
  CKL_WideString path;
  int32_t page = 0;
  CKL_ByteString fit;
  float numbers[4] = {};
};

// The record of an action's file path and D array (elements past the sixth
// are not kept).
CReader_DestRecord Reader_DestRecordOf(CPDF_Document* document, CPDF_Dictionary* action);
// The destination array a record writes back: the page index, the fit
// name and, for "FitR", its four numbers, else the first three. Owned by
// the caller.
CPDF_Array* Reader_DestArrayOf(const CReader_DestRecord& record);

class CReader_EditGoToUndo : public CReader_ActionUndoItem {
 public:
  CReader_EditGoToUndo(CReader_ActionUndoTarget target, CReader_DestRecord old_dest,
                       CReader_DestRecord new_dest);
  CKL_WideString GetCaption() override { return Text(kReaderTextEditAction); }
  int32_t Apply(bool redo) override;

 private:
  CReader_DestRecord old_;
  CReader_DestRecord new_;
};

// The edit items of the types written from dialog values: each rewrites
// the recorded action with the old or the new values.
class CReader_EditValuesUndo : public CReader_ActionUndoItem {
 public:
  CReader_EditValuesUndo(CReader_ActionUndoTarget target, int32_t type,
                         CReader_ActionValues old_values, CReader_ActionValues new_values,
                         CKL_WideString ftp_password);
  CKL_WideString GetCaption() override { return Text(kReaderTextEditAction); }
  int32_t Apply(bool redo) override;
  int32_t GetType() const { return type_; }

 private:
  int32_t type_;
  CReader_ActionValues old_;
  CReader_ActionValues new_;
  CKL_WideString ftp_password_;
};

// The edit item of one action type, named below by type: the type index
// is its only difference from the others. A new editable type is one more
// alias here and its index in the list Reader_NewEditUndo makes from.
template <int32_t kType>
class CReader_EditTypeUndo : public CReader_EditValuesUndo {
 public:
  CReader_EditTypeUndo(CReader_ActionUndoTarget target, CReader_ActionValues old_values,
                       CReader_ActionValues new_values,
                       CKL_WideString ftp_password = CKL_WideString())
      : CReader_EditValuesUndo(std::move(target), kType, std::move(old_values),
                               std::move(new_values), std::move(ftp_password)) {}
};

// Launch: the file path.
using CReader_EditLaunchUndo = CReader_EditTypeUndo<2>;
// URI: the address.
using CReader_EditURIUndo = CReader_EditTypeUndo<3>;
// Hide: the show flag and the field; a field that is gone makes the step do nothing.
using CReader_EditHideUndo = CReader_EditTypeUndo<4>;
// Named: the name.
using CReader_EditNamedUndo = CReader_EditTypeUndo<5>;
// SubmitForm: address, credentials, format and fields (fields that are gone are skipped).
using CReader_EditSubmitUndo = CReader_EditTypeUndo<6>;
// ResetForm: the all-fields flag and the fields.
using CReader_EditResetUndo = CReader_EditTypeUndo<7>;
// ImportData: the file path.
using CReader_EditImportUndo = CReader_EditTypeUndo<8>;
// JavaScript: the script.
using CReader_EditJavaScriptUndo = CReader_EditTypeUndo<9>;

// The edit item of a type index (2-9); owned by the caller.
CReader_EditValuesUndo* Reader_NewEditUndo(int32_t type, CReader_ActionUndoTarget target,
                                           CReader_ActionValues old_values,
                                           CReader_ActionValues new_values,
                                           const CKL_WideString& ftp_password);

#endif  // ANNOT_ACTIONS_CREADER_ACTIONUNDO_H_
