// The fonts of XFA text. CXFA_FontManager (one per application) answers
// every font request by typeface, style flags and code page: first from
// the PDF's own fonts through the document's CXFA_DocFontCache, which maps
// a typeface through the config packet's psMap and the bold and italic
// names of a small family table onto the AcroForm's /DR fonts, then from
// the application's PDF font provider. Fonts found are kept by request.
#ifndef XFA_MODEL_DOCUMENT_CXFA_FONTMANAGER_H_
#define XFA_MODEL_DOCUMENT_CXFA_FONTMANAGER_H_

#include <memory>
#include <string>
#include <unordered_map>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CKL_TextFont;
class CXFA_FormDocument;
class CXFA_PDFFontProvider;

// Style flags of font requests; other bits pass through to the system.
constexpr KL_UINT32 XFA_FONTSTYLE_Bold = 0x40000;
constexpr KL_UINT32 XFA_FONTSTYLE_Italic = 0x40;

class CXFA_DocFontCache {
 public:
  // Reads the psMap of the document's config packet (borrowed document).
  explicit CXFA_DocFontCache(CXFA_FormDocument* document);
  // Releases every font it made.
  ~CXFA_DocFontCache();
  CXFA_DocFontCache(const CXFA_DocFontCache&) = delete;
  CXFA_DocFontCache& operator=(const CXFA_DocFontCache&) = delete;

  // Borrowed (valid while the cache lives): a font of the PDF's /DR fonts
  // for the typeface, or null.
  CKL_TextFont* GetFont(const CKL_WideString& typeface, KL_UINT32 styles);
  // Returns an owned font (release with Release) over the /DR font whose
  // key matches the name (blanks removed); null when none matches or the
  // font is neither Type 3 nor embedded.
  CKL_TextFont* FindDRFont(const CKL_ByteString& name, bool bold, bool italic);
  // The PostScript name the psMap gives the typeface, or null.
  const CKL_ByteString* GetPSName(const CKL_WideString& typeface) const;

 private:
  CXFA_FormDocument* document_;
  std::unordered_map<KL_UINT32, CKL_ByteString> ps_map_;
  std::unordered_map<std::string, CKL_TextFont*> fonts_;  // one reference each
};

class CXFA_FontManager {
 public:
  CXFA_FontManager() = default;
  // Deletes every document cache.
  ~CXFA_FontManager();
  CXFA_FontManager(const CXFA_FontManager&) = delete;
  CXFA_FontManager& operator=(const CXFA_FontManager&) = delete;

  // Borrowed (valid until ReleaseDocFontCache): made on first request.
  CXFA_DocFontCache* GetDocFontCache(CXFA_FormDocument* document);
  void ReleaseDocFontCache(CXFA_FormDocument* document);
  // Borrowed: kept by the document's cache or by the provider; null when
  // neither has a font.
  CKL_TextFont* GetFont(CXFA_FormDocument* document, const CKL_WideString& typeface,
                        KL_UINT32 styles, KL_UINT16 code_page);
  // Borrowed; it must outlive the manager.
  void SetProvider(CXFA_PDFFontProvider* provider) { provider_ = provider; }
  CXFA_PDFFontProvider* GetProvider() const { return provider_; }

 private:
  std::unordered_map<CXFA_FormDocument*, std::unique_ptr<CXFA_DocFontCache>> caches_;
  CXFA_PDFFontProvider* provider_ = nullptr;
  std::unordered_map<std::string, CKL_TextFont*> fonts_;
};

// The case-sensitive hash of typeface names.
KL_UINT32 XFA_HashTypeface(const CKL_WideString& typeface);

#endif  // XFA_MODEL_DOCUMENT_CXFA_FONTMANAGER_H_
