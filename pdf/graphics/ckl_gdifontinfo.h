// CKL_GdiFontInfo: the engine's system font source. It answers the
// contract of IKL_SystemFontInfo through fontconfig and reads of the font
// files: SFNT faces only, Windows charsets derived from fontconfig's
// language coverage, standard-14 and Windows CJK face names translated to
// the faces the system has.
#ifndef PDF_GRAPHICS_CKL_GDIFONTINFO_H_
#define PDF_GRAPHICS_CKL_GDIFONTINFO_H_

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/kl_memory.h"
#include "pdf/graphics/ikl_systemfontinfo.h"

class CKL_GdiFontInfo final : public IKL_SystemFontInfo, public CKL_Object {
 public:
  // Cheap: fontconfig is first asked when a request comes.
  CKL_GdiFontInfo();

  void Release() override;
  // Lists, by family name then file, the SFNT faces whose family does not
  // start with "@", each family once per charset it covers.
  bool EnumFontList(CKL_FontMapper* mapper) override;
  KL_FONTHANDLE MapFont(int weight, bool italic, int charset, int pitch_family,
                        const char* face_name, bool& exact) override;
  // Always null, as on the system this source stands for.
  KL_FONTHANDLE GetFont(const char* face_name) override { return nullptr; }
  // Table 0 is the member's data from its offset table to the end of the
  // file; 'ttcf' the whole collection (0 for a single font).
  KL_UINT32 GetFontData(KL_FONTHANDLE font, KL_UINT32 table, uint8_t* buffer,
                        KL_UINT32 size) override;
  bool GetFaceName(KL_FONTHANDLE font, CKL_ByteString& name) override;
  bool GetFontCharset(KL_FONTHANDLE font, int& charset) override;
  void DeleteFont(KL_FONTHANDLE font) override;
  // Reads the faces' families and charsets on a thread of its own; the
  // next EnumFontList waits for it. And, on another thread, matches the
  // faces the standard fonts' names stand for, which a document's fonts
  // without a program ask for first. Once only.
  void PrefetchFontList() override;

  // The face name a Japanese request falls back to.
  static CKL_ByteString JapaneseSubstitute(const CKL_ByteString& name, int weight,
                                           int pitch_family);
  // The face name a GB2312 request falls back to (resolving KaiTi and
  // FangSong against the installed faces).
  CKL_ByteString ChineseSubstitute(const CKL_ByteString& name, int weight, int pitch_family);

 private:
  // Waits for a prefetch still running.
  ~CKL_GdiFontInfo();

  // One face of the list: its family, file and the charsets it covers.
  struct ListedFace {
    std::string family;
    std::string file;
    std::vector<int> charsets;
  };
  // The usable faces sorted by family, then file.
  static std::vector<ListedFace> ReadFaces();

  // The face fontconfig matches to a request, made once per request (the
  // answers never change for the process's configuration): a request
  // being matched on another thread is waited for.
  KL_FONTHANDLE CreateFont(int weight, bool italic, int charset, int pitch_family,
                           const CKL_ByteString& face_name, bool* matched_name);
  static KL_FONTHANDLE MatchFont(int weight, bool italic, int charset, int pitch_family,
                                 const CKL_ByteString& face_name, bool* matched_name);
  struct Matches;
  CKL_ByteString ResolvePrefix(const char* prefix, CKL_ByteString& resolved);

  CKL_FontMapper* mapper_ = nullptr;
  std::thread prefetch_;
  std::unique_ptr<Matches> matches_;
  std::thread warm_;
  std::vector<ListedFace> prefetched_;
  CKL_ByteString last_face_;
  CKL_ByteString kaiti_;
  CKL_ByteString fangsong_;
};

// Returns an owned source; release with Release(). Null when memory runs
// out.
IKL_SystemFontInfo* KL_CreateGdiFontInfo();

#endif  // PDF_GRAPHICS_CKL_GDIFONTINFO_H_
