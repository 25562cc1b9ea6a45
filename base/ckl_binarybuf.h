// Growable byte buffers: CKL_BinaryBuf, in which serialisers, escaping
// routines and codecs build their output, and its text appenders
// CKL_ByteTextBuf (bytes) and CKL_WideTextBuf (UTF-16 units).
//
// Sizes are signed 32-bit byte counts. The block comes from the memory
// manager (KL_Realloc) and is owned by the buffer. Growth is geometric: with
// the automatic step (0) a buffer grows to a multiple of max(capacity / 4,
// 128) bytes. When room cannot be made (memory exhausted, or a size beyond
// 0x7fffffff) the operation writes nothing, the old content stays intact and
// the failure is reported by the return value. One thread at a time.
#ifndef BASE_CKL_BINARYBUF_H_
#define BASE_CKL_BINARYBUF_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_BinaryBuf : public CKL_Object {
 public:
  // Empty: automatic step, no block, size and capacity 0.
  CKL_BinaryBuf() = default;
  // Allocates size bytes (uninitialised) with size = capacity = size; empty
  // when size <= 0 or the memory manager fails.
  explicit CKL_BinaryBuf(int size);
  ~CKL_BinaryBuf();
  CKL_BinaryBuf(const CKL_BinaryBuf&) = delete;
  CKL_BinaryBuf& operator=(const CKL_BinaryBuf&) = delete;

  // Borrowed: the content (null when there is no block). Valid until the
  // next operation that changes the buffer.
  uint8_t* GetBuffer() const { return data_; }
  int GetSize() const { return size_; }
  int GetCapacity() const { return capacity_; }

  // Makes room for size + add_size bytes. True when the room is there
  // (nothing happens when the capacity already suffices); false when the
  // total exceeds 0x7fffffff or the memory manager fails, content unchanged.
  bool ExpandBuf(int add_size);
  // Sets the grow step (0 = automatic), then makes room for size bytes in
  // total. False as ExpandBuf.
  bool EstimateSize(int size, int step = 0);

  // Appends size bytes; a null data only reserves and counts them (their
  // content is uninitialised). data may point into this buffer. Returns the
  // new size; 0 for a negative size or when room cannot be made (content
  // unchanged).
  int AppendBlock(const void* data, int size);
  // Inserts size bytes at position (0 to GetSize()), moving the tail up; a
  // null data leaves the gap uninitialised. data may point into this buffer.
  // Returns the new size; 0 for a position outside the content, a negative
  // size, or when room cannot be made (content unchanged).
  int InsertBlock(int position, const void* data, int size);
  // Appends count copies of byte. Returns the new size, or 0 as AppendBlock.
  int AppendFill(uint8_t byte, int count);
  // Replaces the content by a copy of size bytes (0 empties it, keeping the
  // block). False for a negative size or when room cannot be made (content
  // unchanged).
  bool CopyData(const void* data, int size);
  // Removes count bytes at start; ignored when there is no block, start < 0,
  // count < 0 or start + count > GetSize().
  void Delete(int start, int count);
  // Size 0; the block stays allocated. Also forgets a lost append.
  void Clear() {
    size_ = 0;
    lost_data_ = false;
  }

  // Whether an append or insert since the last Clear() wrote nothing
  // because room could not be made. Text built in many steps checks this
  // once at the end instead of every step.
  bool HasLostData() const { return lost_data_; }
  // Records a loss found by a caller (a part of the text that could not be
  // made), so that one check at the end sees it.
  void MarkLostData() { lost_data_ = true; }

  // Frees the old block and takes ownership of data, a block from KL_Alloc
  // (or null) holding size bytes: size = capacity = size (a negative size
  // counts as 0).
  void AttachData(void* data, int size);
  // Forgets the block without freeing it (the caller took it over through
  // GetBuffer): no block, size and capacity 0.
  void DetachBuffer();
  // Takes other's block and size (AttachData), leaving other empty.
  void TakeOver(CKL_BinaryBuf& other);

  // A new string holding a copy of the content (empty on allocation
  // failure).
  CKL_ByteString GetByteString() const;

 protected:
  // Appends size bytes of data (which must not point into this buffer) as
  // one step: all of them or, when room cannot be made, none. False then, or
  // for a negative size.
  bool AppendRaw(const void* data, int size);

 private:
  // Room for total bytes in all; see ExpandBuf.
  bool Reserve(KL_INT64 total);

  KL_INT32 grow_step_ = 0;
  uint8_t* data_ = nullptr;
  KL_INT32 size_ = 0;
  KL_INT32 capacity_ = 0;
  bool lost_data_ = false;
};

// A byte buffer that appends text. operator<< returns the buffer so calls
// chain; an append that cannot get room writes nothing (see CKL_BinaryBuf).
class CKL_ByteTextBuf : public CKL_BinaryBuf {
 public:
  CKL_ByteTextBuf& operator<<(const CKL_ByteStringView& text);
  // The signed decimal text of value ("-" for negatives, no leading zeros).
  CKL_ByteTextBuf& operator<<(int value);
  // The text of CKL_ByteString::FormatFloat for the value.
  CKL_ByteTextBuf& operator<<(double value);
  CKL_ByteTextBuf& operator<<(const CKL_ByteTextBuf& other);
  // Replaces the content by the text.
  CKL_ByteTextBuf& operator=(const CKL_ByteStringView& text);
  // Same as operator<<(int).
  void AppendDecimal(int value) { *this << value; }
  int GetLength() const { return GetSize(); }
};

// A byte buffer of UTF-16 units: its size in bytes is twice its length.
class CKL_WideTextBuf : public CKL_BinaryBuf {
 public:
  void AppendChar(char16_t ch);
  CKL_WideTextBuf& operator<<(const CKL_WideString& text);
  CKL_WideTextBuf& operator<<(const CKL_WideStringView& text);
  // The units of a zero-terminated text, terminator excluded; null appends
  // nothing.
  CKL_WideTextBuf& operator<<(const char16_t* text);
  // The same texts as CKL_ByteTextBuf writes, as UTF-16.
  CKL_WideTextBuf& operator<<(int value);
  CKL_WideTextBuf& operator<<(double value);
  CKL_WideTextBuf& operator<<(const CKL_WideTextBuf& other);
  // Replaces the content by the text.
  CKL_WideTextBuf& operator=(const CKL_WideString& text);
  // Units held: GetSize() / 2.
  int GetLength() const { return GetSize() / 2; }
  // A new string of GetLength() units (empty on allocation failure).
  CKL_WideString GetWideString() const;
};

#endif  // BASE_CKL_BINARYBUF_H_
