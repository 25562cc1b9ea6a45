// The shared, reference-counted buffer behind CKL_ByteString and
// CKL_WideString, and the copy-on-write operations both string classes are
// built from.
//
// A buffer is one block from the memory manager: three signed 32-bit words
// (reference count, length, allocated length), then allocated length + 1
// characters; the character at index length is always zero. A count of -1
// marks a locked buffer: it belongs to exactly one string and is never shared.
#ifndef BASE_CKL_STRINGDATA_H_
#define BASE_CKL_STRINGDATA_H_

#include <cstddef>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

struct CKL_StringData {
  KL_INT32 refs;          // 1 or more: sharers; -1: locked
  KL_INT32 length;        // characters in use
  KL_INT32 alloc_length;  // characters the block holds, terminator not counted

  // Returns an owned buffer of length bytes with count 1 and length set, its
  // terminator written; release with Release. Null for a length of 0 or
  // below, for a block that would exceed 0x7fffffff bytes, or when the memory
  // manager fails.
  static CKL_StringData* Create(int length);
  // The same for 16-bit characters; release with ReleaseWide.
  static CKL_StringData* CreateWide(int length);
  // Returns an owned buffer as Create holding a copy of the bytes, in a
  // block that goes on past the terminator with extra_size bytes at
  // *extra_offset from the buffer's start, aligned for any pointer: room for
  // a record kept in the same block as its text. The extra bytes are the
  // caller's; the whole block is freed when the count drops to zero, as any
  // buffer's. Null as Create.
  static CKL_StringData* CreateWithExtra(const char* bytes, int length, size_t extra_size,
                                         size_t* extra_offset);
  // Drops one reference: frees the block when the count was 1 or the buffer
  // was locked. Null is ignored.
  static void Release(CKL_StringData* data);
  static void ReleaseWide(CKL_StringData* data);

  char* Bytes() { return reinterpret_cast<char*>(this + 1); }
  const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
  char16_t* Units() { return reinterpret_cast<char16_t*>(this + 1); }
  const char16_t* Units() const { return reinterpret_cast<const char16_t*>(this + 1); }
  bool IsLocked() const { return refs < 0; }
  // Count 1 or locked: this string may write the characters in place.
  bool IsPrivate() const { return refs == 1 || refs < 0; }
};
static_assert(sizeof(CKL_StringData) == 12, "three 32-bit header words");

// The string operations shared by both widths, over the buffer pointer a
// string holds (`data` may be null: the empty string). Every operation that
// needs a new buffer leaves the string as it was when the memory manager
// fails, and reports that with a false or null result.
template <typename CharT>
struct CKL_StringCore {
  using View = CKL_StringViewTemplate<CharT>;

  static CharT* Chars(CKL_StringData* data);
  static const CharT* Chars(const CKL_StringData* data);
  static CKL_StringData* Create(int length);
  static void Release(CKL_StringData* data);
  // Returns an owned buffer holding a copy of the text; null for an empty
  // text or on failure.
  static CKL_StringData* CreateCopy(const CharT* text, int length);
  // Returns an owned buffer for the concatenation of two texts; null when
  // both are empty, when the sum exceeds 0x7fffffff or on failure.
  static CKL_StringData* CreateConcat(View a, View b);
  // Returns a new reference to `src` (or a private copy when it is locked).
  static CKL_StringData* Share(CKL_StringData* src);

  // Drops the buffer and sets `data` to null.
  static void Empty(CKL_StringData*& data);
  // Replaces the content by a copy of the text (length 0 empties).
  static bool AssignCopy(CKL_StringData*& data, int length, const CharT* text);
  // String assignment: shares unless either side is locked.
  static void Assign(CKL_StringData*& data, CKL_StringData* src);
  static bool CopyBeforeWrite(CKL_StringData*& data);
  static bool AllocBeforeWrite(CKL_StringData*& data, int length);
  static CharT* GetBuffer(CKL_StringData*& data, int min_length);
  static int ReleaseBuffer(CKL_StringData*& data, int new_length);
  static CharT* LockBuffer(CKL_StringData*& data);
  static void Reserve(CKL_StringData*& data, int length);
  static bool ConcatInPlace(CKL_StringData*& data, int length, const CharT* text);
  static bool ConcatCopy(CKL_StringData*& data, int length1, const CharT* text1, int length2,
                         const CharT* text2);
  // Returns an owned buffer of copy_length + extra_length characters holding
  // copy_length characters of `src` from copy_index (null when the sum is 0).
  static CKL_StringData* AllocCopy(const CKL_StringData* src, int copy_length, int copy_index,
                                   int extra_length);
  // Returns a new reference for the substring (shared when it is the whole
  // string), after clipping as Mid documents.
  static CKL_StringData* Mid(CKL_StringData* src, int first, int count);

  static int Insert(CKL_StringData*& data, int index, CharT ch);
  static int Delete(CKL_StringData*& data, int index, int count);
  static int Remove(CKL_StringData*& data, CharT ch);
  static void TrimRight(CKL_StringData*& data, View set);
  static void TrimLeft(CKL_StringData*& data, View set);
  // Replaces non-overlapping occurrences of `from` left to right. With
  // stop_at_zero, only the characters before the first zero character are
  // searched. Returns the number replaced.
  static int Replace(CKL_StringData*& data, View from, View to, bool stop_at_zero);
  // -1, 0 or 1: units compared as unsigned values, then the shorter is less.
  static int Compare(View a, View b);
};

extern template struct CKL_StringCore<char>;
extern template struct CKL_StringCore<char16_t>;

#endif  // BASE_CKL_STRINGDATA_H_
