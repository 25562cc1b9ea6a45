// Dialog 157 "Go to Page": a page chosen by number, or by its label when
// logical page numbers are on and the document has labels.
#ifndef DIALOGS_CPDF_DLGGOTOPAGE_H_
#define DIALOGS_CPDF_DLGGOTOPAGE_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CPDF_Document;

class CPDF_DlgGotoPage : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 157;
  static constexpr int kPageEdit = 1007;
  static constexpr int kCountText = 1008;
  static constexpr UINT kPageNotFound = 2029;

  // `document` is the active view's document (borrowed; null when there is
  // no active view: both texts then stay empty).
  CPDF_DlgGotoPage(int32_t current_page, int32_t page_count, CPDF_Document* document,
                   FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // A page outside 1 ... count (or an unknown label, or nothing typed)
  // shows message 2029 with the text and keeps the dialog open.
  void OnOK() override;

  // The chosen page, 1-based.
  int32_t GetPageNumber() const { return page_number_; }

 private:
  // Labels are used when the preference asks for them and the document has
  // any.
  bool UsesLabels() const;
  // The 1-based page whose label is `text`, 0 when none is.
  int32_t FindLabel(const CKL_WideString& text) const;

  int32_t current_page_;
  int32_t page_count_;
  CPDF_Document* document_;
  int32_t page_number_ = 0;
  CKL_WideString count_text_;
  CKL_WideString page_text_;
};

#endif  // DIALOGS_CPDF_DLGGOTOPAGE_H_
