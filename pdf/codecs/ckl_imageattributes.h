// The attributes an image file's header tells (resolution, author and time
// texts, frame position, Exif data), filled by the format modules during a
// header read, and the Exif tag reader behind them.
#ifndef PDF_CODECS_CKL_IMAGEATTRIBUTES_H_
#define PDF_CODECS_CKL_IMAGEATTRIBUTES_H_

#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

// Exif (TIFF) tag numbers that GetTagValue answers in a form of their own.
constexpr KL_UINT16 KL_EXIFTAG_XRESOLUTION = 282;
constexpr KL_UINT16 KL_EXIFTAG_YRESOLUTION = 283;
constexpr KL_UINT16 KL_EXIFTAG_RESOLUTIONUNIT = 296;

// An extension of the image attributes that answers tag queries.
class IKL_ImageAttributeExt : public CKL_Object {
 public:
  virtual ~IKL_ImageAttributeExt() = default;
  // See CKL_ExifInfo::GetTagValue.
  virtual bool GetTagValue(KL_UINT16 tag, void* value) = 0;
};

// A raw Exif block (a TIFF structure, "II" or "MM" first) and the tag values
// parsed from it on first demand. Values may also be stored directly (the
// TIFF module does so from its tags).
class CKL_ExifInfo : public IKL_ImageAttributeExt {
 public:
  CKL_ExifInfo();
  ~CKL_ExifInfo() override;

  CKL_ExifInfo(const CKL_ExifInfo&) = delete;
  CKL_ExifInfo& operator=(const CKL_ExifInfo&) = delete;

  // Answers a tag of the first directory chain of the block. value points at
  // caller storage whose type depends on the tag:
  // - 282, 283 (X and Y resolution): a KL_UINT32 receiving the first four
  //   bytes of the value as stored (the numerator of a RATIONAL, in the
  //   block's byte order);
  // - 296 (resolution unit): a KL_UINT16 receiving the unit minus 1 (1 inch,
  //   2 centimetre);
  // - any other tag: a const KL_BYTE* receiving the value's bytes as stored,
  //   followed by a zero byte. Borrowed: valid until the block or the values
  //   change, or this object is destroyed.
  // A tag that is not stored answers true and leaves *value alone. False
  // when there are no values and none can be parsed: no block, a block that
  // is not a TIFF structure, an entry of unknown type, or no memory.
  bool GetTagValue(KL_UINT16 tag, void* value) override;

  // Replaces the raw block with a copy of size bytes of data (none when size
  // is 0) and forgets the values parsed from the old one. False, with no
  // block kept, when memory runs out.
  bool SetRawBlock(const KL_BYTE* data, KL_UINT32 size);
  // Takes over an owned block from KL_Alloc (null for none), as SetRawBlock.
  void AdoptRawBlock(KL_BYTE* data, KL_UINT32 size);
  // Borrowed: valid until the block changes. Null when there is none.
  const KL_BYTE* GetRawBlock() const { return raw_.get(); }
  KL_UINT32 GetRawBlockSize() const { return raw_size_; }

  // Stores size bytes of data under tag in host byte order, replacing the
  // tag's value. False when memory runs out.
  bool SetTagValue(KL_UINT16 tag, const void* data, KL_UINT32 size);
  // Forgets the block and every value. Never fails.
  void Clear();

 private:
  struct Value;

  // Reads the chain of directories into directory_; false when the block's
  // header is not a TIFF one.
  bool BuildDirectory();
  // Copies the value of every directory entry into values_.
  bool BuildValues();
  void ClearValues();
  const Value* FindValue(KL_UINT16 tag) const;
  KL_UINT16 Read16(KL_UINT32 offset) const;
  KL_UINT32 Read32(KL_UINT32 offset) const;

  std::unique_ptr<KL_BYTE, KL_FreeDeleter> raw_;
  KL_UINT32 raw_size_ = 0;
  bool big_endian_ = false;  // byte order of the block
  // Whether the values came from a big-endian block (else host order).
  bool values_big_endian_ = false;
  // Tag -> offset in the block of the 10 bytes after the entry's tag.
  CKL_MapPtrToPtr directory_{10};
  // Tag -> owned Value block (KL_Alloc).
  CKL_MapPtrToPtr values_{10};
};

// The record a header read fills. Fields the file does not tell keep their
// initial values.
class CKL_ImageAttributes {
 public:
  // Creates the Exif information; exif_info stays null when that allocation
  // fails.
  CKL_ImageAttributes();
  ~CKL_ImageAttributes();

  CKL_ImageAttributes(const CKL_ImageAttributes&) = delete;
  CKL_ImageAttributes& operator=(const CKL_ImageAttributes&) = delete;

  KL_INT32 x_resolution = -1;  // -1: not known
  KL_INT32 y_resolution = -1;
  KL_FLOAT aspect_ratio = -1.0f;
  KL_UINT16 resolution_unit = 0;
  CKL_ByteString author;
  char time[20] = {};
  KL_INT32 frame_left = 0;
  KL_INT32 frame_top = 0;
  KL_INT32 extra_values[2] = {};  // left to callers; no module writes them
  KL_INT32 bmp_compression = 0;
  std::unique_ptr<CKL_ExifInfo> exif_info;
};

#endif  // PDF_CODECS_CKL_IMAGEATTRIBUTES_H_
