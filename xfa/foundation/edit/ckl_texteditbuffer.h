// The edit engine's text store: UTF-16 units in chunks of a fixed size taken
// from one fixed-block pool, so that an edit in a long text moves at most one
// chunk's units. Optimize merges the fragments edits leave behind, in steps a
// pause check can interrupt. The engine keeps its paragraph mark as the last
// unit; the buffer itself gives no unit a meaning.
#ifndef XFA_FOUNDATION_EDIT_CKL_TEXTEDITBUFFER_H_
#define XFA_FOUNDATION_EDIT_CKL_TEXTEDITBUFFER_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "xfa/foundation/edit/ikl_chariterator.h"

class IKL_BlockAllocator;
class IKL_PauseCheck;

class CKL_TextEditBuffer : public CKL_Object {
 public:
  // Returns an owned empty buffer of one empty chunk, or null when
  // chunk_size is below 1 or memory fails; release with Release().
  static CKL_TextEditBuffer* Create(KL_INT32 chunk_size);
  ~CKL_TextEditBuffer();
  CKL_TextEditBuffer(const CKL_TextEditBuffer&) = delete;
  CKL_TextEditBuffer& operator=(const CKL_TextEditBuffer&) = delete;

  void Release() { delete this; }
  // Drops all units and starts a new pool for the new size. False (nothing
  // changed) for a size below 1 or when memory fails.
  bool SetChunkSize(KL_INT32 chunk_size);
  KL_INT32 GetChunkSize() const { return chunk_size_; }
  KL_INT32 GetTextLength() const { return length_; }
  // False (the buffer then empty) when memory fails.
  bool SetText(const char16_t* text, KL_INT32 length);
  void GetText(CKL_WideString& text) const { GetRange(text, 0, length_); }
  // 0 outside the text.
  char16_t GetCharAt(KL_INT32 index) const;
  // count units from start (clipped to the text); the result ends at its
  // first U+0000.
  void GetRange(CKL_WideString& text, KL_INT32 start, KL_INT32 count) const;
  // Inserts count units at position (clipped to 0..length). Returns the new
  // length, or -1 (nothing changed) when memory fails.
  KL_INT32 Insert(KL_INT32 position, const char16_t* units, KL_INT32 count);
  // Removes count units from start (clipped to the text).
  void Delete(KL_INT32 start, KL_INT32 count);
  // Every unit from becomes to.
  void ReplaceUnits(char16_t from, char16_t to);
  // Empties the text; with release the chunks go back to the pool too.
  void Clear(bool release);
  // 1 when done, 0 when the pause check (may be null) stopped it; a later
  // call goes on.
  KL_INT32 Optimize(IKL_PauseCheck* pause);

  // What the iterators read. A chunk is its used count then its units.
  KL_INT32 CountChunks() const { return static_cast<KL_INT32>(chunks_.size()); }
  KL_INT32 ChunkUsed(KL_INT32 chunk) const { return *UsedOf(chunks_[chunk]); }
  const char16_t* ChunkUnits(KL_INT32 chunk) const { return UnitsOf(chunks_[chunk]); }
  // The chunk and offset of index; index == length gives the end of the
  // last chunk (chunk -1 when there are no chunks).
  void Locate(KL_INT32 index, KL_INT32& chunk, KL_INT32& offset) const;
  // Grows with every change, so iterators know when to locate again.
  KL_UINT32 GetRevision() const { return revision_; }

 private:
  explicit CKL_TextEditBuffer(KL_INT32 chunk_size) : chunk_size_(chunk_size) {}
  static KL_INT32* UsedOf(void* chunk) { return static_cast<KL_INT32*>(chunk); }
  static const KL_INT32* UsedOf(const void* chunk) { return static_cast<const KL_INT32*>(chunk); }
  static char16_t* UnitsOf(void* chunk) {
    return reinterpret_cast<char16_t*>(static_cast<KL_BYTE*>(chunk) + sizeof(KL_INT32));
  }
  static const char16_t* UnitsOf(const void* chunk) {
    return reinterpret_cast<const char16_t*>(static_cast<const KL_BYTE*>(chunk) + sizeof(KL_INT32));
  }
  bool MakePool(KL_INT32 chunk_size);
  void* NewChunk();
  void FreeChunk(void* chunk);
  void FreeAll();
  void Changed() {
    changed_ = true;
    ++revision_;
  }

  KL_INT32 chunk_size_;
  KL_INT32 length_ = 0;
  bool changed_ = false;
  KL_UINT32 revision_ = 0;
  std::vector<void*> chunks_;
  IKL_BlockAllocator* pool_ = nullptr;
};

// Walks a buffer it borrows (which must outlive it). With a mask character
// every unit but the buffer's last (the paragraph mark) reads as the mask.
// An edit of the buffer is noticed: the iterator then stands at the same
// absolute index, clipped to the text.
class CKL_TextEditBufferIterator final : public IKL_CharIterator, public CKL_Object {
 public:
  explicit CKL_TextEditBufferIterator(const CKL_TextEditBuffer* buffer, char16_t mask = 0);

  void Release() override { delete this; }
  bool Next(bool backward) override;
  char16_t GetChar() override;
  void SetAt(KL_INT32 index) override;
  KL_INT32 GetAt() override {
    Sync();
    return index_;
  }
  // Tail: on the last unit before the paragraph mark.
  bool IsAtEnd(bool tail) override;
  IKL_CharIterator* Clone() override;
  void SetMaskChar(char16_t mask) { mask_ = mask; }

 private:
  void Sync();

  const CKL_TextEditBuffer* buffer_;
  KL_INT32 chunk_ = 0;
  KL_INT32 offset_ = 0;
  KL_INT32 index_ = 0;
  char16_t mask_;
  KL_UINT32 revision_;
};

// The same walk over a string of its own (shared, not copied).
class CKL_StringCharIterator final : public IKL_CharIterator, public CKL_Object {
 public:
  explicit CKL_StringCharIterator(const CKL_WideString& text) : text_(text) {}

  void Release() override { delete this; }
  bool Next(bool backward) override;
  char16_t GetChar() override;
  // Indexes outside the string are ignored.
  void SetAt(KL_INT32 index) override;
  KL_INT32 GetAt() override { return index_; }
  bool IsAtEnd(bool tail) override;
  IKL_CharIterator* Clone() override;

 private:
  CKL_WideString text_;
  KL_INT32 index_ = 0;
};

#endif  // XFA_FOUNDATION_EDIT_CKL_TEXTEDITBUFFER_H_
