// CPDF_ApCharacteristics: a handle over a widget's appearance
// characteristics dictionary ("MK"): rotation, border and background
// colours, captions, icons, icon fit and caption position. A null
// dictionary reads empty and ignores writes.
#ifndef PDF_INTERACTIVE_CPDF_APCHARACTERISTICS_H_
#define PDF_INTERACTIVE_CPDF_APCHARACTERISTICS_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_ApCharacteristics {
 public:
  // Colour types, as for default appearances.
  enum : int { kColorNone = 0, kColorGray = 1, kColorRGB = 2, kColorCMYK = 3 };

  explicit CPDF_ApCharacteristics(CPDF_Dictionary* mk) : dict_(mk) {}
  CPDF_Dictionary* GetDict() const { return dict_; }

  bool HasMKEntry(const CKL_ByteString& key) const;
  void RemoveMKEntry(const CKL_ByteString& key);

  KL_INT32 GetRotation() const;
  void SetRotation(KL_INT32 degrees);

  // The colour under the key ("BC" or "BG") as ARGB, channels truncated.
  KL_DWORD GetColor(int& type, const CKL_ByteString& key) const;
  KL_FLOAT GetOriginalColorComponent(int index, const CKL_ByteString& key) const;
  void GetOriginalColor(int& type, KL_FLOAT components[4], const CKL_ByteString& key) const;
  // Rewrites the array under the key (an empty one for an unknown type).
  void SetColor(int type, KL_DWORD argb, const CKL_ByteString& key);

  CKL_WideString GetCaption(const CKL_ByteString& key) const;
  void SetCaption(const CKL_ByteString& bytes, const CKL_ByteString& key);
  void SetCaption(const CKL_WideString& text, const CKL_ByteString& key);

  CPDF_Stream* GetIcon(const CKL_ByteString& key) const;
  // Stores a reference to the stream through the table; a stream that is
  // not yet an indirect object is first made one. Null removes the key.
  void SetIcon(CPDF_Stream* icon, const CKL_ByteString& key, CPDF_IndirectObjectTable* table);

  CPDF_Dictionary* GetIconFit() const;
  // Null removes "IF"; the dictionary already stored changes nothing; any
  // other is stored as a copy (the caller keeps its dictionary).
  void SetIconFit(CPDF_Dictionary* icon_fit);

  KL_INT32 GetTextPosition() const;
  // 0 removes "TP".
  void SetTextPosition(KL_INT32 position);

 private:
  CPDF_Dictionary* dict_;
};

#endif  // PDF_INTERACTIVE_CPDF_APCHARACTERISTICS_H_
