// CPDF_Rendition: a handle over a media rendition (ISO 32000-1, 13.2.3):
// its media clip ("C"), play parameters ("P") and screen parameters
// ("SP"), whose entries sit in must-honour ("MH") and best-effort ("BE")
// sub-dictionaries. Getters read "MH" when it has the entry, else "BE";
// setters write into the one their best_effort flag selects. The handle
// owns nothing; over a null dictionary getters give their defaults and
// setters do nothing.
#ifndef PDF_INTERACTIVE_CPDF_RENDITION_H_
#define PDF_INTERACTIVE_CPDF_RENDITION_H_

#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_Rendition {
 public:
  // Temporary-file permissions ("C" "P" "TF") by index.
  static constexpr int kPermissionCount = 4;
  static const char* const kPermissionNames[kPermissionCount];
  // Media player lists ("P" "PL") by kind: must use, alternate, not used.
  static constexpr int kPlayerKindCount = 3;
  static const char* const kPlayerKindKeys[kPlayerKindCount];

  // Points the handle at a new direct dictionary with S MR; the caller
  // stores it (or releases it). The dictionary is null when memory runs
  // out.
  CPDF_Rendition();
  explicit CPDF_Rendition(CPDF_Dictionary* dict) : dict_(dict) {}

  // Borrowed: the rendition dictionary, may be null.
  CPDF_Dictionary* GetDict() const { return dict_; }

  // Borrowed: "C", made with S MCD when missing (null without dictionary).
  CPDF_Dictionary* EnsureMediaClip();
  // Borrowed: "P", made with Type MediaPlayParams when missing.
  CPDF_Dictionary* EnsurePlayParams();

  // "N", the rendition's own name, as text; empty without it.
  CKL_WideString GetName() const;
  // "C" "CT", the media clip's content type; empty without it.
  CKL_ByteString GetContentType() const;

  // Media clip.
  void SetMediaClipName(const CKL_WideString& name);
  // Stores a reference to the file specification under "C" "D", making it
  // an indirect object of the document first when it is direct.
  void SetMediaClipFile(CPDF_Document* document, CPDF_Object* file_spec);
  void SetMediaClipContentType(const CKL_ByteString& content_type);
  // The index of "C" "P" "TF" (default TEMPNEVER); 0 for an unknown name.
  int GetPermission() const;
  // Writes nothing for an index outside 0..3.
  void SetPermission(int index);
  // "C" "Alt" as language, text, language, text...; false without pairs.
  bool GetMediaClipAltTexts(std::vector<CKL_WideString>& texts) const;
  void SetMediaClipAltTexts(const std::vector<CKL_WideString>& texts);
  CKL_ByteString GetMediaBaseURL() const;
  void SetMediaBaseURL(const CKL_ByteString& url, bool best_effort);

  // Play parameters.
  int GetVolume() const;  // -1
  void SetVolume(int volume, bool best_effort);
  bool IsControlBarVisible() const;  // false
  void SetControlBarVisible(bool visible, bool best_effort);
  int GetFitStyle() const;  // 5
  void SetFitStyle(int fit, bool best_effort);
  // -2 intrinsic, -1 infinite, else seconds (1 for a duration it cannot
  // read).
  int GetDuration() const;
  void SetDuration(int duration, bool best_effort);
  bool IsAutoPlay() const;  // true
  void SetAutoPlay(bool auto_play, bool best_effort);
  int GetRepeatCount() const;  // 1
  void SetRepeatCount(int count, bool best_effort);

  // Media players of a kind (0..2; any other kind: 0, null, -1).
  int CountMediaPlayers(int kind) const;
  // Borrowed: the player at the index, or null.
  CPDF_Dictionary* GetMediaPlayer(int kind, int index) const;
  // Adds the player (taken over when direct; an indirect one is stored as a
  // reference through table, and refused without one) unless it is listed
  // already; returns its index, -1 when it cannot be stored.
  int AddMediaPlayer(int kind, CPDF_Dictionary* player, CPDF_IndirectObjectTable* table = nullptr);
  void RemoveMediaPlayer(int kind, const CPDF_Dictionary* player);

  // Screen parameters.
  int GetWindowType() const;  // 3
  void SetWindowType(int type, bool best_effort);
  // 0x00BBGGRR; white without "B". Components × 255 truncated.
  KL_DWORD GetScreenBackgroundColor() const;
  // Stores each byte × 0.003921569 (single precision).
  void SetScreenBackgroundColor(KL_DWORD color, bool best_effort);
  KL_FLOAT GetScreenOpacity() const;  // 1
  void SetScreenOpacity(KL_FLOAT opacity, bool best_effort);
  int GetMonitor() const;  // 0
  void SetMonitor(int monitor, bool best_effort);

  // Floating window ("SP" "F").
  bool GetFloatingWindowSize(int& width, int& height) const;
  void SetFloatingWindowSize(int width, int height, bool best_effort);
  int GetFloatingWindowRelativeType() const;  // 0
  void SetFloatingWindowRelativeType(int type, bool best_effort);
  int GetFloatingWindowPosition() const;  // 4
  void SetFloatingWindowPosition(int position, bool best_effort);
  int GetFloatingWindowOffscreen() const;  // 1
  void SetFloatingWindowOffscreen(int offscreen, bool best_effort);
  bool HasFloatingWindowTitleBar() const;  // true
  void SetFloatingWindowTitleBar(bool title_bar, bool best_effort);
  bool FloatingWindowHasCloseButton() const;  // true
  void SetFloatingWindowCloseButton(bool close_button, bool best_effort);
  int GetFloatingWindowResizeType() const;  // 0
  void SetFloatingWindowResizeType(int type, bool best_effort);
  bool GetFloatingWindowTitle(std::vector<CKL_WideString>& texts) const;
  void SetFloatingWindowTitle(const std::vector<CKL_WideString>& texts, bool best_effort);

 private:
  CPDF_Dictionary* dict_ = nullptr;
};

// Borrowed: the entry of an outer dictionary ("C", "P", "SP") of the
// rendition, from "MH" when it has the key, else from "BE" (resolved); null
// when absent.
CPDF_Object* PDF_GetMHBEValue(const CPDF_Dictionary* rendition, const CKL_ByteStringView& outer,
                              const CKL_ByteStringView& key);
// Stores the value (taken over) under the key of "MH" or "BE" of the outer
// dictionary, creating them (direct) when missing. The value is released
// without a rendition.
void PDF_PutMHBEValue(CPDF_Dictionary* rendition, const CKL_ByteStringView& outer, bool best_effort,
                      const CKL_ByteStringView& key, CPDF_Object* value);
// Borrowed: an entry of the floating-window dictionary ("SP" "F").
CPDF_Object* PDF_GetFloatingWindowValue(const CPDF_Dictionary* rendition,
                                        const CKL_ByteStringView& key);
// Stores into the "F" the getter finds, or a new one (Type FWParams) under
// "MH" or "BE" when there is none.
void PDF_PutFloatingWindowValue(CPDF_Dictionary* rendition, bool best_effort,
                                const CKL_ByteStringView& key, CPDF_Object* value);
// Appends language and text of every pair of the array; false without a
// pair.
bool PDF_ReadMultiLanguageText(const CPDF_Array* array, std::vector<CKL_WideString>& texts);

#endif  // PDF_INTERACTIVE_CPDF_RENDITION_H_
