// Font encodings: IKL_FontEncoding maps character codes of a font to glyph
// indices of its face; CKL_UnicodeEncoding does it through the face's
// Unicode charmap (or the symbol charmaps of a symbol substitute).
#ifndef PDF_GRAPHICS_CKL_UNICODEENCODING_H_
#define PDF_GRAPHICS_CKL_UNICODEENCODING_H_

#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_Font;

class IKL_FontEncoding : public CKL_Object {
 public:
  virtual ~IKL_FontEncoding() = default;
  virtual KL_UINT32 GlyphFromCharCode(KL_DWORD char_code) = 0;
  virtual CKL_WideString UnicodeFromCharCode(KL_DWORD char_code) const = 0;
  virtual KL_DWORD CharCodeFromUnicode(char16_t unicode) const = 0;
  virtual bool IsUnicodeCompatible() const = 0;
  // charmap_kind 1 is Unicode; any other kind takes the face's first
  // charmap that is not Unicode.
  virtual KL_UINT32 GlyphFromCharCodeEx(KL_DWORD char_code, int charmap_kind) = 0;
};

class CKL_UnicodeEncoding : public IKL_FontEncoding {
 public:
  // Borrowed: font must outlive the encoding.
  explicit CKL_UnicodeEncoding(CKL_Font* font) : font_(font) {}

  KL_UINT32 GlyphFromCharCode(KL_DWORD char_code) override;
  // A one-character string holding the code.
  CKL_WideString UnicodeFromCharCode(KL_DWORD char_code) const override;
  // The low 16 bits.
  KL_DWORD CharCodeFromUnicode(char16_t unicode) const override { return unicode; }
  bool IsUnicodeCompatible() const override { return true; }
  KL_UINT32 GlyphFromCharCodeEx(KL_DWORD char_code, int charmap_kind) override;

 private:
  CKL_Font* font_;
};

// Returns an owned encoding over font (borrowed); release with delete. Null
// when memory runs out.
IKL_FontEncoding* KL_CreateUnicodeEncoding(CKL_Font* font);

#endif  // PDF_GRAPHICS_CKL_UNICODEENCODING_H_
