// CKL_WideString: the Unicode string, in UTF-16 code units (char16_t; a
// surrogate pair counts as two characters). Text shown to the user, paths,
// form values and extracted text live in it.
//
// The design is CKL_ByteString's: one pointer to a shared CKL_StringData
// buffer with copy on write, locking (count -1), exact sizing, and the same
// empty-string rules (no buffer and a buffer of length 0 are equal
// everywhere). Plain reference counts: one thread at a time.
//
// Allocation failure: operations that need a new buffer leave the string as
// it was (a constructor leaves it empty); GetBuffer and LockBuffer return
// null.
#ifndef BASE_CKL_WIDESTRING_H_
#define BASE_CKL_WIDESTRING_H_

#include <cstdarg>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringdata.h"
#include "base/ckl_stringview.h"
#include "base/kl_types.h"

struct CKL_CharMap;

class CKL_WideString {
 public:
  CKL_WideString() = default;
  // A negative length measures up to the terminating zero (null then gives
  // the empty string); length 0 gives the empty string.
  CKL_WideString(const char16_t* text, int length = -1);  // NOLINT: implicit by design
  // One character, also when it is zero.
  explicit CKL_WideString(char16_t ch);
  // Shares the buffer; copies the characters when the source is locked.
  CKL_WideString(const CKL_WideString& other);
  CKL_WideString(CKL_WideString&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  CKL_WideString(const CKL_WideStringView& view);  // NOLINT: implicit by design
  // The concatenation a + b (empty when both are empty).
  CKL_WideString(const CKL_WideStringView& a, const CKL_WideStringView& b);
  ~CKL_WideString();

  // Null or empty text empties; otherwise copies.
  CKL_WideString& operator=(const char16_t* text);
  CKL_WideString& operator=(const CKL_WideStringView& view);
  // Same buffer: nothing. Either buffer locked: copies the characters (an
  // empty source empties). Otherwise shares the other's buffer.
  CKL_WideString& operator=(const CKL_WideString& other);
  CKL_WideString& operator=(CKL_WideString&& other) noexcept;

  // Drops the buffer.
  void Empty();

  // Borrowed: the characters, or a static empty text; never null. Valid until
  // the string is next changed or destroyed.
  operator const char16_t*() const { return data_ ? data_->Units() : u""; }  // NOLINT
  // Borrowed, like operator const char16_t*.
  operator CKL_WideStringView() const {  // NOLINT
    return data_ ? CKL_WideStringView(data_->Units(), data_->length) : CKL_WideStringView(u"", 0);
  }
  int GetLength() const { return data_ ? data_->length : 0; }
  bool IsEmpty() const { return GetLength() == 0; }
  // No bounds check.
  char16_t GetAt(int index) const { return data_->Units()[index]; }
  char16_t operator[](int index) const { return GetAt(index); }

  // Buffer management, as in CKL_ByteString (lengths in characters).
  // Borrowed: valid until the next call that changes the string. Null with no
  // buffer and min_length 0, or on allocation failure.
  char16_t* GetBuffer(int min_length);
  // -1 measures up to the first zero character; 0 empties. Returns the new
  // length.
  int ReleaseBuffer(int new_length = -1);
  // Null for an empty string.
  char16_t* LockBuffer();
  void Reserve(int length);
  void CopyBeforeWrite();
  void AllocBeforeWrite(int length);
  void AssignCopy(int length, const char16_t* data);
  void ConcatInPlace(int length, const char16_t* data);
  void ConcatCopy(int length1, const char16_t* data1, int length2, const char16_t* data2);
  void AllocCopy(CKL_WideString& dest, int copy_length, int copy_index, int extra_length) const;

  // A null text is ignored.
  CKL_WideString& operator+=(char16_t ch);
  CKL_WideString& operator+=(const char16_t* text);
  CKL_WideString& operator+=(const CKL_WideString& other);
  CKL_WideString& operator+=(const CKL_WideStringView& view);

  // Substrings, as in CKL_ByteString.
  CKL_WideString Mid(int first, int count) const;
  CKL_WideString Mid(int first) const;
  CKL_WideString Left(int count) const;
  CKL_WideString Right(int count) const;

  // First occurrence at or after start, or -1; start at or past the end gives
  // -1; the search stops at a zero character. start >= 0.
  int Find(char16_t ch, int start = 0) const;
  // First occurrence of the zero-terminated text at or after start, or -1;
  // -1 for an empty string or start beyond the length; an empty (or null)
  // text is found at start; the search stops at a zero character.
  int Find(const char16_t* text, int start = 0) const;

  // Equal lengths and characters; all empty strings are equal; a null text
  // counts as empty.
  bool Equal(const CKL_WideStringView& view) const;
  bool operator==(const CKL_WideString& other) const;
  bool operator==(const CKL_WideStringView& view) const { return Equal(view); }
  bool operator==(const char16_t* text) const { return Equal(CKL_WideStringView(text)); }
  // -1, 0 or 1: units as unsigned 16-bit values, then the shorter is less.
  int Compare(const CKL_WideString& other) const;
  // Against a zero-terminated text (null counts as empty), up to the first
  // zero character: an empty string gives -1 for a non-empty text, else 0;
  // otherwise the sign of the unit comparison (negative, 0, positive).
  int Compare(const char16_t* text) const;
  // The same with both sides folded to lower case (KL_WideCharLower).
  int CompareNoCase(const char16_t* text) const;

  // Editing; each makes the buffer private first. Returns the new length.
  int Insert(int index, char16_t ch);
  // Removes count characters from index (clipped); returns the new length.
  int Delete(int index, int count = 1);
  // Returns the number removed.
  int Remove(char16_t ch);
  // Replaces every non-overlapping occurrence of `from`, left to right and
  // never inside inserted text, searching up to the first zero character; a
  // null `to` is the empty text. 0 when the string or `from` is empty.
  // Returns the number replaced.
  int Replace(const char16_t* from, const char16_t* to);
  // index must lie inside the string.
  void SetAt(int index, char16_t ch);
  // Case mapping of the current locale for each BMP unit (surrogates
  // unchanged), in place.
  void MakeLower();
  void MakeUpper();
  // Remove trailing (leading) characters found in the zero-terminated set,
  // the one character, or the white space "\t\n\v\f\r ". An empty set does
  // nothing.
  void TrimRight(const char16_t* set);
  void TrimRight(char16_t ch);
  void TrimRight();
  void TrimLeft(const char16_t* set);
  void TrimLeft(char16_t ch);
  void TrimLeft();

  // KL_wtoi of the characters: an optional "-" and decimal digits, up to the
  // first other character; 0 when empty.
  int GetInteger() const;
  // KL_wtof of the characters; 0 when empty.
  KL_FLOAT GetFloat() const;

  // printf-style formatting, as CKL_ByteString::Format with the widths
  // swapped: "%s" is a wide (char16_t) text and "%S" a byte text in the
  // system code page, "%c" a UTF-16 unit and "%C" a byte; "h" selects byte,
  // "l" wide. Same limits, "Bad width" and "Bad precision" texts, and
  // failure rule (the string stays as it was).
  void Format(const char16_t* format, ...);
  void FormatV(const char16_t* format, va_list arguments);

  // Encodings (defined with the text encodings). Never fail: malformed input
  // is skipped, unpaired surrogates dropped, failed conversions give empty.
  // The string as UTF-8.
  CKL_ByteString UTF8Encode() const;
  static CKL_ByteString UTF8EncodeToBytes(const CKL_WideString& text);
  // Each unit low byte first; with_terminator adds two zero bytes.
  CKL_ByteString EncodeUTF16LE(KL_BOOL with_terminator) const;
  // Replaces the content by the map's wide form of the bytes; a null map
  // means the system default map.
  void ConvertFrom(const CKL_ByteString& bytes, const CKL_CharMap* map = nullptr);
  // The bytes read in the system code page; a negative length measures up to
  // the terminating zero.
  static CKL_WideString FromLocal(const char* text, int length = -1);
  // The bytes read as UTF-8; a negative length measures up to the zero.
  static CKL_WideString FromUTF8(const char* text, int length = -1);
  // Little-endian 16-bit units up to the first zero unit, reading no more
  // than length bytes when length is not negative.
  static CKL_WideString FromUTF16LE(const uint8_t* data, int length);

 private:
  using Core = CKL_StringCore<char16_t>;
  explicit CKL_WideString(CKL_StringData* adopted) : data_(adopted) {}

  CKL_StringData* data_ = nullptr;
};

// Concatenations; a null text counts as empty.
CKL_WideString operator+(const CKL_WideString& a, const CKL_WideString& b);
CKL_WideString operator+(const CKL_WideString& a, const char16_t* b);
CKL_WideString operator+(const char16_t* a, const CKL_WideString& b);
CKL_WideString operator+(const CKL_WideString& a, const CKL_WideStringView& b);
CKL_WideString operator+(const CKL_WideStringView& a, const CKL_WideString& b);
CKL_WideString operator+(const CKL_WideStringView& a, const CKL_WideStringView& b);
CKL_WideString operator+(const CKL_WideStringView& a, const char16_t* b);
CKL_WideString operator+(const char16_t* a, const CKL_WideStringView& b);
CKL_WideString operator+(const CKL_WideString& a, char16_t b);
CKL_WideString operator+(char16_t a, const CKL_WideString& b);

// Wide characters to a 32-bit float: an optional sign, an integer part up to
// "." or the end, then fraction digits weighted 0.1, 0.01, ... Characters are
// not checked to be digits (callers pass plain decimal text). length 0 gives
// 0.
KL_FLOAT KL_wtof(const char16_t* text, int length);

#endif  // BASE_CKL_WIDESTRING_H_
