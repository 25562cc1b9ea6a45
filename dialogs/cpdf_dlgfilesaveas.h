// CPDF_DlgFileSaveAs: the document's "Save As" file dialog with the child
// template 147 below it: what to save as text (the whole document, the
// current page or a page range), whether a PDF keeps the changes, and the
// settings of a file type a handler adds. The same object writes the text
// export of the chosen pages as a UTF-8 file.
#ifndef DIALOGS_CPDF_DLGFILESAVEAS_H_
#define DIALOGS_CPDF_DLGFILESAVEAS_H_

#include <cstdint>
#include <functional>

#include "app/chrome/controls/creader_flatbutton.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_common_dialogs.h"

class CPDF_Document;

// The text layout of one page's export: the line width in characters and
// three switches.
struct CPDF_TextSaveOptions {
  int32_t line_width = 78;
  int32_t keep_columns = 1;
  int32_t rotate = 1;
  int32_t auto_width = 1;
};

// The caller's per-page options: count entries, each may be null (the
// defaults apply). Borrowed: the caller keeps them alive while the dialog
// lives.
struct CPDF_TextSaveOptionsTable {
  int32_t count = 0;
  const CPDF_TextSaveOptions* const* pages = nullptr;
};

class CPDF_DlgFileSaveAs : public FwFileDialog {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr UINT kTemplateId = 147;
  static constexpr int kWholeRadio = 1002;
  static constexpr int kCurrentRadio = 1003;
  static constexpr int kRangeRadio = 1004;
  static constexpr int kFromCombo = 1005;
  static constexpr int kToCombo = 1006;
  static constexpr int kPictureButton = 1223;
  static constexpr int kWhatLabel = 1190;
  static constexpr int kWhatCombo = 1126;
  static constexpr int kSettingButton = 1421;
  // "Please input the value between %d and %d. "
  static constexpr UINT kRangeString = 61463;
  // "The document has insufficient permission for this operation"
  static constexpr UINT kPermissionString = 62089;
  static constexpr UINT kWithoutChangesString = 2043;
  static constexpr UINT kWithChangesString = 2044;
  // Filter indexes: PDF, text; handler types follow.
  static constexpr DWORD kPDFFilter = 1;
  static constexpr DWORD kTextFilter = 2;

  // A save dialog with the template; the document (borrowed: outlives the
  // dialog) gives the pages and permissions of the text export. defaults
  // and table may be null (the built-in options apply).
  CPDF_DlgFileSaveAs(const CPDF_TextSaveOptions* defaults, const CPDF_TextSaveOptionsTable* table,
                     int32_t save_flag, CPDF_Document* document, int32_t page_count,
                     int32_t current_page, LPCWSTR default_ext, LPCWSTR file_name, DWORD flags,
                     LPCWSTR filter, FwWnd* owner);

  // The text export of the chosen pages to the chosen file: the byte order
  // mark, then the text in UTF-8 with every line break CR LF. A document
  // without the extraction permission shows 62089 and writes nothing; a
  // file that cannot be made is skipped silently. True when written.
  bool SaveAsText();
  // The text of the pages the dialog chose (downwards when the first page
  // is after the last).
  CKL_WideString GetRangeText();
  // One page's separator and lines, each ending in "\r\n"; empty for a
  // page the document does not have.
  CKL_WideString GetPageText(int32_t index);
  static CKL_WideString PageSeparator(int32_t index);

  // The range of a page-range export, 0-based (set by the name check).
  void SetPageRange(int32_t first, int32_t last) {
    first_page_ = first;
    last_page_ = last;
  }
  int32_t GetFirstPage() const { return first_page_; }
  int32_t GetLastPage() const { return last_page_; }
  // The settings of handler file types: whether the type of a filter index
  // has settings, and showing them with the dialog as owner. Unset: none.
  void SetHandlerSettings(std::function<bool(DWORD)> has_settings,
                          std::function<void(DWORD, HWND)> show_settings);

 protected:
  // Binds the picture area's button to the flat button.
  void DoDataExchange(FwDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnTypeChange() override;
  BOOL OnFileNameOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableForOutput(bool text);
  // The name box's file name with the extension (with its dot) instead of
  // its own.
  void ReplaceExtension(const CKL_WideString& extension);
  // The pattern's extension of the filter pair at index (1-based), with
  // its dot; empty when the pattern has none.
  CKL_WideString FilterExtension(DWORD index) const;
  void CheckRangeBox(int id);
  void Message(const CKL_WideString& text);

  CPDF_TextSaveOptions defaults_;
  const CPDF_TextSaveOptions* caller_defaults_ = nullptr;
  const CPDF_TextSaveOptionsTable* table_ = nullptr;
  CPDF_Document* document_ = nullptr;
  int32_t page_count_ = 0;
  int32_t current_page_ = 0;
  int32_t first_page_ = 0;
  int32_t last_page_ = 0;
  std::function<bool(DWORD)> has_settings_;
  std::function<void(DWORD, HWND)> show_settings_;
  // The picture area: a flat face in the dialog's colour.
  CReader_FlatButton picture_;
};

#endif  // DIALOGS_CPDF_DLGFILESAVEAS_H_
