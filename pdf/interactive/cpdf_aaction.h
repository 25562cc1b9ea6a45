// CPDF_AAction: a handle over an additional-actions dictionary ("AA" of an
// annotation, field, page or the catalog), addressing its actions by
// trigger number. The key "C" stands for both page close (11) and field
// recalculation (15); iteration maps it to 11.
#ifndef PDF_INTERACTIVE_CPDF_AACTION_H_
#define PDF_INTERACTIVE_CPDF_AACTION_H_

#include "base/kl_position.h"
#include "pdf/document/fwd.h"
#include "pdf/interactive/cpdf_action.h"

class CPDF_AAction {
 public:
  // Trigger numbers (kTriggerKeys order).
  enum Trigger {
    kCursorEnter = 0,
    kCursorExit,
    kButtonDown,
    kButtonUp,
    kGetFocus,
    kLoseFocus,
    kPageOpen,
    kPageClose,
    kPageVisible,
    kPageInvisible,
    kOpenPage,
    kClosePage,
    kKeyStroke,
    kFormat,
    kValidate,
    kCalculate,
    kCloseDocument,
    kSaveDocument,
    kDocumentSaved,
    kPrintDocument,
    kDocumentPrinted,
  };
  static constexpr int kTriggerCount = 21;
  static const char* const kTriggerKeys[kTriggerCount];

  CPDF_AAction() : dict_(nullptr) {}
  explicit CPDF_AAction(CPDF_Dictionary* dict) : dict_(dict) {}

  // Borrowed: the AA dictionary, may be null (see SetAction).
  CPDF_Dictionary* GetDict() const { return dict_; }

  // A trigger outside 0..20 is in no dictionary: false, a null handle, and
  // the writers do nothing.
  bool ActionExist(int trigger) const;
  CPDF_Action GetAction(int trigger) const;
  // Stores the action under the trigger's key: with a document a direct
  // action becomes indirect and is stored as a reference; without one the
  // dictionary itself is stored (taken over). A handle without dictionary
  // makes a new one first (indirect with a document); attaching it to its
  // owner is the caller's work.
  void SetAction(CPDF_Document* document, int trigger, CPDF_Dictionary* action);
  void RemoveAction(int trigger);

  // Iteration: null without dictionary or entries. GetNextAction takes the
  // entry at the position and advances it; a value that is no dictionary
  // gives a null handle with trigger unchanged; an unknown key gives
  // trigger 21.
  KL_POSITION GetStartPos() const;
  CPDF_Action GetNextAction(KL_POSITION& position, int& trigger) const;

 private:
  CPDF_Dictionary* dict_;
};

#endif  // PDF_INTERACTIVE_CPDF_AACTION_H_
