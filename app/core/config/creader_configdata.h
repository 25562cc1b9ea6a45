// The program's configuration data block: numbers, texts, wide texts and
// images under 32-bit keys, read from a private copy of the block's bytes.
#ifndef APP_CORE_CONFIG_CREADER_CONFIGDATA_H_
#define APP_CORE_CONFIG_CREADER_CONFIGDATA_H_

#include <memory>
#include <vector>

#include "base/ckl_sortedptrmap.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class CKL_ByteString;
class CKL_WideString;

// The block begins with the 16-byte magic, then the entry count and the
// entries (key, value offset, reserved), 32-bit little-endian. A value is a
// type (1 integers, 2 flate-compressed byte strings, 3 UTF-16LE strings,
// 4 flate-compressed BMP files), an item count and the items.
//
// The block comes from outside the program, so every count, offset and
// length is checked against the block's size: what does not fit is "not
// found" (false, and an empty output for the text and image lookups).
class CReader_ConfigData {
 public:
  // The resource that carries the block in the program's resources.
  static constexpr const char16_t kResourceType[] = u"CONFIGRES";
  static constexpr KL_UINT32 kResourceId = 954;

  CReader_ConfigData() = default;
  virtual ~CReader_ConfigData() = default;
  CReader_ConfigData(const CReader_ConfigData&) = delete;
  CReader_ConfigData& operator=(const CReader_ConfigData&) = delete;

  // Replaces the data with a copy of length bytes; the index is dropped.
  void SetData(const KL_BYTE* bytes, KL_UINT32 length);
  // Indexes the entries that lie within the block; of two entries with one
  // key the later wins. The magic is not compared.
  void BuildIndex();

  bool GetInteger(KL_UINT32 key, KL_INT32& value) const { return GetIntegerAt(key, 0, value); }
  bool GetIntegerAt(KL_UINT32 key, KL_INT32 index, KL_INT32& value) const;
  // Item decompressed; true with an empty text when it inflates to nothing.
  bool GetString(KL_UINT32 key, CKL_ByteString& text) const { return GetStringAt(key, 0, text); }
  bool GetStringAt(KL_UINT32 key, KL_INT32 index, CKL_ByteString& text) const;
  bool GetWideString(KL_UINT32 key, CKL_WideString& text) const {
    return GetWideStringAt(key, 0, text);
  }
  bool GetWideStringAt(KL_UINT32 key, KL_INT32 index, CKL_WideString& text) const;
  // The item's BMP file copied into bitmap (no alpha); false when it does
  // not inflate or is no bitmap the engine takes.
  bool GetBitmap(KL_UINT32 key, CKL_Bitmap& bitmap) const { return GetBitmapAt(key, 0, bitmap); }
  bool GetBitmapAt(KL_UINT32 key, KL_INT32 index, CKL_Bitmap& bitmap) const;

 private:
  // The bytes of item index of the key's value if the value has the type
  // and the item lies within the block; null otherwise.
  const KL_BYTE* FindItem(KL_UINT32 key, KL_UINT32 type, KL_INT32 index, KL_UINT32* length) const;

  std::vector<KL_BYTE> data_;
  std::unique_ptr<CKL_SortedPtrMap> index_;  // null until BuildIndex
};

#endif  // APP_CORE_CONFIG_CREADER_CONFIGDATA_H_
