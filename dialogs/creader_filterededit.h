#ifndef DIALOGS_CREADER_FILTEREDEDIT_H_
#define DIALOGS_CREADER_FILTEREDEDIT_H_

#include "dialogs/creader_numberedit.h"

// An edit that refuses a set of characters: only the last character of a
// candidate text is tested, and a paste replaces the whole text with the
// clipboard text without the refused characters.
class CReader_FilteredEdit : public CReader_NumberEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  bool IsValidText(const CKL_WideString& text) override;
  void Paste() override;

  // Set by the owner.
  CKL_WideString excluded;
};

#endif  // DIALOGS_CREADER_FILTEREDEDIT_H_
