// The page-data module: the process-wide factory of every document's
// page-data caches (fonts, colour spaces, patterns, images, ICC profiles,
// font files), which also holds the font and CMap globals and the shared
// device colour spaces.
#ifndef PDF_DOCUMENT_CPDF_PAGEMODULE_H_
#define PDF_DOCUMENT_CPDF_PAGEMODULE_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CPDF_ColorSpace;
class CPDF_DocPageData;
class CPDF_Document;
class CPDF_FontGlobals;

// This class is also the module the registry starts with: every operation
// makes nothing, answers null and does nothing, until the application
// installs the full module (CPDF_ModuleRegistry::InitPageModule). The full
// module derives from it and overrides each operation.
class CPDF_PageModule : public CKL_Object {
 public:
  CPDF_PageModule() = default;
  virtual ~CPDF_PageModule() = default;
  CPDF_PageModule(const CPDF_PageModule&) = delete;
  CPDF_PageModule& operator=(const CPDF_PageModule&) = delete;

  // Returns the owned page data of a new document; release with
  // DestroyDocData. Null when none is made.
  virtual CPDF_DocPageData* CreateDocData(CPDF_Document* document) { return nullptr; }
  // Destroys page data made by CreateDocData. Null is ignored.
  virtual void DestroyDocData(CPDF_DocPageData* data) {}
  // Borrowed: the font and CMap globals held in the module, valid while the
  // module lives; null when there are none.
  virtual CPDF_FontGlobals* GetFontGlobals() { return nullptr; }
  // Has the CMap cache reload the predefined CMaps and CID-to-Unicode maps it
  // holds (after the CJK add-on data became available).
  virtual void ReloadCJKData() {}
  // Registers the CMaps and CID-to-Unicode tables built into the program
  // (Simplified Chinese) in the font globals; repeating it changes nothing.
  virtual void RegisterBuiltinCJKData() {}
  // Borrowed: the shared DeviceGray (family 1), DeviceRGB (2), DeviceCMYK
  // (3) or Pattern (11) colour space, valid while the module lives; null for
  // any other family.
  virtual CPDF_ColorSpace* GetStockColorSpace(KL_INT32 family) { return nullptr; }
};

#endif  // PDF_DOCUMENT_CPDF_PAGEMODULE_H_
