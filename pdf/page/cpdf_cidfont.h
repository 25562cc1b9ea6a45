// CPDF_CIDFont: CID-keyed fonts (Type0 with one descendant, and Chinese
// TrueType system fonts named in GBK). Byte strings become codes through
// the CMap, codes become CIDs, and CIDs give glyphs, widths (W/DW),
// vertical metrics (W2/DW2) and Unicode values.
#ifndef PDF_PAGE_CPDF_CIDFONT_H_
#define PDF_PAGE_CPDF_CIDFONT_H_

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "base/kl_types.h"
#include "pdf/page/cpdf_font.h"

class CPDF_CID2UnicodeMap;
class CPDF_CMap;
class CPDF_StreamAccessor;
class CPDF_VerticalSubstitution;

// One byte of a vertical adjustment matrix as a number: (v - 255) / 127 for
// v of 128 and above, else v / 127.
float PDF_VertAdjustValue(KL_BYTE v);

class CPDF_CIDFont final : public CPDF_Font {
 public:
  // CIDs first to last (inclusive) are the width wide.
  struct WidthRange {
    KL_INT32 first;
    KL_INT32 last;
    KL_INT32 width;
  };

  CPDF_CIDFont();
  ~CPDF_CIDFont() override;

  bool HasUnicodeMapping() const override;
  KL_DWORD NextCode(const CKL_ByteStringView& bytes, KL_INT32& position) const override;
  KL_INT32 CountChars(const CKL_ByteStringView& bytes) const override;
  KL_INT32 WriteCode(char* buffer, KL_DWORD code) const override;
  KL_INT32 CodeLength(KL_DWORD code) const override;
  KL_INT32 CodeToGlyph(KL_DWORD code, bool* vertical) override;
  KL_INT32 CodeAdvance(KL_DWORD code, KL_INT32 level) override;
  void CodeBox(KL_DWORD code, PDF_FontRect& rect, KL_INT32 level) override;
  // The CMap's writing mode.
  bool IsVertical() const override;
  bool LoadFontDict() override;
  char16_t CodeToUnicode(KL_DWORD code) const override;
  KL_INT32 UnicodeToCode(KL_DWORD unicode) const override;
  KL_DWORD CodeToCID(KL_DWORD code) const override { return CIDFromCode(code); }
  // Loads the font from its dictionary as a Chinese font of the GB
  // ordering: BaseFont, FontDescriptor, charset 1 and the GBK-EUC-H CMap.
  // False without a dictionary.
  bool LoadGB();

  // 1 for every code.
  KL_INT32 IsCJKStyle(KL_DWORD /*code*/) const { return 1; }
  // The CMap's CID of the code, or the code without CMap.
  KL_UINT16 CIDFromCode(KL_DWORD code) const;
  // The vertical advance (w1y) of a CID: its W2 entry, else DW2's.
  KL_INT32 GetVertWidth(KL_UINT16 cid) const;
  // The vertical origin of a CID: its W2 entry, else half its width and
  // DW2's vy.
  void GetVertOrigin(KL_UINT16 cid, KL_INT16& vx, KL_INT16& vy) const;
  // Borrowed, static: the six bytes of the Japan1 vertical adjustment of a
  // CID; null unless the font is a Japan1 font without program and the CID
  // is in the table.
  const KL_BYTE* GetVertAdjust(KL_UINT16 cid) const;
  // The face's glyph of a Unicode value (or character code), with its
  // vertical form when the font writes vertically; vertical tells whether
  // one was used.
  KL_INT32 GetGlyphIndex(KL_UINT32 value, bool* vertical);

  const CPDF_CMap* GetCMap() const { return cmap_; }
  const CPDF_CID2UnicodeMap* GetCID2UnicodeMap() const { return cid_to_unicode_; }
  KL_INT32 GetCharset() const { return charset_; }
  bool IsType0() const { return type0_; }
  KL_INT32 GetDefaultWidth() const { return default_width_; }

 private:
  bool LoadCJKTrueType();
  void SelectEmbeddedCharmap();
  void LoadSfntCIDGlyphs();
  KL_INT32 CIDWidth(KL_UINT16 cid) const;
  void LoadBox(KL_DWORD code, KL_INT32 box[4]);

  const CPDF_CMap* cmap_ = nullptr;
  std::unique_ptr<CPDF_CMap> owned_cmap_;
  const CPDF_CID2UnicodeMap* cid_to_unicode_ = nullptr;
  KL_INT32 charset_ = 0;
  bool type0_ = false;
  std::unique_ptr<CPDF_StreamAccessor> cid_to_gid_;
  // The glyph of each CID (0: none) of a CID-keyed CFF inside an OpenType
  // wrapper, where glyph indices are no CIDs; empty for every other face.
  std::vector<KL_UINT16> sfnt_cid_glyphs_;
  KL_INT32 default_width_ = 1000;
  // The fixed widths of the Chinese TrueType rule, for codes below 128.
  std::vector<KL_UINT16> fixed_widths_;
  // W as disjoint ranges in CID order, each with the width of the first
  // entry of W that covers it; W2: first, last, w1y, vx, vy.
  std::vector<WidthRange> widths_;
  std::vector<KL_INT32> vert_metrics_;
  KL_INT16 default_vy_ = 880;
  KL_INT16 default_w1y_ = -1000;
  // Boxes of codes below 256, filled on first use (possibly by several
  // threads measuring at once).
  std::atomic<KL_INT16> boxes_[256][4];
  std::atomic<bool> box_known_[256];
  // The face's vertical forms, read once.
  std::unique_ptr<CPDF_VerticalSubstitution> vertical_forms_;
  std::once_flag vertical_forms_once_;
};

#endif  // PDF_PAGE_CPDF_CIDFONT_H_
