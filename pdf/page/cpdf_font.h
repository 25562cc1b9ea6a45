// The record behind every font of a PDF page. This is the abstract base:
// what every kind inherits when it is made and destroyed, the character map
// that converts text through the font, the FontDescriptor and metrics
// handling shared by the kinds, the ToUnicode map, the standard-14 stock
// fonts, and the operations built on the kinds' virtual ones. Fonts are made
// by PDF_LoadFontByDict, normally through the document's font cache
// (CPDF_Document::GetFontForDict). The simple kinds are CPDF_Type1Font and
// CPDF_TrueTypeFont over CPDF_SimpleFont.
#ifndef PDF_PAGE_CPDF_FONT_H_
#define PDF_PAGE_CPDF_FONT_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_charmap.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/page/cpdf_tounicodemap.h"

#include <memory>
#include <mutex>

class CPDF_Font;
struct CPDF_FontUse;

// The character map a font hands to text consumers: its conversions decode
// bytes with the font's DecodeString and encode text with its EncodeString.
struct PDF_FontCharMap : public CKL_CharMap {
  CPDF_Font* font;
};

// An integer rectangle in thousandths of text space.
struct PDF_FontRect {
  KL_INT32 left = 0;
  KL_INT32 top = 0;
  KL_INT32 right = 0;
  KL_INT32 bottom = 0;
};

class CPDF_Font : public CKL_Object {
 public:
  // Kinds.
  static constexpr KL_INT32 kType1 = 1;
  static constexpr KL_INT32 kTrueType = 2;
  static constexpr KL_INT32 kType3 = 3;
  static constexpr KL_INT32 kCIDFont = 4;

  CPDF_Font(const CPDF_Font&) = delete;
  CPDF_Font& operator=(const CPDF_Font&) = delete;

  // The virtual operations keep this order (the destructor is the first).
  // The font dictionary and the font file stay with the document's table
  // and its font-file cache.
  virtual ~CPDF_Font();
  // Whether the font maps codes to Unicode by itself. False here.
  virtual bool HasUnicodeMapping() const { return false; }
  // The next character code of the bytes at position, which it advances;
  // one byte here. position must lie inside the bytes.
  virtual KL_DWORD NextCode(const CKL_ByteStringView& bytes, KL_INT32& position) const;
  // The number of codes in the bytes; the length here.
  virtual KL_INT32 CountChars(const CKL_ByteStringView& bytes) const { return bytes.GetLength(); }
  // Writes the code's bytes to buffer (room for 4); returns their count.
  // One byte here.
  virtual KL_INT32 WriteCode(char* buffer, KL_DWORD code) const;
  // The number of bytes of the code; 1 here.
  virtual KL_INT32 CodeLength(KL_DWORD /*code*/) const { return 1; }
  // The glyph index of the code, -1 for none; vertical tells whether it is
  // a vertical form.
  virtual KL_INT32 CodeToGlyph(KL_DWORD code, bool* vertical) = 0;
  // CodeToGlyph without the vertical flag here.
  virtual KL_INT32 CodeToGlyphAlt(KL_DWORD code) { return CodeToGlyph(code, nullptr); }
  // The code's advance in thousandths of text space.
  virtual KL_INT32 CodeAdvance(KL_DWORD code, KL_INT32 level) = 0;
  // The width of the code's glyph in the font program; 0 without a face or
  // glyph.
  virtual KL_INT32 GlyphFileWidth(KL_DWORD code);
  // The code's box in thousandths of text space.
  virtual void CodeBox(KL_DWORD code, PDF_FontRect& rect, KL_INT32 level) = 0;
  // Whether text runs vertically: the font program's vertical flag here.
  virtual bool IsVertical() const { return font_.IsVertical(); }
  // The kind's own loading from the font dictionary.
  virtual bool LoadFontDict() = 0;
  // The code's one UTF-16 unit, 0 for none.
  virtual char16_t CodeToUnicode(KL_DWORD code) const = 0;
  // The code of a Unicode value, -1 for none.
  virtual KL_INT32 UnicodeToCode(KL_DWORD unicode) const = 0;
  // The CID of a code: the code itself here; CID fonts answer through their
  // CMap. Document editing asks it.
  virtual KL_DWORD CodeToCID(KL_DWORD code) const { return code; }

