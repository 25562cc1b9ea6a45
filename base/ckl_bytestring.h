// CKL_ByteString: the string of 8-bit units (PDF names, keys, literal and hex
// strings, paths in the system code page, UTF-8 text, formatted numbers).
//
// One pointer to a shared CKL_StringData buffer: copies share it and every
// write makes a shared buffer private first (copy on write). The contents may
// hold any bytes, zero included; the length delimits the string and a zero
// byte is always kept behind the last one. A string with no buffer and one
// whose buffer has length 0 are both empty and equal everywhere.
//
// Reference counts are plain integers: a string belongs to one thread at a
// time; hand another thread a copy made there or the whole string.
//
// Allocation failure: the operations that need a new buffer leave the string
// as it was (a constructor leaves it empty); GetBuffer and LockBuffer then
// return null.
#ifndef BASE_CKL_BYTESTRING_H_
#define BASE_CKL_BYTESTRING_H_

#include <cstdarg>

#include "base/ckl_stringdata.h"
#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_types.h"

struct CKL_CharMap;

class CKL_ByteString {
 public:
  CKL_ByteString() = default;
  // A negative length measures up to the terminating zero (null then gives
  // the empty string); length 0 gives the empty string; otherwise a private
  // copy of length bytes.
  CKL_ByteString(const char* text, int length = -1);  // NOLINT: implicit by design
  // A length of 0 or below gives the empty string (no measuring).
  CKL_ByteString(const uint8_t* data, int length);
  // One byte, also when it is zero.
  explicit CKL_ByteString(char ch);
  // Shares the buffer; copies the bytes when the source is locked.
  CKL_ByteString(const CKL_ByteString& other);
  CKL_ByteString(CKL_ByteString&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  CKL_ByteString(const CKL_ByteStringView& view);  // NOLINT: implicit by design
  // The concatenation a + b (empty when both are empty).
  CKL_ByteString(const CKL_ByteStringView& a, const CKL_ByteStringView& b);
  ~CKL_ByteString();

  // Null or "" empties; otherwise copies.
  CKL_ByteString& operator=(const char* text);
  CKL_ByteString& operator=(const CKL_ByteStringView& view);
  // Same buffer: nothing. Either buffer locked: copies the bytes into this
  // string (an empty source empties it). Otherwise shares the other's buffer.
  CKL_ByteString& operator=(const CKL_ByteString& other);
  CKL_ByteString& operator=(CKL_ByteString&& other) noexcept;
  // Copies the bytes of the buffer (defined with CKL_BinaryBuf).
  CKL_ByteString& operator=(const CKL_BinaryBuf& buffer);

  // Drops the buffer, then copies length bytes (0 gives the empty string).
  void Load(const uint8_t* data, int length);
  // Drops the buffer.
  void Empty();

  // Borrowed: the characters, or a static empty text; never null. Valid until
  // the string is next changed or destroyed.
  operator const char*() const { return data_ ? data_->Bytes() : ""; }  // NOLINT
  // Borrowed, like operator const char*.
  operator CKL_ByteStringView() const {  // NOLINT
    return data_ ? CKL_ByteStringView(data_->Bytes(), data_->length) : CKL_ByteStringView("", 0);
  }
  int GetLength() const { return data_ ? data_->length : 0; }
  bool IsEmpty() const { return GetLength() == 0; }
  // No bounds check.
  uint8_t GetAt(int index) const { return static_cast<uint8_t>(data_->Bytes()[index]); }
  uint8_t operator[](int index) const { return GetAt(index); }

  // Buffer access for writing in place. GetBuffer returns a writable pointer
  // to at least min_length bytes: with no buffer and min_length 0, null; a
  // private buffer that is large enough is returned as it is; otherwise a new
  // buffer of max(min_length, length) receives the old bytes. Borrowed: valid
  // until the next call that changes the string. Null on allocation failure.
  char* GetBuffer(int min_length);
  // After writing through GetBuffer: -1 means up to the first zero byte, 0
  // empties the string, otherwise sets the length (clipped to the allocated
  // length) and writes the terminator. No buffer: nothing.
  void ReleaseBuffer(int new_length = -1);
  // GetBuffer(0), then locks the buffer (count -1): copies of this string get
  // their own buffers. Null for an empty string.
  char* LockBuffer();
  // Makes room for length bytes without changing the content.
  void Reserve(int length);
  // A shared buffer is replaced by a private copy of exactly its length.
  void CopyBeforeWrite();
  // When there is no buffer, it is shared or shorter than length: drops it and
  // creates one of that length (contents not kept).
  void AllocBeforeWrite(int length);
  // Replaces the content by length bytes of data.
  void AssignCopy(int length, const char* data);
  // Appends length bytes; nothing for length 0 or null data. The buffer grows
  // to exactly the new length (no spare room: build long text with
  // CKL_ByteTextBuf).
  void ConcatInPlace(int length, const char* data);
  // Replaces the buffer by a new one of exactly length1 + length2 bytes
  // holding both texts.
  void ConcatCopy(int length1, const char* data1, int length2, const char* data2);
  // Sets `dest` to copy_length bytes from copy_index with room for
  // extra_length more (empty when the sum is 0).
  void AllocCopy(CKL_ByteString& dest, int copy_length, int copy_index, int extra_length) const;

  // Null text is ignored.
  CKL_ByteString& operator+=(const char* text);
  CKL_ByteString& operator+=(char ch);
  CKL_ByteString& operator+=(const CKL_ByteString& other);
  CKL_ByteString& operator+=(const CKL_ByteStringView& view);

  // Substrings; a result equal to the whole string shares its buffer. first
  // and count below 0 count as 0; first beyond the length gives the empty
  // string; the count is cut to the end.
  CKL_ByteString Mid(int first, int count) const;
  CKL_ByteString Mid(int first) const;
  // The first (last) count bytes; the whole string when count >= length.
  CKL_ByteString Left(int count) const;
  CKL_ByteString Right(int count) const;

  // Searches; indexes are 0-based, -1 is "not found"; start must not be
  // negative. Find(char) stops at the first zero byte at or after start, and
  // searching for the zero byte finds that byte (the terminator at index
  // length when there is no other); start at or past the end gives -1.
  int Find(char ch, int start = 0) const;
  // Last occurrence over the whole length.
  int ReverseFind(char ch) const;
  // First occurrence of the sequence at or after start, zero bytes included;
  // -1 for an empty sequence or start beyond the length.
  int Find(const CKL_ByteStringView& sub, int start = 0) const;

  // Equal lengths and bytes; all empty strings are equal.
  bool operator==(const CKL_ByteString& other) const;
  bool operator==(const CKL_ByteStringView& view) const;
  bool operator==(const char* text) const { return *this == CKL_ByteStringView(text); }
  // Equal after mapping A-Z to a-z (ASCII letters only).
  bool EqualNoCase(const CKL_ByteStringView& view) const;
  // -1, 0 or 1: unsigned bytes over the common length, then the shorter is
  // less.
  int Compare(const CKL_ByteStringView& view) const;

  // Editing; each makes the buffer private first. Insert clips index to
  // 0..length and returns the new length.
  int Insert(int index, char ch);
  // Removes count bytes from index (clipped); returns the new length.
  int Delete(int index, int count = 1);
  // Removes every occurrence; returns the number removed.
  int Remove(char ch);
  // Replaces non-overlapping occurrences from the left over the whole length;
  // returns the number replaced (0 when the string or `from` is empty). A
  // result of length 0 empties the string.
  int Replace(const CKL_ByteStringView& from, const CKL_ByteStringView& to);
  // index must lie inside the string.
  void SetAt(int index, char ch);
  // Case mapping of the current C locale, in place, up to the first zero
  // byte.
  void MakeLower();
  void MakeUpper();
  // Remove trailing (leading) bytes found in the set: the given bytes, one
  // byte, or the white space "\t\n\v\f\r ". An empty set does nothing. The
  // buffer stays even when every byte goes.
  void TrimRight(const CKL_ByteStringView& set);
  void TrimRight(char ch);
  void TrimRight();
  void TrimLeft(const CKL_ByteStringView& set);
  void TrimLeft(char ch);
  void TrimLeft();

  // The 4 bytes from start as a big-endian value; fewer than 4 remaining fill
  // the high-order bytes; 0 for start at or past the end. start >= 0.
  KL_DWORD GetID(int start = 0) const;

  // The text KL_IntToText writes for value and flags.
  static CKL_ByteString FormatInteger(int value, KL_DWORD flags = 0);
  // About six significant digits, at most six fraction digits, no trailing
  // zeros, no exponent: 12345.678 gives "12345.7", -1.5 gives "-1.5"; 0, -0
  // and NaN give "0". Values of 100000 and more print as rounded integers in
  // full (infinities as the largest float).
  static CKL_ByteString FormatFloat(KL_FLOAT value);

  // printf-style formatting under the Windows conventions: "%s" is a byte
  // text and "%S" a wide (char16_t) text, "%c" a byte and "%C" a UTF-16 unit,
  // the "h" and "l" prefixes select byte and wide; "I64" (or "ll") marks a
  // 64-bit integer, otherwise integers are 32-bit ("l" included); "F", "L",
  // "N" are ignored; "%p" prints 16 upper-case hex digits. "*" takes a width
  // or precision from the next int argument. A width or precision outside
  // 0..131072 makes the result "Bad width" or "Bad precision". Wide texts are
  // converted to the system code page. "%n" writes nothing (its argument is
  // consumed). A character after "%" that is no conversion prints itself
  // ("%%" prints "%"). The result ends at the first zero byte produced. When
  // the result would exceed 0x7fffffff bytes or memory runs out, the string
  // stays as it was.
  void Format(const char* format, ...);
  void FormatV(const char* format, va_list arguments);

  // Encodings (defined with the text encodings).
  // The string read as UTF-8. Never fails: malformed sequences are skipped.
  CKL_WideString UTF8Decode() const;
  // Replaces the content by the map's byte form of the wide string; a null
  // map means the system default map.
  void ConvertFrom(const CKL_WideString& text, const CKL_CharMap* map = nullptr);
  // The units in the system code page; a negative length measures up to the
  // terminating zero.
  static CKL_ByteString FromUnicode(const char16_t* text, int length = -1);
  static CKL_ByteString FromUnicode(const CKL_WideString& text);

  // A string sharing the buffer, as a copy of a string holding it would
  // (its count raised; a locked buffer's bytes copied). Null gives the empty
  // string.
  static CKL_ByteString ShareBuffer(CKL_StringData* data) {
    return CKL_ByteString(Core::Share(data));
  }

 private:
  using Core = CKL_StringCore<char>;
  explicit CKL_ByteString(CKL_StringData* adopted) : data_(adopted) {}

  CKL_StringData* data_ = nullptr;
};

// Concatenations; a null text counts as empty.
CKL_ByteString operator+(const CKL_ByteString& a, const CKL_ByteString& b);
CKL_ByteString operator+(const CKL_ByteString& a, const char* b);
CKL_ByteString operator+(const char* a, const CKL_ByteString& b);
CKL_ByteString operator+(const CKL_ByteString& a, const CKL_ByteStringView& b);
CKL_ByteString operator+(const CKL_ByteStringView& a, const CKL_ByteString& b);
CKL_ByteString operator+(const CKL_ByteStringView& a, const CKL_ByteStringView& b);
CKL_ByteString operator+(const CKL_ByteStringView& a, const char* b);
CKL_ByteString operator+(const char* a, const CKL_ByteStringView& b);
CKL_ByteString operator+(const CKL_ByteString& a, char b);
CKL_ByteString operator+(char a, const CKL_ByteString& b);

// Address of the first occurrence of the needle in the haystack, or null when
// needle_length is 0, longer than haystack_length, or the needle is absent.
// Borrowed: points into the haystack.
const uint8_t* KL_FindBytes(const uint8_t* haystack, int haystack_length, const uint8_t* needle,
                            int needle_length);

// Writes the value's text without a terminator into buffer (at least 11
// bytes) and returns its length. Flag 1: signed (a leading "-" and the
// magnitude), otherwise unsigned; flag 2: lower-case hexadecimal; flags 2|4:
// upper-case hexadecimal; no prefix; 0 gives "0".
int KL_IntToText(char* buffer, int value, KL_DWORD flags);

// Room KL_FloatToText needs: the longest text (a sign and the 39 digits of
// the largest float) fits with margin.
inline constexpr int kKL_FloatTextSize = 64;

// Writes the text of CKL_ByteString::FormatFloat for value into buffer (at
// least kKL_FloatTextSize bytes, of which it may use more than the text) and
// returns the text's length; it makes no string, for writers that append
// numbers one by one.
int KL_FloatToText(char* buffer, KL_FLOAT value);

#endif  // BASE_CKL_BYTESTRING_H_
