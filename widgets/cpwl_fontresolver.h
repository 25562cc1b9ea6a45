// CPWL_FontResolver: the font provider of widget trees and appearance jobs.
// It keeps an ordered list of fonts with their aliases and charsets, and
// when no listed font can show a character it finds one: a font the
// document offers (only in subclasses), a native face chosen by charset, and
// finally "Arial Unicode MS". Fonts it creates live in a private empty
// document it owns, unless a subclass names another.
#ifndef WIDGETS_CPWL_FONTRESOLVER_H_
#define WIDGETS_CPWL_FONTRESOLVER_H_

#include <memory>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"
#include "widgets/cpwl_fontprovider.h"

class CPDF_Document;
class CPWL_SystemHandle;

// One listed font. The font is borrowed from the document it lives in and
// may be null when its creation failed.
struct CPWL_FontEntry {
  CPDF_Font* font = nullptr;
  KL_INT32 charset = 0;
  CKL_ByteString alias;
};

// A cached answer of the native-face lookup; the charset as requested.
struct CPWL_NativeFace {
  KL_INT32 charset = 0;
  CKL_ByteString face_name;
};

// A listed entry found for a face and charset by FontIndexFor, kept so that
// each character the first font cannot show does not build the alias and
// search the list again.
struct CPWL_ListedFace {
  KL_INT32 charset = 0;
  CKL_ByteString face_name;
  KL_INT32 index = -1;
};

class CPWL_FontResolver : public CPWL_FontProvider {
 public:
  // The handle is borrowed and may be null: then only the standard 14 fonts
  // and unchecked default faces are available, and native fonts are never
  // created.
  explicit CPWL_FontResolver(CPWL_SystemHandle* system_handle);
  CPWL_FontResolver(const CPWL_FontResolver&) = delete;
  CPWL_FontResolver& operator=(const CPWL_FontResolver&) = delete;

  CPDF_Font* FontAt(KL_INT32 index) override;
  CKL_ByteString FontAliasAt(KL_INT32 index) override;
  KL_INT32 FontIndexForChar(KL_WORD character, KL_INT32 charset, KL_INT32 preferred_index) override;
  KL_INT32 CodeForChar(KL_INT32 font_index, KL_WORD character) override;
  KL_INT32 CharsetForChar(KL_WORD character, KL_INT32 current_charset) override;
  // Deletes the private document (and the fonts in it), then the lists:
  // font pointers obtained from the resolver die with it.
  virtual ~CPWL_FontResolver();
  // Makes the default font ("Helvetica" for null or empty) entry 0.
  virtual void Setup(const char* default_font_name);
  // Customisation points: a font of the document's resources, a form
  // default font (both null here; each sets alias_out to the resource name
  // of what it returns), a report of every appended font (nothing here),
  // and the document fonts are created in (the private one here).
  virtual CPDF_Font* LookupResourceFont(const CKL_ByteString& face_name, KL_INT32 charset,
                                        CKL_ByteString& alias_out);
  virtual CPDF_Font* LookupFormFont(CKL_ByteString& alias_out, KL_INT32 charset);
  // The font an earlier resolver made for the face and charset and listed
  // under their alias (MakeAlias), also when document fonts are not
  // searched: it is the font this one would make (null here).
  virtual CPDF_Font* LookupMadeFont(const CKL_ByteString& alias);
  virtual void OnFontAdded(CPDF_Font* font, const CKL_ByteString& alias);
  // Borrowed: null while the PDF core is not running.
  virtual CPDF_Document* GetFontDocument();

  // The index of the face's entry for the charset, appending one (even
  // with a null font) when there is none.
  KL_INT32 FontIndexFor(const CKL_ByteString& face_name, KL_INT32 charset,
                        bool search_document_fonts);
  KL_INT32 AppendEntry(CPDF_Font* font, const CKL_ByteString& alias, KL_INT32 charset);
  // DEFAULT accepts any charset, an empty alias any alias; -1 when none.
  KL_INT32 FindEntry(const CKL_ByteString& alias, KL_INT32 charset) const;
  bool CanShow(KL_INT32 font_index, KL_WORD character);
  // Cached by requested charset; empty answers are not cached.
  CKL_ByteString NativeFaceFor(KL_INT32 charset);
  CKL_ByteString LookupNativeFace(KL_INT32 charset);
  static CKL_ByteString MakeAlias(const CKL_ByteString& face_name, KL_INT32 charset);
  // Borrowed: the font lives in the document; null when none can be made.
  CPDF_Font* CreateFontInDocument(CPDF_Document* document, const CKL_ByteString& face_name,
                                  KL_INT32 charset);
  // An empty face name is replaced, in the caller's string, by the native
  // face of the charset.
  CPDF_Font* AddNativeFont(CPDF_Document* document, CKL_ByteString& face_name, KL_INT32 charset);
  void ClearEntries();
  KL_INT32 CountEntries() const { return static_cast<KL_INT32>(entries_.size()); }
  const CPWL_FontEntry* EntryAt(KL_INT32 index) const;
  CPWL_SystemHandle* GetSystemHandle() const { return system_handle_; }

  // Exact, case-sensitive names of the standard 14 fonts.
  static bool IsBase14FontName(const CKL_ByteString& name);
  // Borrowed from the document; null without a document.
  static CPDF_Font* AddBase14Font(CPDF_Document* document, const CKL_ByteString& name);
  // The charset of the system code page.
  static KL_INT32 CharsetOfCodePage();
  static CKL_ByteString DefaultFaceForCharset(KL_INT32 charset);

 private:
  // FontIndexFor as FontIndexForChar asks it: answered from listed_faces_
  // when the face's entry was found before.
  KL_INT32 ListedIndexFor(const CKL_ByteString& face_name, KL_INT32 charset,
                          bool search_document_fonts);
  void ForgetListedFaces();

  std::vector<std::unique_ptr<CPWL_FontEntry>> entries_;
  std::vector<std::unique_ptr<CPWL_NativeFace>> native_faces_;
  // Only answers that found an existing entry, which FontIndexFor gives
  // again, with or without the document fonts, while the list stays as it
  // is; dropped whenever an entry is appended or the list is cleared.
  std::vector<CPWL_ListedFace> listed_faces_;
  KL_UINT32 list_version_ = 0;
  std::unique_ptr<CPDF_Document> font_document_;
  CPWL_SystemHandle* system_handle_;
};

#endif  // WIDGETS_CPWL_FONTRESOLVER_H_