  // Borrowed: the stock font of a standard-14 name (or an alias of one),
  // made on first use from {Type Font, Subtype Type1, BaseFont <standard
  // name>, Encoding WinAnsiEncoding} without document and kept in the font
  // globals' slot of its index while the page-data module lives. Null for
  // another name or without the full page-data module.
  static CPDF_Font* GetStockFont(const CKL_ByteStringView& name);

  // The code's text: the ToUnicode map's (read on first use) when it gives
  // one; else CodeToUnicode as one character; else GetCodeText; or empty.
  CKL_WideString GetUnicodeForCode(KL_DWORD code) const;
  // Borrowed, valid while the font lives: the text of a simple font's code
  // whose glyph name reads as more than one UTF-16 unit (a character past
  // U+FFFF, a ligature's letters); null for other codes and while
  // CodeToUnicode gives the code a value.
  const CKL_WideString* GetCodeText(KL_DWORD code) const;
  // The ToUnicode map's reverse lookup when it gives a non-zero code, else
  // UnicodeToCode.
  KL_INT32 GetCodeForUnicode(KL_DWORD unicode) const;
  // Walks NextCode over the bytes; each code's GetUnicodeForCode, or the
  // code itself as one character when that is empty.
  CKL_WideString DecodeString(const CKL_ByteStringView& bytes) const;
  // GetCodeForUnicode of each character, written with WriteCode (a
  // character without code is left out).
  CKL_ByteString EncodeString(const CKL_WideStringView& text) const;
  // Appends WriteCode's bytes for the code.
  void AppendCodeBytes(CKL_ByteString& bytes, KL_DWORD code) const;
  // The summed CodeAdvance of the codes of the bytes, in thousandths.
  KL_INT32 MeasureString(const CKL_ByteStringView& bytes);
  // "Type1", "TrueType", "Type3" or "Type0" by kind, else empty.
  const char* GetSubtypeName() const;
  // A Type 1 font without program whose name is one of the standard 14.
  bool IsUnembeddedStandard() const;
  // Whether the program has a glyph for the code: false for Type 3 fonts
  // and fonts without program or face; else CodeToGlyph must find one, and
  // for CID-keyed fonts the glyph must load.
  bool IsGlyphAvailable(KL_DWORD code);
  // Returns the owned outline of the code's glyph in em units (y up) with
  // the substitution's styles and font_width (1/1000 em, 0: none) for
  // multiple-master faces; null without a face or outline.
  std::unique_ptr<CKL_PathData> LoadGlyphPath(KL_DWORD code, KL_INT32 font_width);
  // Borrowed: the ToUnicode map, read on first use; null when the font
  // dictionary has no ToUnicode stream. Valid while the font lives.
  const CPDF_ToUnicodeMap* GetToUnicodeMap() const;

  KL_INT32 GetFontType() const { return font_type_; }
  const CKL_ByteString& GetBaseFont() const { return base_font_; }
  // Borrowed: the dictionary, the document and the font file (null when
  // not embedded), valid while the document lives.
  CPDF_Dictionary* GetFontDict() const { return font_dict_; }
  CPDF_Document* GetDocument() const { return document_; }
  // Borrowed: the count of this font's holders when the document frees it
  // once unused (cpdf_fontholder.h); null for fonts kept for good.
  CPDF_FontUse* GetUse() const { return use_; }
  // Borrowed: the font program (a face once a kind loads one), valid while
  // the font lives.
  CKL_Font* GetFont() { return &font_; }
  CPDF_StreamAccessor* GetFontFile() const { return font_file_; }
  // Borrowed: the font's character map, valid while the font lives.
  const CKL_CharMap* GetCharMap() const { return &char_map_; }
  KL_DWORD GetFlags() const { return flags_; }
  const PDF_FontRect& GetFontBBox() const { return font_bbox_; }
  KL_INT32 GetStemV() const { return stem_v_; }
  KL_INT32 GetAscent() const { return ascent_; }
  KL_INT32 GetDescent() const { return descent_; }
  KL_INT32 GetItalicAngle() const { return italic_angle_; }

