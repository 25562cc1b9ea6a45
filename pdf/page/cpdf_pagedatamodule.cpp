#include "pdf/page/cpdf_pagedatamodule.h"

#include "pdf/page/cpdf_cmapcache.h"
#include "pdf/page/fonttables/pdf_builtincmap.h"

#include "pdf/page/cpdf_docpagedata.h"

CPDF_PageDataModule::CPDF_PageDataModule() = default;

CPDF_PageDataModule::~CPDF_PageDataModule() = default;

CPDF_DocPageData* CPDF_PageDataModule::CreateDocData(CPDF_Document* document) {
  return new CPDF_DocPageData(document);
}

void CPDF_PageDataModule::DestroyDocData(CPDF_DocPageData* data) { delete data; }

CPDF_ColorSpace* CPDF_PageDataModule::GetStockColorSpace(KL_INT32 family) {
  switch (family) {
    case PDFCS_DEVICEGRAY:
      return &stock_gray_;
    case PDFCS_DEVICERGB:
      return &stock_rgb_;
    case PDFCS_DEVICECMYK:
      return &stock_cmyk_;
    case PDFCS_PATTERN:
      return &stock_pattern_;
    default:
      return nullptr;
  }
}

void CPDF_PageDataModule::ReloadCJKData() { font_globals_.GetCMapCache()->ReloadAll(true); }

void CPDF_PageDataModule::RegisterBuiltinCJKData() {
  font_globals_.RegisterBuiltinData(PDF_CHARSET_GB1);
}
