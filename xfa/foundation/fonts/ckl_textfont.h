// CKL_TextFont: the font object of XFA text layout and drawing. It wraps one
// engine face, caches glyph indexes, advance widths and glyph boxes per
// UTF-16 code unit, and finds characters its face lacks in substitute fonts
// that the font manager supplies. Glyph indexes from a substitute carry
// 1 + the substitute's list position in their top byte, so that a run of
// glyphs can be drawn font by font.
#ifndef XFA_FOUNDATION_FONTS_CKL_TEXTFONT_H_
#define XFA_FOUNDATION_FONTS_CKL_TEXTFONT_H_

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_BlockArray;
class CKL_Font;
class CKL_SparseArray;
class CKL_Stream;
class CKL_TextFontManager;
class IKL_FileRead;
class IKL_FontEncoding;
struct KL_FontDescriptor;

// No font holds the glyph.
constexpr KL_INT32 KL_TEXTFONT_NOGLYPH = 0xFFFF;

class CKL_TextFont {
 public:
  // Drops one reference; at zero the manager forgets the font and the object
  // is destroyed. Returns the new count.
  KL_INT32 Release();
  CKL_TextFont* Retain();
  // A font with these styles: this one (retained) when they are its own,
  // else a new object over a clone of the face with a synthetic weight and
  // slant. Null when memory fails.
  CKL_TextFont* DeriveFont(KL_UINT32 styles);
  void GetFamilyName(CKL_WideString& name) const;
  void GetPsName(CKL_WideString& name) const;
  KL_UINT32 GetFontStyles() const;
  KL_UINT8 GetCharset() const;
  // Advance in 1/1000 em (substitutes asked when the face lacks the
  // character); false and -1 when no font measures it.
  bool GetCharWidth(char16_t ch, KL_INT32& width) { return CharWidth(ch, width, true); }
  // Tagged glyph index, KL_TEXTFONT_NOGLYPH when no font has it.
  KL_INT32 GetGlyphIndex(char16_t ch) { return GlyphIndex(ch, true); }
  KL_INT32 GetAscent() const;
  KL_INT32 GetDescent() const;
  // The glyph's box {x, y, width, height} in 1/1000 em, y upwards.
  bool GetCharBBox(char16_t ch, CKL_Rect& box) { return CharBBox(ch, box, true); }
  // The face's box {left, lower edge, width, height}.
  bool GetBBox(CKL_Rect& box) const;
  KL_INT32 GetItalicAngle() const;
  // Empties the caches of the font and its substitutes.
  void ResetCaches();
  // The font holding a tagged glyph: this one for untagged indexes, a
  // substitute by the tag, null for a tag beyond the list. Borrowed.
  CKL_TextFont* GetSubstFont(KL_INT32 glyph_index);

  // Borrowed: the engine face the glyphs are drawn with.
  CKL_Font* GetDeviceFont() const { return font_; }
  // Borrowed: the manager that made the font; null when none or when it
  // has been destroyed.
  CKL_TextFontManager* GetManager() const { return manager_link_ ? *manager_link_ : nullptr; }
  // The font no longer asks or notifies its manager.
  void DetachManager() { manager_link_.reset(); }

 private:
  friend CKL_TextFont* KL_LoadTextFont(const KL_FontDescriptor& descriptor, KL_UINT32 styles,
                                       KL_UINT16 code_page, CKL_TextFontManager* manager);
  friend CKL_TextFont* KL_LoadFontFromMemory(const KL_BYTE* data, KL_INT32 size,
                                             CKL_TextFontManager* manager);
  friend CKL_TextFont* KL_LoadFontFromFile(const char16_t* path, CKL_TextFontManager* manager);
  friend CKL_TextFont* KL_LoadFontFromStream(CKL_Stream* stream, CKL_TextFontManager* manager,
                                             bool take_over);
  friend CKL_TextFont* KL_CreateFont(CKL_Font* font, CKL_TextFontManager* manager);

  explicit CKL_TextFont(CKL_TextFontManager* manager);
  ~CKL_TextFont();
  CKL_TextFont(const CKL_TextFont&) = delete;
  CKL_TextFont& operator=(const CKL_TextFont&) = delete;

  bool LoadByName(const KL_FontDescriptor& descriptor, KL_UINT32 styles, KL_UINT16 code_page);
  bool LoadFromMemory(const KL_BYTE* data, KL_INT32 size);
  bool LoadFromFileRead(CKL_Stream* stream, bool take_over);
  bool AttachFont(CKL_Font* font);
  bool CreateCaches();

  KL_INT32 GlyphIndex(char16_t ch, bool allow_fallback);
  bool CharWidth(char16_t ch, KL_INT32& width, bool allow_fallback);
  bool CharBBox(char16_t ch, CKL_Rect& box, bool allow_fallback);

  KL_INT32 ref_count_ = 1;
  CKL_CriticalSection lock_;
  CKL_Font* font_ = nullptr;
  bool owns_font_ = false;
  // Shared with the manager, which clears it when it is destroyed, so that
  // fonts outliving it (derived ones included) never call it.
  std::shared_ptr<CKL_TextFontManager*> manager_link_;
  CKL_Stream* stream_ = nullptr;
  bool owns_stream_ = false;
  IKL_FileRead* file_read_ = nullptr;
  KL_UINT16 charset_ = 0xFFFF;
  // The slant the engine chose for a face asked italic that is not; the
  // device adapter draws the slant itself, so the engine's record keeps 0.
  KL_INT32 italic_angle_ = 0;
  // A derived font reads the face of the font it was derived from.
  CKL_TextFont* base_font_ = nullptr;
  std::unique_ptr<IKL_FontEncoding> encoding_;
  std::unique_ptr<CKL_SparseArray> widths_;
  std::unique_ptr<CKL_BlockArray> boxes_;
  std::unordered_map<char16_t, KL_INT32> box_index_;
  // Each holds one reference.
  std::vector<CKL_TextFont*> substitutes_;
  std::unordered_map<KL_UINT32, CKL_TextFont*> subst_by_range_;
};

// Each factory gives null when loading fails. The manager (may be null) is
// told when the font dies and supplies substitutes.
// By face name and styles through the engine's substitute loader.
CKL_TextFont* KL_LoadTextFont(const KL_FontDescriptor& descriptor, KL_UINT32 styles,
                              KL_UINT16 code_page, CKL_TextFontManager* manager);
// data is borrowed and must outlive the font.
CKL_TextFont* KL_LoadFontFromMemory(const KL_BYTE* data, KL_INT32 size,
                                    CKL_TextFontManager* manager);
CKL_TextFont* KL_LoadFontFromFile(const char16_t* path, CKL_TextFontManager* manager);
// With take_over the font takes the caller's reference to stream.
CKL_TextFont* KL_LoadFontFromStream(CKL_Stream* stream, CKL_TextFontManager* manager,
                                    bool take_over);
// Over the caller's face, which must outlive the font and is not freed.
CKL_TextFont* KL_CreateFont(CKL_Font* font, CKL_TextFontManager* manager);

#endif  // XFA_FOUNDATION_FONTS_CKL_TEXTFONT_H_
