// The application's font provider: system fonts by typeface through the
// XFA application's system font manager, with a fixed list of substitute
// typefaces per known typeface and the system's default font last. It
// keeps every font it hands out until it is destroyed.
#ifndef XFA_MODEL_DOCUMENT_CXFA_PDFFONTPROVIDER_H_
#define XFA_MODEL_DOCUMENT_CXFA_PDFFONTPROVIDER_H_

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CKL_Font;
class CKL_TextFont;
class CKL_TextFontManager;
class CXFA_FormDocument;
struct XFA_TypefaceEntry;

class CXFA_PDFFontProvider {
 public:
  CXFA_PDFFontProvider();
  // Releases every font it made.
  virtual ~CXFA_PDFFontProvider();
  CXFA_PDFFontProvider(const CXFA_PDFFontProvider&) = delete;
  CXFA_PDFFontProvider& operator=(const CXFA_PDFFontProvider&) = delete;

  // Builds the typeface and second-name maps unless they are built;
  // answers the number of typefaces.
  KL_INT32 Init();
  // Never fails: the number of typefaces Init answers, without building
  // the maps.
  KL_INT32 TypefaceCount() const;
  // Borrowed (valid while the provider lives): the system font for the
  // typeface, else for its first substitute the system has, else the
  // system's default font; null when the system has none. Builds the maps
  // (as Init) when the typeface itself is not installed.
  CKL_TextFont* GetFont(CXFA_FormDocument* document, const CKL_WideString& typeface,
                        KL_UINT32 styles, KL_UINT16 code_page);
  // The table entry of a typeface or of a second name (case-insensitive),
  // or null.
  const XFA_TypefaceEntry* FindEntry(const CKL_WideString& name) const;

 protected:
  // Returns an owned font (release with Release) of the document's
  // system font manager; null when it has none for the request. An empty
  // name asks for the default font. A Windows face name is looked up as
  // the family the platform maps it to; Myriad Pro, which no installed
  // face carries, takes the font mapper's sans face.
  virtual CKL_TextFont* LoadSystemFont(CXFA_FormDocument* document, const CKL_WideString& name,
                                       KL_UINT32 styles, KL_UINT16 code_page);

 private:
  std::unordered_map<KL_UINT32, const XFA_TypefaceEntry*> typefaces_;
  std::unordered_map<KL_UINT32, const XFA_TypefaceEntry*> second_names_;
  KL_INT32 count_ = 0;
  std::once_flag maps_built_;
  CKL_TextFont* LoadMyriadFace(CKL_TextFontManager* manager, KL_UINT32 styles);

  std::vector<CKL_TextFont*> fonts_;  // one reference each
  // Faces of the font mapper the fonts above are made over.
  std::vector<std::unique_ptr<CKL_Font>> faces_;
};

// Owned by the caller (delete); its maps are empty until Init or the first
// GetFont that needs a substitute.
CXFA_PDFFontProvider* XFA_CreatePDFFontProvider();

#endif  // XFA_MODEL_DOCUMENT_CXFA_PDFFONTPROVIDER_H_
