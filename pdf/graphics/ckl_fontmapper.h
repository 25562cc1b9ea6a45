// CKL_FontMapper: finds a face that looks like a requested font when a PDF
// font has no program of its own: a standard-14 face, an installed system
// face of the same name or style, a CJK face for the document's code page,
// or one of the built-in substitutes. It keeps the list of installed faces
// the system font source reports.
#ifndef PDF_GRAPHICS_CKL_FONTMAPPER_H_
#define PDF_GRAPHICS_CKL_FONTMAPPER_H_

#include <memory>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/graphics/kl_freetype_fwd.h"

class CKL_FontMgr;
class CKL_SubstFont;
class IKL_SystemFontInfo;

class CKL_FontMapper : public CKL_Object {
 public:
  // Request flags (font-descriptor bits).
  static constexpr KL_DWORD kFlagFixedPitch = 1;
  static constexpr KL_DWORD kFlagSerif = 2;
  static constexpr KL_DWORD kFlagSymbolic = 4;
  static constexpr KL_DWORD kFlagScript = 8;
  static constexpr KL_DWORD kFlagItalic = 0x40;
  // The weight and italic angle passed are to be used.
  static constexpr KL_DWORD kFlagUseWeight = 0x80000;

  // Borrowed: mgr owns the mapper.
  explicit CKL_FontMapper(CKL_FontMgr* mgr);
  // Releases the system font source; destroys the standard and substitute
  // faces under the FreeType lock.
  virtual ~CKL_FontMapper();
  CKL_FontMapper(const CKL_FontMapper&) = delete;
  CKL_FontMapper& operator=(const CKL_FontMapper&) = delete;

  // Called with the manager's lock held. Null when nothing fits (a CJK or
  // other non-default charset without a face, unreadable font data).
  virtual FT_Face FindSubstFont(const CKL_ByteString& name, bool is_truetype, KL_DWORD flags,
                                int weight, int italic_angle, int code_page, CKL_SubstFont* subst);

  // Takes ownership of info and releases a previous source; null is
  // ignored.
  void SetSystemFontInfo(IKL_SystemFontInfo* info);
  // Borrowed: the source, or null.
  IKL_SystemFontInfo* GetSystemFontInfo() const { return font_info_; }
  // Called back by the source while it enumerates.
  void AddInstalledFont(const CKL_ByteString& name, int charset);
  // Builds the installed-face list once (a source is needed).
  void LoadFontList();
  // Lets the source start reading its faces for a list not built yet.
  void PrefetchFontList();

  // The installed-face list in enumeration order: an entry starting with a
  // space is an alias (a PostScript name) of the entry after it. Readers
  // call LoadFontList first when it is empty. Borrowed: valid until the
  // next LoadFontList.
  const std::vector<CKL_ByteString>& GetInstalledFonts() const { return installed_; }
  // The charsets seen, each once in the order first seen, and beside each
  // the first face enumerated with it.
  const std::vector<int>& GetCharsets() const { return charsets_; }
  const std::vector<CKL_ByteString>& GetCharsetFaces() const { return charset_faces_; }

  // The installed face whose normalised name equals normalized_name
  // (searched from the last entry), or empty.
  CKL_ByteString FindInstalledFont(const CKL_ByteString& normalized_name);
  // The first installed face whose name begins with prefix (an alias entry
  // yields the entry after it), or empty.
  CKL_ByteString FindInstalledFontByPrefix(const CKL_ByteStringView& prefix);

 private:
  // Face owned by the mapper, destroyed under the FreeType lock.
  struct FaceDeleter {
    void operator()(FT_Face face) const;
  };
  using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

  // Lists an installed face (or alias) with its normalised name.
  void AppendInstalled(const CKL_ByteString& entry);
  FT_Face UseStandardFace(int index);
  FT_Face UseMMFace(int std_index, int italic_angle, int weight, int pitch, CKL_SubstFont* subst);

  CKL_CriticalSection lock_;
  CKL_FontMgr* mgr_;
  std::vector<CKL_ByteString> installed_;
  // KL_NormalizeFaceName of each entry of installed_: every substitution
  // searches the whole list.
  std::vector<CKL_ByteString> normalized_installed_;
  bool list_loaded_ = false;
  FacePtr mm_sans_;
  FacePtr mm_serif_;
  CKL_ByteString last_added_;
  std::vector<int> charsets_;
  std::vector<CKL_ByteString> charset_faces_;
  IKL_SystemFontInfo* font_info_ = nullptr;
  FacePtr standard_faces_[14];
  // The programs the built-in faces read, kept while their faces live.
  std::vector<uint8_t> standard_data_[14];
  std::vector<uint8_t> mm_sans_data_;
  std::vector<uint8_t> mm_serif_data_;
};

// Case-insensitive lookup of name in the alias table of the standard 14; on
// a hit name becomes the standard name of its index. -1 when absent.
int KL_GetStandardFontIndex(CKL_ByteString& name);

// The standard name of index 0-13, or null.
const char* KL_GetStandardFontName(int index);

// The bytes of the first record with name_id, platform 1 and encoding 0 in
// a TrueType "name" table of size bytes; empty when there is none. Records
// whose string lies outside the table are skipped; a table too short for
// its header gives the empty string.
CKL_ByteString KL_GetNameTableString(const uint8_t* name_table, KL_UINT32 size, KL_UINT32 name_id);

// The face name with every space, "-" and "," removed, cut at a "+" after
// position 0, lower-cased per byte.
CKL_ByteString KL_NormalizeFaceName(const CKL_ByteString& name);

// 128, 134, 129 or 136 for code pages 932, 936, 949 and 950; 1 otherwise.
int KL_CharsetFromCodePage(int code_page);

#endif  // PDF_GRAPHICS_CKL_FONTMAPPER_H_
