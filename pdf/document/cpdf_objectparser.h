// CPDF_ObjectParser: the tokenizer and object-syntax reader of the PDF layer
// (ISO 32000-1, 7.2 lexical conventions and 7.3 objects) over a random-access
// file reader, read through a small window buffer. Also the PDF character
// classes that every PDF-syntax reader of the system shares.
#ifndef PDF_DOCUMENT_CPDF_OBJECTPARSER_H_
#define PDF_DOCUMENT_CPDF_OBJECTPARSER_H_

#include <array>
#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

// PDF character classes (ISO 32000-1, 7.2.2), one per byte value. 0x80 counts
// as white space, as many writers use it as one.
enum class PDF_CharClass : KL_BYTE { kRegular, kWhitespace, kDelimiter, kNumeric };

constexpr std::array<PDF_CharClass, 256> kPDF_CharClasses = [] {
  std::array<PDF_CharClass, 256> classes{};
  for (KL_BYTE ch : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20, 0x80})
    classes[ch] = PDF_CharClass::kWhitespace;
  for (char ch : {'%', '(', ')', '/', '<', '>', '[', ']', '{', '}'})
    classes[static_cast<KL_BYTE>(ch)] = PDF_CharClass::kDelimiter;
  for (char ch : {'+', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
    classes[static_cast<KL_BYTE>(ch)] = PDF_CharClass::kNumeric;
  return classes;
}();

constexpr bool PDF_IsWhitespace(KL_BYTE ch) {
  return kPDF_CharClasses[ch] == PDF_CharClass::kWhitespace;
}
constexpr bool PDF_IsDelimiter(KL_BYTE ch) {
  return kPDF_CharClasses[ch] == PDF_CharClass::kDelimiter;
}
constexpr bool PDF_IsNumeric(KL_BYTE ch) { return kPDF_CharClasses[ch] == PDF_CharClass::kNumeric; }
// Regular or numeric: a byte that continues a name, number or keyword.
constexpr bool PDF_IsWordByte(KL_BYTE ch) {
  return kPDF_CharClasses[ch] == PDF_CharClass::kRegular ||
         kPDF_CharClasses[ch] == PDF_CharClass::kNumeric;
}

// Positions are byte offsets counted from the header offset given to Attach
// (the offset of "%PDF"), signed 32-bit. The end of the data is never an
// error: words come back empty, strings end, and the object readers answer
// null where the syntax is incomplete. A read failure of the file reader
// counts as the end of the data. Nothing here throws.
//
// A parser belongs to one thread at a time. Resolving an indirect stream
// Length loads an object through the object table, which may re-enter this
// parser; the position is saved and restored around it.
namespace objectparser_detail {
class StringBytes;
}  // namespace objectparser_detail

class CPDF_ObjectParser {
 public:
  // Nesting limit: the top object is depth 0; a value deeper than this is
  // not parsed (its array ends there, its dictionary key is dropped).
  static constexpr KL_INT32 kMaxDepth = 32;
  // Bytes of a word that are kept; the rest of a longer word is read and
  // dropped.
  static constexpr KL_INT32 kMaxWordSize = 256;
  // Longest stream body accepted; a larger (or negative) Length gives no
  // stream.
  static constexpr KL_UINT32 kMaxStreamLength = 0x40000000;
  // A parser without a reader: every read reports the end of the data. Its
  // read window has the module registry's file buffer size (the registry's
  // default without a registry).
  CPDF_ObjectParser();
  ~CPDF_ObjectParser();
  CPDF_ObjectParser(const CPDF_ObjectParser&) = delete;
  CPDF_ObjectParser& operator=(const CPDF_ObjectParser&) = delete;

  // Reads from the reader, with positions counted from header_offset; the
  // position becomes 0. Borrowed: the reader must stay alive while the
  // parser reads from it (and while streams made over it in file-streams
  // mode are read). Null detaches.
  void Attach(IKL_FileRead* reader, KL_FILESIZE header_offset);
  // Borrowed: the attached reader, may be null.
  IKL_FileRead* GetFileReader() const { return file_; }
  KL_FILESIZE GetHeaderOffset() const { return header_offset_; }
  // The reader's whole size (not reduced by the header offset).
  KL_FILESIZE GetFileSize() const { return file_size_; }

  // The size of the read window in bytes (0 when it could not be
  // allocated: every read then reports the end of the data).
  KL_INT32 GetBufferSize() const { return buffer_size_; }

  KL_FILESIZE GetPosition() const { return pos_; }
  void SetPosition(KL_FILESIZE pos) { pos_ = pos; }

  // File-streams mode: stream bodies are not read into memory; a stream
  // refers to its bytes in the file (reader, cipher, offset, length).
  void SetFileStreams(bool file_streams) { file_streams_ = file_streams ? 1 : 0; }
  bool IsFileStreams() const { return file_streams_ != 0; }
  // The object number of the one stream that is not decrypted (the
  // document's metadata when it is stored in clear); 0 for none.
  void SetClearStreamObjNum(KL_UINT32 objnum) { clear_stream_objnum_ = objnum; }
  KL_UINT32 GetClearStreamObjNum() const { return clear_stream_objnum_; }
  // Borrowed: the document's object cipher (null for an unencrypted file);
  // its owner keeps it alive while the parser and the file streams it made
  // are in use. Strings are decrypted with it as they are read, stream
  // bodies read into memory too (except the clear stream's); file streams
  // keep it for their readers.
  void SetObjectCipher(CPDF_ObjectCipher* cipher) { cipher_ = cipher; }
  CPDF_ObjectCipher* GetObjectCipher() const { return cipher_; }

  // Byte access. False at or beyond the end of the data (or a negative
  // position) and when the reader fails.
  // The byte at the position; the position moves past it.
  bool GetNextChar(KL_BYTE& ch) {
    // A byte inside the window is read here; the window only ever holds
    // bytes of the file, so the end-of-data checks are the slow path's.
    const KL_INT64 index = KL_INT64(header_offset_) + pos_ - window_start_;
    if (pos_ >= 0 && static_cast<KL_UINT64>(index) < static_cast<KL_UINT64>(window_size_)) {
      ch = buffer_[index];
      ++pos_;
      return true;
    }
    return GetNextCharSlow(ch);
  }
  // The byte at pos; the position does not move.
  bool GetCharAt(KL_FILESIZE pos, KL_BYTE& ch);
  // The same for backward scans: a refilled window ends at pos.
  bool GetCharAtBackward(KL_FILESIZE pos, KL_BYTE& ch);
  // size bytes at the position, straight from the reader; the position
  // moves past them. False (position unchanged) when they are not all there.
  bool ReadBlock(KL_BYTE* buffer, KL_UINT32 size);
  // The same through the window, byte by byte. False when the data ends
  // first (the bytes before the end are read and the position moved).
  bool ReadChars(KL_BYTE* buffer, KL_UINT32 count);

  // Reads the next word into the word buffer: white space and comments are
  // skipped; a delimiter is a word of its own ("<<" and ">>" are one word, a
  // name is "/" and the regular and numeric bytes after it); otherwise the
  // word runs to the next white space or delimiter, which is not consumed.
  // An empty word means the end of the data.
  void GetNextWord();
  // Borrowed: the word last read, valid until the next read.
  CKL_ByteStringView GetWord() const {
    return CKL_ByteStringView(reinterpret_cast<const char*>(word_), word_size_);
  }
  // Whether the word last read consists of numeric bytes only.
  bool IsNumberWord() const { return is_number_ != 0; }
  // The next word as a string; is_number as IsNumberWord().
  CKL_ByteString ReadWord(bool& is_number);
  CKL_ByteString ReadKeyword();
  // The next word as an unsigned integer (saturating; a negative number gives
  // 0); 0 when the word is not a number.
  KL_UINT32 ReadUnsigned();
  // Moves past the next LF, or the next CR and an LF right after it.
  void SkipToEndOfLine();
  // Moves past white space and comments, to the first other byte.
  void SkipWhitespace();
  // The bodies of strings, read after the opening "(" or "<" up to and
  // including the closing delimiter (or to the end of the data).
  // Literal: balanced parentheses are kept; escapes \n \r \t \b \f, line
  // continuations and one to three octal digits are decoded; other escaped
  // bytes stand for themselves; unescaped end-of-line bytes are kept as
  // they are.
  CKL_ByteString ReadString();
  // Hexadecimal: pairs of digits, other bytes ignored, an odd last digit
  // completed with 0.
  CKL_ByteString ReadHexString();

  // Returns an owned object read at the position; release with Release().
  // Null when no object can be read (end of data, an unknown or misplaced
  // keyword, depth above kMaxDepth, an unterminated dictionary, a stream
  // whose body cannot be read; also when memory runs out). Damaged arrays and
  // dictionaries are returned as far as they could be read. table: the
  // object table that references made here resolve through (may be null);
  // objnum and generation: the enclosing indirect object, for decryption.
  // options (may be null): its kNoStreamData flag stops after a dictionary
  // without looking for "stream"; the positions of the top object's
  // dictionary and stream data are written into it. kTypeOnly is not read
  // here: type queries use ReadObjectType. The object and everything in it
  // are direct (object number 0) and unmarked.
  [[nodiscard]] CPDF_Object* ReadObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                        KL_UINT32 generation, KL_INT32 depth,
                                        CPDF_ParseOptions* options);
  // As ReadObject, for the repair scan: the top object must be well formed.
  // An array not closed by "]" and a dictionary with a value that cannot be
  // read give null, and dictionary entries are appended without replacing
  // an equal key. Nested values are read as by ReadObject.
  [[nodiscard]] CPDF_Object* ReadObjectStrict(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                              KL_UINT32 generation, KL_INT32 depth,
                                              CPDF_ParseOptions* options);
  // Whether the object the last ReadObjectStrict read is also what
  // ReadObject reads at the same position (with or without kNoStreamData,
  // for a top object that is not a stream's dictionary): its top dictionary
  // repeats no key, and no dictionary inside it that kNoStreamData cut off is
  // followed by "stream". False before any strict read.
  bool StrictReadMatchesPlain() const { return strict_matches_plain_; }
  // The type tag (CPDF_Object::kBoolean ... kReference) of the object at the
  // position, decided from its first words without reading strings, elements
  // or entries and without making an object; a stream reports
  // kDictionary. 0 when no object starts there.
  KL_BYTE ReadObjectType();
  // Reads a stream body after the "stream" keyword. Takes the dictionary
  // over: it becomes the stream's dictionary, or is released when no stream
  // is made. Returns an owned stream; release with Release(). Null when the
  // Length is out of range, the body cannot be found or read, or memory
  // runs out. options (may be null) receive the data start and end.
  [[nodiscard]] CPDF_Stream* ReadStreamBody(CPDF_Dictionary* dict, CPDF_ParseOptions* options,
                                            KL_UINT32 objnum, KL_UINT32 generation);

  // Keyword searches from the position. limit: the number of bytes (or
  // positions, backwards) examined at most, 0 for no limit. On success the
  // position is at the keyword's first byte; on failure it is unchanged.
  // whole_word: a match must not be followed by a regular or numeric byte,
  // and, when the keyword starts with one, not preceded by one. Backwards,
  // the keyword's last byte is first tried at the position itself.
  bool FindKeyword(const CKL_ByteStringView& keyword, bool whole_word, bool forward,
                   KL_FILESIZE limit);
  // keywords: the keywords separated by zero bytes. Searches forwards for
  // all at once; returns the index of the keyword whose match ends first, or
  // -1 (also for more keywords than memory allows). The position is left
  // after the bytes read.
  KL_INT32 FindAnyKeyword(const CKL_ByteStringView& keywords, bool whole_word, KL_FILESIZE limit);
  // Searches forwards; returns the distance from the position to the first
  // byte of the match, or -1. The position is left after the bytes read.
  KL_FILESIZE SearchForward(const CKL_ByteStringView& keyword, KL_FILESIZE limit);
  // Whether the keyword found at start is a whole word (see FindKeyword).
  bool IsWholeWord(KL_FILESIZE start, const CKL_ByteStringView& keyword);

 private:
  CPDF_Object* ReadObjectImpl(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                              KL_UINT32 generation, KL_INT32 depth, CPDF_ParseOptions* options,
                              KL_DWORD flags, bool strict);
  CPDF_Object* ReadNumberOrReference(CPDF_IndirectObjectTable* table);
  // After "(" or "<": the string object, its bytes decrypted.
  CPDF_Object* ReadStringObject(bool hex, KL_UINT32 objnum, KL_UINT32 generation);
  // The bodies of ReadString and ReadHexString, into the buffer.
  void ReadStringBytes(objectparser_detail::StringBytes& buffer);
  void ReadHexStringBytes(objectparser_detail::StringBytes& buffer);
  CPDF_Object* ReadArray(CPDF_IndirectObjectTable* table, KL_UINT32 objnum, KL_UINT32 generation,
                         KL_INT32 depth, KL_DWORD flags, bool strict);
  CPDF_Object* ReadDictionary(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                              KL_UINT32 generation, KL_INT32 depth, CPDF_ParseOptions* options,
                              KL_DWORD flags, bool strict, KL_FILESIZE start);
  // The last unlimited search for a stream's end: its start and the match
  // (-1 when there was none up to the end of the data).
  struct SearchHint {
    KL_FILESIZE from = -1;
    KL_FILESIZE found = -1;
  };

  // Whether the word at pos begins with "endstream".
  bool IsEndStreamAt(KL_INT64 pos);
  // The position of the first keyword at or after from (not a whole-word
  // search), through the hint; the parser's position is not kept.
  bool FindStreamEnd(const CKL_ByteStringView& keyword, KL_FILESIZE from, SearchHint& hint,
                     KL_FILESIZE& found);
  // Loads the window so that it holds the file byte at offset: starting at
  // it (forward) or ending at it (backward).
  bool FillWindow(KL_INT64 offset, bool backward);
  bool ReadByteAt(KL_INT64 pos, bool backward, KL_BYTE& ch);
  bool GetNextCharSlow(KL_BYTE& ch);
  // Moves the regular and numeric bytes that follow in the window into the
  // word, as GetNextChar would one by one. True when a byte ending the word
  // was found in the window (it stays unread); false when the window ran
  // out first, so the next byte needs GetNextChar.
  bool ScanWordRun();
  // Moves past the white space that follows in the window.
  void SkipWhitespaceRun();
  void AppendWordByte(KL_BYTE ch) {
    if (word_size_ < kMaxWordSize) word_[word_size_++] = ch;
  }
  // A word read while looking ahead and then put back, kept so that reading
  // it again takes it without scanning: the bytes a data source holds at a
  // position do not change while it stays attached.
  struct WordAhead {
    KL_FILESIZE start = -1;  // the position the read started at; -1: none
    KL_FILESIZE end = 0;
    KL_INT32 size = 0;
    KL_BOOL is_number = 0;
    KL_BYTE bytes[kMaxWordSize];
  };
  // Keeps the word just read, which started at start, in the slot.
  void KeepWordAhead(int slot, KL_FILESIZE start);
  // Makes a kept word, which starts at the position, the current word.
  void TakeWordAhead(const WordAhead& ahead);

  KL_FILESIZE pos_ = 0;
  KL_BOOL file_streams_ = 0;
  KL_UINT32 clear_stream_objnum_ = 0;
  IKL_FileRead* file_ = nullptr;
  KL_FILESIZE header_offset_ = 0;
  KL_FILESIZE file_size_ = 0;
  std::unique_ptr<KL_BYTE[], KL_FreeDeleter> buffer_;
  KL_INT32 buffer_size_ = 0;
  // The window: file offset of buffer_[0] and the bytes it holds.
  KL_INT64 window_start_ = 0;
  KL_INT32 window_size_ = 0;
  CPDF_ObjectCipher* cipher_ = nullptr;
  KL_BYTE word_[kMaxWordSize + 1] = {};
  KL_INT32 word_size_ = 0;
  KL_BOOL is_number_ = 0;
  // The two words after a number, read to see whether it starts a
  // reference: in an array of numbers each is read there twice more.
  WordAhead ahead_[2];
  SearchHint endstream_hint_;
  SearchHint endobj_hint_;
  // Set while ReadObjectStrict runs, and what it found (see
  // StrictReadMatchesPlain).
  bool in_strict_read_ = false;
  bool strict_matches_plain_ = false;
};

// Returns an owned direct object parsed from the bytes of the text, with no
// object table (references in it never resolve); release with Release().
// Null when no object can be read.
[[nodiscard]] CPDF_Object* PDF_ParseObjectFromString(const CKL_ByteStringView& text);

#endif  // PDF_DOCUMENT_CPDF_OBJECTPARSER_H_
