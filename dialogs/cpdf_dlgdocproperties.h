// Dialog 875 "Document Properties": the description page, the fonts page
// and the pages the registered document-property extensions add, in one
// tab sheet.
#ifndef DIALOGS_CPDF_DLGDOCPROPERTIES_H_
#define DIALOGS_CPDF_DLGDOCPROPERTIES_H_

#include <cstdint>
#include <memory>

#include "base/ckl_widestring.h"
#include "dialogs/ctabsheet.h"
#include "platform/framework/fw_dialog.h"

class CPDF_DlgDocDescription;
class CPDF_DlgDocFonts;
class CReader_PDFDoc;

class CPDF_DlgDocProperties : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 875;
  static constexpr int kTabControl = 1369;
  static constexpr int kMinTabWidth = 80;
  static constexpr uint32_t kPageOrder = 100;
  static constexpr UINT kFontsName = 61960;
  static constexpr UINT kDescriptionName = 61959;

  // Borrowed: `document` (may be null) outlives the dialog; `path` is its
  // file and `current_page` the view's page.
  CPDF_DlgDocProperties(CReader_PDFDoc* document, const CKL_WideString& path, int32_t current_page,
                        FwWnd* parent = nullptr);
  ~CPDF_DlgDocProperties() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;

  // Borrowed: valid while the dialog is open.
  CTabSheet& GetTabSheet() { return sheet_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CReader_PDFDoc* document_;
  CKL_WideString path_;
  int32_t current_page_;
  CTabSheet sheet_;
  std::unique_ptr<CPDF_DlgDocFonts> fonts_;
  std::unique_ptr<CPDF_DlgDocDescription> description_;
};

#endif  // DIALOGS_CPDF_DLGDOCPROPERTIES_H_
