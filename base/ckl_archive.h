// The compact binary archive: a plain concatenation of items with no header,
// tags or alignment, so the reader must know the sequence of types.
//
//   byte                        1 byte
//   int, uint32, float          4 bytes, least significant first (a float as
//                               its IEEE-754 single bits)
//   byte string                 length n as a 4-byte int, then the n bytes
//   wide string                 a byte-string item of the UTF-16LE units and
//                               a 2-byte zero terminator (n counts bytes,
//                               terminator included: "" gives n = 2)
//   raw block                   the bytes alone
#ifndef BASE_CKL_ARCHIVE_H_
#define BASE_CKL_ARCHIVE_H_

#include "base/ckl_binarybuf.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

// Writes archive items into its buffer (GetBuffer/GetSize give the archive).
// operator<< appends one item and returns the saver so calls chain. Each item
// is written whole or not at all: when room cannot be made the saver fails,
// writes no further items (so the archive stays a readable prefix) and
// IsFailed() reports it. Arguments must not point into the saver's own
// buffer.
class CKL_ArchiveSaver : public CKL_BinaryBuf {
 public:
  CKL_ArchiveSaver& operator<<(uint8_t value);
  CKL_ArchiveSaver& operator<<(int value);
  CKL_ArchiveSaver& operator<<(KL_UINT32 value);
  CKL_ArchiveSaver& operator<<(KL_FLOAT value);
  CKL_ArchiveSaver& operator<<(const CKL_ByteStringView& text);
  CKL_ArchiveSaver& operator<<(const CKL_WideString& text);
  CKL_ArchiveSaver& operator<<(const CKL_WideStringView& text);
  // The same item as for a CKL_WideString with that text; null is "".
  CKL_ArchiveSaver& operator<<(const char16_t* text);
  // A raw block of size bytes; nothing for a negative size or null data.
  void Write(const void* data, int size);

  // True once an item could not be written.
  bool IsFailed() const { return failed_; }

 private:
  // Appends size bytes as one item, or fails the saver.
  void Put(const void* data, int size);
  // Makes room for an item of size bytes, or fails the saver. False when the
  // saver has failed.
  bool ReserveItem(KL_INT64 size);

  bool failed_ = false;
};

// Reads archive items from a borrowed block, which must stay valid and
// unchanged while the loader reads. Every read checks the bytes remaining
// first and never reads past the block; a read that does not fit leaves its
// target as each operation says.
class CKL_ArchiveLoader : public CKL_Object {
 public:
  // Position 0. A null block or a negative size reads as empty.
  CKL_ArchiveLoader(const uint8_t* data, int size);

  // Reads a byte when one remains; else target and position are unchanged.
  CKL_ArchiveLoader& operator>>(uint8_t& value);
  // Read 4 bytes when at least 4 remain; else target and position are
  // unchanged.
  CKL_ArchiveLoader& operator>>(int& value);
  CKL_ArchiveLoader& operator>>(KL_UINT32& value);
  CKL_ArchiveLoader& operator>>(KL_FLOAT& value);
  // Fewer than 4 bytes left: nothing changes. Else reads the length n and
  // empties the target; when n > 0 and n bytes remain they become the target
  // and the position moves past them; otherwise (a negative or too large n)
  // the target stays empty and the position stays just after the length.
  CKL_ArchiveLoader& operator>>(CKL_ByteString& text);
  // A byte-string item read as UTF-16LE up to the first zero unit (an odd
  // last byte is ignored), with the same rules for short data.
  CKL_ArchiveLoader& operator>>(CKL_WideString& text);
  // Copies size bytes and advances when that many remain; false (nothing
  // read) when they do not or size is negative.
  bool Read(void* destination, int size);
  // The end test: no byte remains.
  bool IsEOF() const { return position_ >= size_; }
  // The bytes not read yet.
  KL_INT32 GetRemaining() const { return size_ - position_; }

 private:
  // Whether count more bytes remain.
  bool Has(KL_INT64 count) const { return count <= size_ - position_; }
  // Reads the next 4 bytes, least significant first; requires Has(4).
  KL_UINT32 Take32();
  // The length field and the bytes of a byte-string item; false when fewer
  // than 4 bytes remain. bytes is null when the item's data does not fit.
  bool TakeString(const uint8_t*& bytes, int& length);

  KL_INT32 position_ = 0;
  const uint8_t* data_ = nullptr;
  KL_INT32 size_ = 0;
};

#endif  // BASE_CKL_ARCHIVE_H_
