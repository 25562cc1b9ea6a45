// CKL_FontMgr: the process-wide owner of the FreeType library and of a
// reference-counted cache of faces opened on system font data, and the
// entry to the font mapper. The graphics module makes one at start-up.
//
// A system font no font uses any more is kept for a while (the last few,
// within a byte budget) so the next document asking for it does not read
// the file again: a CJK collection is about 20 MB, and each form that
// types Chinese text would otherwise read it anew.
//
// Lock order: the manager's lock, then the mapper's lock; the manager's
// lock, then the graphics module's FreeType lock.
#ifndef PDF_GRAPHICS_CKL_FONTMGR_H_
#define PDF_GRAPHICS_CKL_FONTMGR_H_

#include <cstddef>
#include <deque>
#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_mapbytestringtoptr.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/graphics/kl_freetype_fwd.h"

class CKL_FontMapper;
class CKL_SubstFont;
class IKL_SystemFontInfo;

class CKL_FontMgr : public CKL_Object {
 public:
  // Makes the lock, the face cache and the mapper. GetMapper() is null when
  // memory ran out.
  CKL_FontMgr();
  // Empties the process's face measures (ckl_facemeasures.h), destroys the
  // mapper, then every cache entry (faces under the FreeType
  // lock, then their data), then the FreeType library.
  ~CKL_FontMgr();
  CKL_FontMgr(const CKL_FontMgr&) = delete;
  CKL_FontMgr& operator=(const CKL_FontMgr&) = delete;

  // Borrowed: the FreeType library, made on first use; valid while the
  // manager lives. Null when FreeType cannot start.
  FT_Library GetFTLibrary();
  // Gives the mapper the system font source (it then owns it and releases a
  // previous one); null is ignored.
  void SetSystemFontInfo(IKL_SystemFontInfo* info);
  // Borrowed: the mapper, valid while the manager lives.
  CKL_FontMapper* GetMapper() const { return mapper_.get(); }

  // The mapper's face for the request, filling subst. Borrowed: a cached
  // face is counted and handed back through ReleaseFace; standard and
  // substitute faces live until the manager goes. Null when nothing fits.
  FT_Face FindSubstFont(const CKL_ByteString& face_name, bool is_truetype, KL_DWORD flags,
                        int weight, int italic_angle, int code_page, CKL_SubstFont* subst);
  // Counts down the cache entry holding face; at zero the entry is kept
  // among the most recently freed (the oldest kept ones beyond the limits
  // are destroyed). Faces the cache does not hold, or holds only as kept,
  // are ignored.
  void ReleaseFace(FT_Face face);

  // The cached face of a single font, counted up; data receives the entry's
  // font data. Null when absent.
  FT_Face GetCachedFace(const CKL_ByteString& face_name, int weight, bool italic, uint8_t*& data);
  // Opens face face_index on data (taking ownership of it, a block from
  // KL_Alloc, even on failure) and stores it with count 1. Null when no face
  // opens; the data is then freed.
  FT_Face AddCachedFace(const CKL_ByteString& face_name, int weight, bool italic, uint8_t* data,
                        KL_UINT32 size, int face_index);
  // The same for collections, keyed by size and checksum; the member is the
  // one whose offset in the collection header equals font_offset (member 0
  // when none does).
  FT_Face GetCachedTTCFace(KL_UINT32 ttc_size, KL_UINT32 checksum, KL_UINT32 font_offset,
                           uint8_t*& data);
  FT_Face AddCachedTTCFace(KL_UINT32 ttc_size, KL_UINT32 checksum, uint8_t* data, KL_UINT32 size,
                           KL_UINT32 font_offset);
  // Returns an owned face on memory at pixel size 64, not cached; release
  // with KL_DoneFace. data must outlive the face. Null on failure.
  FT_Face OpenFace(const uint8_t* data, KL_UINT32 size, int face_index);

  // Number of cache entries some font uses (for tests and diagnostics).
  int GetCacheEntryCount();
  // Number of entries no font uses, kept for the next document.
  int GetKeptEntryCount();
  // How many unused entries are kept, and their font data's total size at
  // most; entries past either are destroyed at once, oldest first. 0 keeps
  // none.
  void SetKeptLimits(int entries, size_t bytes);
  // Destroys every kept entry.
  void DropKeptEntries();

  static constexpr int kDefaultKeptEntries = 4;
  static constexpr size_t kDefaultKeptBytes = size_t{64} << 20;

 private:
  struct CacheEntry;
  struct MapperDeleter {
    void operator()(CKL_FontMapper* mapper) const;
  };

  void DestroyEntry(CacheEntry* entry);
  // Takes an entry out of the kept list when it is in use again.
  void Revive(CacheEntry* entry);
  // Destroys a kept entry stored under key, about to be replaced.
  void DropKeptUnder(const CKL_ByteString& key);
  // Destroys the oldest kept entries until the kept ones fit the limits.
  void TrimKept();
  FT_Face TTCMemberFace(CacheEntry* entry, KL_UINT32 font_offset);

  CKL_CriticalSection lock_;
  std::unique_ptr<CKL_FontMapper, MapperDeleter> mapper_;
  CKL_MapByteStringToPtr face_cache_{10};
  // Unused entries, oldest first; they stay in face_cache_ too.
  std::deque<CacheEntry*> kept_;
  size_t kept_bytes_ = 0;
  int kept_limit_ = kDefaultKeptEntries;
  size_t kept_byte_limit_ = kDefaultKeptBytes;
  FT_Library library_ = nullptr;
};

// Destroys a face under the FreeType lock; null is ignored.
void KL_DoneFace(FT_Face face);

// Borrowed: the FreeType lock of the graphics module, or null before the
// engine starts (KL_ScopedLock then locks nothing).
CKL_CriticalSection* KL_GetFreeTypeLock();

// Borrowed: the font manager of the graphics module, or null.
CKL_FontMgr* KL_GetFontMgr();

// The 32-bit sum of the first 1024 bytes of a collection read as 256
// little-endian words; a shorter collection counts as zero-filled.
KL_UINT32 KL_TTCChecksum(const uint8_t* data, KL_UINT32 size);

// The member index of font_offset in a collection header (big-endian
// count at byte 8, offsets from byte 12), bounded by size; 0 when no entry
// equals it. count receives the number of members the header can hold.
int KL_TTCFaceIndex(const uint8_t* data, KL_UINT32 size, KL_UINT32 font_offset,
                    int* count = nullptr);

#endif  // PDF_GRAPHICS_CKL_FONTMGR_H_
