// Dialog 150, the read-only "Description" page of the document properties:
// file path, the document information, dates, PDF version, page count and
// the size of the current page.
#ifndef DIALOGS_CPDF_DLGDOCDESCRIPTION_H_
#define DIALOGS_CPDF_DLGDOCDESCRIPTION_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_PDFDoc;
struct SYSTEMTIME;

class CPDF_DlgDocDescription : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 150;
  static constexpr int kPathEdit = 1211;
  static constexpr int kTitleEdit = 1021;
  static constexpr int kSubjectEdit = 1024;
  static constexpr int kAuthorEdit = 1026;
  static constexpr int kCreatorEdit = 1030;
  static constexpr int kProducerEdit = 1200;
  static constexpr int kKeywordsEdit = 1015;
  static constexpr int kCreatedText = 1032;
  static constexpr int kModifiedText = 1201;
  static constexpr int kVersionText = 1205;
  static constexpr int kPageSizeText = 1207;
  static constexpr int kPageCountText = 1203;
  static constexpr int kMoreButton = 1208;

  // Borrowed: `document` (may be null) outlives the page.
  CPDF_DlgDocDescription(const CKL_WideString& path, CReader_PDFDoc* document, int32_t current_page,
                         FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The shown form of a PDF date: read leniently over the current time,
  // in local time, "YYYY-MM-DD hh:mm:ss " with the trailing blank.
  static CKL_WideString FormatDate(const CKL_WideString& pdf_date);
  // The version text of a file's first bytes: "NONE" for "PK", a leading
  // "%" dropped. False when the file cannot be opened.
  static bool ReadVersion(const CKL_WideString& path, CKL_WideString& version);
  // "[w * h unit]" of a page size in points in the unit (0 points, 1 inch,
  // 2 cm, 3 pc).
  static CKL_WideString FormatPageSize(float width, float height, int32_t unit);

 private:
  // The document has no file of its own on disk (new, embedded or opened
  // from memory).
  bool HasNoFileOnDisk() const;

  CKL_WideString path_;
  CReader_PDFDoc* document_;
  int32_t current_page_;
};

#endif  // DIALOGS_CPDF_DLGDOCDESCRIPTION_H_
