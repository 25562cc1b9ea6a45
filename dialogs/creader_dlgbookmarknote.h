// Dialog 1204: the text of a reading bookmark, edited in a multi-line field.
// OK keeps the edited text; Cancel leaves the caller's text as it was.
#ifndef DIALOGS_CREADER_DLGBOOKMARKNOTE_H_
#define DIALOGS_CREADER_DLGBOOKMARKNOTE_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_DlgBookmarkNote : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 1204;
  static constexpr int kNoteEdit = 1205;

  explicit CReader_DlgBookmarkNote(FwWnd* parent = nullptr) : FwDialog(kTemplateId, parent) {}

  void SetText(const CKL_WideString& text) { text_ = text; }
  const CKL_WideString& GetText() const { return text_; }

  // Shows the dialog modally over text; 1 and the edited text in text on
  // OK, 0 (text unchanged) otherwise.
  int32_t Edit(CKL_WideString& text);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CKL_WideString text_;
};

#endif  // DIALOGS_CREADER_DLGBOOKMARKNOTE_H_
