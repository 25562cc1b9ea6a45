// CPDF_SimpleFont: the single-byte font base of Type 1, TrueType and Type 3
// fonts. It keeps per code 0-255 the Unicode value, the glyph index, the
// width and the box, reads encodings (a base encoding and Differences) and
// Widths, and loads metrics from the face on first use.
#ifndef PDF_PAGE_CPDF_SIMPLEFONT_H_
#define PDF_PAGE_CPDF_SIMPLEFONT_H_

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"
#include "pdf/page/cpdf_font.h"

class CPDF_SimpleFont : public CPDF_Font {
 public:
  static constexpr KL_UINT16 kNoGlyph = 0xFFFF;
  static constexpr KL_UINT16 kUnknownWidth = 0xFFFF;

  ~CPDF_SimpleFont() override;

  KL_INT32 CodeToGlyph(KL_DWORD code, bool* vertical) override;
  KL_INT32 CodeAdvance(KL_DWORD code, KL_INT32 level) override;
  void CodeBox(KL_DWORD code, PDF_FontRect& rect, KL_INT32 level) override;
  char16_t CodeToUnicode(KL_DWORD code) const override;
  KL_INT32 UnicodeToCode(KL_DWORD unicode) const override;
  // True unless the base encoding is 0 (built-in), 5 (Symbol) or 6
  // (ZapfDingbats).
  bool HasUnicodeMapping() const override;

  // Borrowed: the font's 256 Unicode values by code, valid while the font
  // lives; changing them changes what the font's codes mean as text.
  // UnicodeToCode reads the table itself from then on.
  KL_UINT16* GetUnicodeTable() {
    table_lent_.store(true, std::memory_order_release);
    return unicodes_;
  }
  // The base encoding code 0-8 and whether widths come from the face.
  KL_INT32 GetBaseEncoding() const { return base_encoding_; }
  bool WidthsFromFace() const { return widths_from_face_; }
  // The Differences name of a code as read while loading; empty once the
  // glyph table is built (the names are freed then).
  bool HadDifferences() const { return had_differences_; }

 protected:
  CPDF_SimpleFont();

  // The Type 1 and TrueType loading after their own steps: descriptor,
  // Widths, encoding, substitute face, glyph table, AllCap and metrics.
  bool LoadCommon();
  // Fills the glyph and Unicode tables from the face and the encoding.
  virtual void BuildGlyphTable() = 0;
  // The code's name: its Differences entry when non-empty, else the base
  // encoding's glyph name; null for none. Only while loading.
  const char* GetCharName(KL_DWORD code) const;
  // PDF_UnicodeFromGlyphName of the code's name; 0 for a code without a
  // name. Only while loading.
  KL_UINT32 CharNameUnicode(KL_DWORD code) const;
  // After the Unicode table is filled, reads the Differences names as text
  // by the whole glyph-name rules where the table's value came from the
  // name or is missing: a text of several units becomes the code's
  // GetCodeText (its table value 0), a single unit its table value, and a
  // lone surrogate is dropped. Only while loading.
  void ReadNameTexts();
  // An embedded Type 1 font without Encoding whose program has an encoding
  // of its own other than the standard one.
  bool UsesProgramEncoding() const;
  // Asks the font manager for a substitute face (base name, flags, weight
  // from StemV and the italic angle).
  void LoadSubstFont();
  // Box and (from the face) width of a code, loaded on first use.
  void LoadCharMetrics(KL_DWORD code);

  KL_UINT16 GetWidth(KL_DWORD code) const { return widths_[code].load(std::memory_order_acquire); }
  void SetWidth(KL_DWORD code, KL_UINT16 w) { widths_[code].store(w, std::memory_order_release); }

  KL_UINT16 unicodes_[256];
  KL_UINT16 glyphs_[256];
  // A second glyph table that nothing fills; CodeToGlyphAlt of Type 1
  // fonts reads it.
  KL_UINT16 ext_glyphs_[256];
  // Widths and boxes may be filled by several threads measuring text at
  // once, so their entries are atomic; a box counts once its flag is set.
  std::atomic<KL_UINT16> widths_[256];
  std::atomic<KL_INT16> boxes_[256][4];
  std::atomic<bool> box_known_[256];
  // UnicodeToCode's answers once the table is complete: each code as
  // (Unicode << 8) | code, sorted, so the first entry of a Unicode value holds
  // its lowest code; and for the values below 256, which most text asks
  // for, that lowest code directly (-1 for none). Built on the first
  // question, from more than one thread alike; unused once the table has
  // been lent out for writing.
  mutable std::once_flag reverse_once_;
  mutable std::array<KL_UINT32, 256> reverse_{};
  mutable std::array<KL_INT16, 256> low_codes_{};
  std::atomic<bool> table_lent_{false};
  // The Differences names, or null; owned while loading.
  std::unique_ptr<CKL_ByteString[]> char_names_;
  KL_INT32 base_encoding_ = 0;
  bool widths_from_face_ = false;
  bool had_differences_ = false;
};

// Reads a font's Encoding entry (null when absent) into the base encoding
// code (in/out) and the Differences names (created, 256 entries, when the
// entry is a dictionary with Differences). embedded: the font has a program;
// truetype: a TrueType font, which reads MacExpertEncoding as WinAnsi and
// keeps a "Symbol" font's code when it is symbolic.
void LoadPDFEncoding(const CPDF_Object* encoding, KL_INT32& base_encoding,
                     std::unique_ptr<CKL_ByteString[]>& char_names, bool embedded, bool truetype,
                     const CKL_ByteString& base_font, KL_DWORD flags);

#endif  // PDF_PAGE_CPDF_SIMPLEFONT_H_
