// The full page-data module the application installs in the module
// registry (CPDF_ModuleRegistry::InitPageModule): it makes each document's
// page-data caches and holds the font globals and the four stock colour
// spaces for the life of the module.
#ifndef PDF_PAGE_CPDF_PAGEDATAMODULE_H_
#define PDF_PAGE_CPDF_PAGEDATAMODULE_H_

#include "pdf/document/cpdf_pagemodule.h"
#include "pdf/page/cpdf_devicecs.h"
#include "pdf/page/cpdf_fontglobals.h"
#include "pdf/page/cpdf_patterncs.h"

class CPDF_PageDataModule final : public CPDF_PageModule {
 public:
  CPDF_PageDataModule();
  ~CPDF_PageDataModule() override;

  // Returns owned page data; release with DestroyDocData. Null when memory
  // runs out.
  CPDF_DocPageData* CreateDocData(CPDF_Document* document) override;
  void DestroyDocData(CPDF_DocPageData* data) override;
  CPDF_FontGlobals* GetFontGlobals() override { return &font_globals_; }
  // The CMap cache reloads what it holds (ReloadAll(true)).
  void ReloadCJKData() override;
  // Registers the built-in GB1 data in the font globals.
  void RegisterBuiltinCJKData() override;
  CPDF_ColorSpace* GetStockColorSpace(KL_INT32 family) override;

 private:
  CPDF_FontGlobals font_globals_;
  CPDF_DeviceCS stock_gray_{PDFCS_DEVICEGRAY};
  CPDF_DeviceCS stock_rgb_{PDFCS_DEVICERGB};
  CPDF_DeviceCS stock_cmyk_{PDFCS_DEVICECMYK};
  CPDF_PatternCS stock_pattern_;
};

#endif  // PDF_PAGE_CPDF_PAGEDATAMODULE_H_