  // FontDescriptor Flags bits.
  static constexpr KL_DWORD kFlagFixedPitch = 1u << 0;
  static constexpr KL_DWORD kFlagSymbolic = 1u << 2;
  static constexpr KL_DWORD kFlagNonSymbolic = 1u << 5;
  static constexpr KL_DWORD kFlagItalic = 1u << 6;
  static constexpr KL_DWORD kFlagAllCap = 1u << 16;
  // Set here when ItalicAngle, StemV, Ascent, Descent and CapHeight are all
  // present.
  static constexpr KL_DWORD kFlagMetricsComplete = 1u << 19;

 protected:
  friend CPDF_Font* PDF_LoadFontByDict(CPDF_Document* document, CPDF_Dictionary* font_dict);

  // Empty fields, type 0, and the character map over this font.
  CPDF_Font();

  // Records the dictionary, takes BaseFont and runs LoadFontDict. False
  // without a dictionary.
  bool Load();
  // Reads Flags, ItalicAngle, StemV, Ascent, Descent and FontBBox, and
  // opens the first of FontFile, FontFile2 and FontFile3 through the
  // document's font-file cache; a program FreeType cannot open is dropped.
  void LoadFontDescriptor(const CPDF_Dictionary* descriptor);
  // Fills an all-zero FontBBox and zero Ascent and Descent from the face
  // or the code boxes.
  void CheckFontMetrics();
  // Face units scaled to thousandths with rounding; raw when the face has
  // no units per em.
  KL_INT32 ScaleToThousandths(long value) const;

  CPDF_Document* document_ = nullptr;
  CKL_Font font_;
  PDF_FontCharMap char_map_;
  KL_INT32 font_type_ = 0;
  CKL_ByteString base_font_;
  CPDF_StreamAccessor* font_file_ = nullptr;
  CPDF_Dictionary* font_dict_ = nullptr;
  KL_DWORD flags_ = 0;
  PDF_FontRect font_bbox_;
  KL_INT32 stem_v_ = 0;
  KL_INT32 ascent_ = 0;
  KL_INT32 descent_ = 0;
  KL_INT32 italic_angle_ = 0;
  // The Flags a descriptor without the key gives (the standard fonts
  // preset their own).
  KL_DWORD default_flags_ = 32;
  // GetCodeText's texts by code (256), made when a simple font first needs
  // one.
  std::unique_ptr<CKL_WideString[]> code_texts_;

 private:
  friend class CPDF_DocPageData;

  void LoadToUnicode() const;

  CPDF_FontUse* use_ = nullptr;
  mutable std::unique_ptr<CPDF_ToUnicodeMap> to_unicode_;
  mutable std::once_flag to_unicode_once_;
};

// Whether a TrueType font dictionary loads as a CID-keyed Chinese font:
// the system code page is 936 or 950, BaseFont starts with the GBK bytes of
// SimSun, KaiTi, SimHei, FangSong or NSimSun, and there is no FontFile2.
bool PDF_IsCJKTrueTypeFont(const CPDF_Dictionary* font_dict);

// Returns an owned font of the dictionary's kind, loaded; delete it when
// done (fonts of a document are normally kept by its font cache). Null
// when loading fails or for a null dictionary. The document may be null.
CPDF_Font* PDF_LoadFontByDict(CPDF_Document* document, CPDF_Dictionary* font_dict);

#endif  // PDF_PAGE_CPDF_FONT_H_
