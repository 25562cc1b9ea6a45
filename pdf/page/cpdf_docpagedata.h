// One document's page-data caches: what its pages share, loaded once and
// keyed by the PDF object it came from. The document's cache operations
// (CPDF_Document::GetColorSpace, GetIccProfile, GetFontFileStreamAcc, and
// with their kinds GetFontForDict, GetPattern, GetImage) fill it under the
// object table's lock; nothing here locks by itself.
#ifndef PDF_PAGE_CPDF_DOCPAGEDATA_H_
#define PDF_PAGE_CPDF_DOCPAGEDATA_H_

#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ckl_mapptrtoptr.h"
#include "base/kl_memory.h"
#include "pdf/document/fwd.h"

class CPDF_ColorSpace;
class CPDF_Font;
struct CPDF_FontUse;
class CPDF_ICCProfile;

class CPDF_DocPageData : public CKL_Object {
 public:
  // A cached record whose kind the page data does not know (patterns and
  // images): it is destroyed through the function stored with it.
  using RecordDestroyer = void (*)(void* record);

  // Borrowed: the document, which outlives its page data.
  explicit CPDF_DocPageData(CPDF_Document* document);
  // Destroys the fonts, patterns, images, colour spaces (through
  // CPDF_ColorSpace::Release), ICC profiles and font-file accessors, in
  // that order.
  ~CPDF_DocPageData();
  CPDF_DocPageData(const CPDF_DocPageData&) = delete;
  CPDF_DocPageData& operator=(const CPDF_DocPageData&) = delete;

  CPDF_Document* GetDocument() const { return document_; }

  // Lookups answer the cached record (borrowed, valid while the page data
  // lives) or null. The Add operations take the record over; false, with
  // the record still the caller's, when memory runs out.
  CPDF_Font* FindFont(const CPDF_Object* dict) const;
  // Fonts other than Type 3 get a holder count (cpdf_fontholder.h) and are
  // freed a while after their last holder goes, unless pinned.
  bool AddFont(const CPDF_Object* dict, CPDF_Font* font);
  // Keeps font (may be null or uncounted) for the page data's life.
  static void PinFont(CPDF_Font* font);
  // Called under the document's lock by the font's last holder: the font
  // joins the unused fonts kept, and the oldest beyond kUnusedFontsKept
  // are freed.
  void ParkFont(CPDF_FontUse* use);
  // How many unused counted fonts stay loaded for content that asks again.
  static constexpr size_t kUnusedFontsKept = 16;
  // Fonts loaded now (for tests).
  KL_INT32 CountFonts() const { return fonts_.GetCount(); }
  // The first cached font, in the order fonts were added, for which the
  // predicate answers true; null when none does.
  template <typename Predicate>
  CPDF_Font* FindFontIf(Predicate predicate) const {
    for (CPDF_Font* font : font_order_)
      if (predicate(font)) return font;
    return nullptr;
  }
  CPDF_ColorSpace* FindColorSpace(const CPDF_Object* array) const;
  bool AddColorSpace(const CPDF_Object* array, CPDF_ColorSpace* space);
  void* FindPattern(const CPDF_Object* object) const;
  bool AddPattern(const CPDF_Object* object, void* pattern, RecordDestroyer destroy);
  void* FindImage(KL_UINT32 objnum) const;
  bool AddImage(KL_UINT32 objnum, void* image, RecordDestroyer destroy);
  CPDF_ICCProfile* FindIccProfile(const CPDF_Stream* stream) const;
  bool AddIccProfile(const CPDF_Stream* stream, CPDF_ICCProfile* profile);
  CPDF_StreamAccessor* FindFontFile(const CPDF_Stream* stream) const;
  bool AddFontFile(const CPDF_Stream* stream, CPDF_StreamAccessor* accessor);
  // A font program's users: fonts that loaded it count (and give it back
  // when freed); any other caller pins it for the page data's life.
  void UseFontFile(const CPDF_Stream* stream, CPDF_StreamAccessor* accessor, bool pin);

  KL_INT32 CountColorSpaces() const { return color_spaces_.GetCount(); }
  KL_INT32 CountIccProfiles() const { return icc_profiles_.GetCount(); }
  KL_INT32 CountFontFiles() const { return font_files_.GetCount(); }

 private:
  struct Record {
    void* object;
    RecordDestroyer destroy;
  };
  static void* Find(const CKL_MapPtrToPtr& map, const void* key);
  static bool Add(CKL_MapPtrToPtr& map, const void* key, void* value);
  static void DestroyRecords(CKL_MapPtrToPtr& map);

  struct FontFileUse {
    const CPDF_Stream* stream = nullptr;
    KL_INT32 users = 0;
    bool pinned = false;
  };
  void FreeFont(CPDF_FontUse* use);
  void ReleaseFontFile(CPDF_StreamAccessor* accessor);

  CPDF_Document* document_;
  CKL_MapPtrToPtr fonts_{10};
  // Unused counted fonts, oldest first, with the serial they were parked
  // under (an entry whose serial is no longer the font's is stale).
  std::deque<std::pair<CPDF_FontUse*, KL_UINT64>> unused_fonts_;
  KL_UINT64 park_serial_ = 0;
  std::unordered_map<const CPDF_StreamAccessor*, FontFileUse> font_file_uses_;
  std::vector<CPDF_Font*> font_order_;  // the fonts of fonts_, oldest first
  CKL_MapPtrToPtr color_spaces_{10};
  CKL_MapPtrToPtr patterns_{10};
  CKL_MapPtrToPtr images_{10};
  CKL_MapPtrToPtr icc_profiles_{10};
  CKL_MapPtrToPtr font_files_{10};
};

#endif  // PDF_PAGE_CPDF_DOCPAGEDATA_H_
