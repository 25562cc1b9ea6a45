#include "pdf/document/cpdf_objectparser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "base/ckl_binarybuf.h"
#include "base/kl_number.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_objecttext.h"

namespace objectparser_detail {

constexpr CKL_ByteStringView kEndStream("endstream");
constexpr CKL_ByteStringView kEndObj("endobj");

// The character classes as the word scanner tests them: one load tells
// whether a byte ends the word and whether it keeps it a number.
constexpr KL_BYTE kEndsWord = 1;
constexpr KL_BYTE kNotNumeric = 2;
constexpr std::array<KL_BYTE, 256> kWordFlags = [] {
  std::array<KL_BYTE, 256> flags{};
  for (int ch = 0; ch < 256; ++ch) {
    const KL_BYTE byte = static_cast<KL_BYTE>(ch);
    flags[ch] = (PDF_IsWordByte(byte) ? 0 : kEndsWord) | (PDF_IsNumeric(byte) ? 0 : kNotNumeric);
  }
  return flags;
}();

bool IsOctalDigit(KL_BYTE ch) { return ch >= '0' && ch <= '7'; }

int HexDigitValue(KL_BYTE ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// A number word as an unsigned integer: a sign is allowed, a negative value
// gives 0, a larger one than fits saturates.
KL_UINT32 WordToObjNum(const CKL_ByteStringView& word) {
  int skip = !word.IsEmpty() && word[0] == '+' ? 1 : 0;
  char text[CPDF_ObjectParser::kMaxWordSize + 1];
  memcpy(text, word.GetPtr() + skip, word.GetLength() - skip);
  text[word.GetLength() - skip] = 0;
  KL_INT64 value = KL_atoi64(text);
  if (value < 0) return 0;
  return value > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<KL_UINT32>(value);
}

// Matches one keyword against a byte sequence fed one byte at a time, finding
// every occurrence, overlapping ones included (Knuth-Morris-Pratt). Fed in
// reverse, it matches the keyword from its last byte.
class KeywordMatcher {
 public:
  // False for an empty keyword or when memory runs out.
  bool Init(const CKL_ByteStringView& keyword, bool reverse) {
    key_ = keyword.GetRawPtr();
    size_ = keyword.GetLength();
    reverse_ = reverse;
    if (size_ == 0) return false;
    if (size_ > kInlineSize) {
      heap_.reset(KL_AllocN<int>(size_));
      if (!heap_) return false;
    }
    fallback_ = heap_ ? heap_.get() : inline_;
    fallback_[0] = 0;
    for (int i = 1, k = 0; i < size_; ++i) {
      while (k > 0 && At(i) != At(k)) k = fallback_[k - 1];
      if (At(i) == At(k)) ++k;
      fallback_[i] = k;
    }
    return true;
  }
  int GetSize() const { return size_; }
  CKL_ByteStringView GetKeyword() const { return CKL_ByteStringView(key_, size_); }
  // True when the byte completes a match.
  bool Feed(KL_BYTE ch) {
    while (matched_ > 0 && At(matched_) != ch) matched_ = fallback_[matched_ - 1];
    if (At(matched_) == ch) ++matched_;
    if (matched_ < size_) return false;
    matched_ = fallback_[size_ - 1];
    return true;
  }

 private:
  static constexpr int kInlineSize = 32;
  KL_BYTE At(int i) const { return reverse_ ? key_[size_ - 1 - i] : key_[i]; }

  const KL_BYTE* key_ = nullptr;
  int size_ = 0;
  bool reverse_ = false;
  int matched_ = 0;
  int* fallback_ = nullptr;
  int inline_[kInlineSize];
  std::unique_ptr<int[], KL_FreeDeleter> heap_;
};

// The bytes of a string being read. Short strings (the names, dates and
// texts of annotations) stay on the stack and become the result in one
// allocation; longer ones go on into a growing buffer.
class StringBytes {
 public:
  void Append(KL_BYTE byte) {
    if (size_ == static_cast<int>(sizeof(small_))) Spill();
    small_[size_++] = static_cast<char>(byte);
  }
  CKL_ByteString Take() {
    if (spilled_.GetSize() == 0) return CKL_ByteString(small_, size_);
    Spill();
    return spilled_.GetByteString();
  }
  // The bytes while they all fit in place; false once they went to the
  // heap.
  bool InPlace(CKL_ByteStringView& bytes) const {
    if (spilled_.GetSize() != 0) return false;
    bytes = CKL_ByteStringView(small_, size_);
    return true;
  }

 private:
  void Spill() {
    spilled_.AppendBlock(small_, size_);
    size_ = 0;
  }

  char small_[128];
  int size_ = 0;
  CKL_BinaryBuf spilled_;
};

// One of 64 bits for a dictionary key, from its length and its first and
// last bytes: keys with different bits differ.
KL_UINT64 KeyMaskBit(const CKL_ByteStringView& key) {
  const KL_INT32 size = key.GetLength();
  if (size == 0) return 1;
  const KL_INT32 mix =
      size * 7 + static_cast<KL_BYTE>(key[0]) * 3 + static_cast<KL_BYTE>(key[size - 1]);
  return KL_UINT64{1} << (mix & 63);
}

}  // namespace objectparser_detail

CPDF_ObjectParser::CPDF_ObjectParser() {
  const CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  KL_INT32 size = registry ? registry->GetFileBufferSize() : 0;
  if (size <= 0) size = CPDF_ModuleRegistry::kDefaultFileBufferSize;
  buffer_.reset(KL_AllocN<KL_BYTE>(size));
  if (buffer_) buffer_size_ = size;
}

CPDF_ObjectParser::~CPDF_ObjectParser() = default;

void CPDF_ObjectParser::Attach(IKL_FileRead* reader, KL_FILESIZE header_offset) {
  file_ = reader;
  header_offset_ = header_offset;
  file_size_ = reader ? reader->GetSize() : 0;
  pos_ = 0;
  window_start_ = 0;
  window_size_ = 0;
  endstream_hint_ = SearchHint();
  endobj_hint_ = SearchHint();
  for (WordAhead& ahead : ahead_) ahead.start = -1;
}

bool CPDF_ObjectParser::FillWindow(KL_INT64 offset, bool backward) {
  window_size_ = 0;
  if (!file_ || buffer_size_ == 0) return false;
  // Keep the window full: forwards it starts at the byte unless that would
  // run past the end of the file; backwards it ends at the byte.
  KL_INT64 start = backward ? offset - buffer_size_ + 1
                            : std::min<KL_INT64>(offset, KL_INT64(file_size_) - buffer_size_);
  start = std::max<KL_INT64>(start, 0);
  KL_INT32 size = static_cast<KL_INT32>(std::min<KL_INT64>(buffer_size_, file_size_ - start));
  if (size <= 0 || !file_->ReadBlock(buffer_.get(), static_cast<KL_FILESIZE>(start), size))
    return false;
  window_start_ = start;
  window_size_ = size;
  return true;
}

bool CPDF_ObjectParser::ReadByteAt(KL_INT64 pos, bool backward, KL_BYTE& ch) {
  KL_INT64 offset = header_offset_ + pos;
  if (pos < 0 || offset < 0 || offset >= file_size_) return false;
  if (offset < window_start_ || offset >= window_start_ + window_size_) {
    if (!FillWindow(offset, backward)) return false;
  }
  ch = buffer_[offset - window_start_];
  return true;
}

bool CPDF_ObjectParser::GetNextCharSlow(KL_BYTE& ch) {
  if (!ReadByteAt(pos_, false, ch)) return false;
  ++pos_;
  return true;
}

bool CPDF_ObjectParser::GetCharAt(KL_FILESIZE pos, KL_BYTE& ch) {
  return ReadByteAt(pos, false, ch);
}

bool CPDF_ObjectParser::GetCharAtBackward(KL_FILESIZE pos, KL_BYTE& ch) {
  return ReadByteAt(pos, true, ch);
}

bool CPDF_ObjectParser::ReadBlock(KL_BYTE* buffer, KL_UINT32 size) {
  KL_INT64 offset = header_offset_ + KL_INT64(pos_);
  if (!file_ || pos_ < 0 || offset < 0 || offset + size > file_size_) return false;
  if (size == 0) return true;
  if (!file_->ReadBlock(buffer, static_cast<KL_FILESIZE>(offset), size)) return false;
  pos_ += static_cast<KL_FILESIZE>(size);
  return true;
}

bool CPDF_ObjectParser::ReadChars(KL_BYTE* buffer, KL_UINT32 count) {
  for (KL_UINT32 i = 0; i < count; ++i) {
    if (!GetNextChar(buffer[i])) return false;
  }
  return true;
}

inline void CPDF_ObjectParser::SkipWhitespaceRun() {
  const KL_INT64 index = KL_INT64(header_offset_) + pos_ - window_start_;
  if (pos_ < 0 || static_cast<KL_UINT64>(index) >= static_cast<KL_UINT64>(window_size_)) return;
  const KL_BYTE* begin = buffer_.get() + index;
  const KL_BYTE* end = buffer_.get() + window_size_;
  const KL_BYTE* p = begin;
  while (p < end && PDF_IsWhitespace(*p)) ++p;
  pos_ += static_cast<KL_INT32>(p - begin);
}

inline bool CPDF_ObjectParser::ScanWordRun() {
  using objectparser_detail::kEndsWord;
  using objectparser_detail::kWordFlags;
  const KL_INT64 index = KL_INT64(header_offset_) + pos_ - window_start_;
  if (pos_ < 0 || static_cast<KL_UINT64>(index) >= static_cast<KL_UINT64>(window_size_))
    return false;
  const KL_BYTE* begin = buffer_.get() + index;
  const KL_BYTE* end = buffer_.get() + window_size_;
  const KL_BYTE* kept_end = begin + std::min<KL_INT64>(end - begin, kMaxWordSize - word_size_);
  const KL_BYTE* p = begin;
  KL_BYTE* out = word_ + word_size_;
  KL_BYTE seen = 0;
  for (; p < kept_end; ++p) {
    const KL_BYTE flags = kWordFlags[*p];
    if (flags & kEndsWord) break;
    seen |= flags;
    *out++ = *p;
  }
  // Bytes past the word's kept size are read and dropped.
  if (p == kept_end) {
    for (; p < end; ++p) {
      const KL_BYTE flags = kWordFlags[*p];
      if (flags & kEndsWord) break;
      seen |= flags;
    }
  }
  word_size_ = static_cast<KL_INT32>(out - word_);
  if (seen & objectparser_detail::kNotNumeric) is_number_ = 0;
  pos_ += static_cast<KL_INT32>(p - begin);
  return p < end;
}

void CPDF_ObjectParser::KeepWordAhead(int slot, KL_FILESIZE start) {
  WordAhead& ahead = ahead_[slot];
  ahead.start = start;
  ahead.end = pos_;
  ahead.size = word_size_;
  ahead.is_number = is_number_;
  memcpy(ahead.bytes, word_, static_cast<size_t>(word_size_));
}

void CPDF_ObjectParser::TakeWordAhead(const WordAhead& ahead) {
  memcpy(word_, ahead.bytes, static_cast<size_t>(ahead.size));
  word_size_ = ahead.size;
  word_[word_size_] = 0;
  is_number_ = ahead.is_number;
  pos_ = ahead.end;
}

void CPDF_ObjectParser::GetNextWord() {
  for (const WordAhead& ahead : ahead_) {
    if (ahead.start == pos_) return TakeWordAhead(ahead);
  }
  word_size_ = 0;
  is_number_ = 1;
  word_[0] = 0;
  KL_BYTE ch;
  for (;;) {
    SkipWhitespaceRun();
    if (!GetNextChar(ch)) return;
    if (PDF_IsWhitespace(ch)) continue;
    if (ch != '%') break;
    do {
      if (!GetNextChar(ch)) return;
    } while (ch != '\r' && ch != '\n');
  }

  if (PDF_IsDelimiter(ch)) {
    is_number_ = 0;
    word_[word_size_++] = ch;
    if (ch == '/') {
      while (!ScanWordRun() && GetNextChar(ch)) {
        if (!PDF_IsWordByte(ch)) {
          --pos_;
          break;
        }
        AppendWordByte(ch);
      }
    } else if (ch == '<' || ch == '>') {
      KL_BYTE first = ch;
      if (GetNextChar(ch)) {
        if (ch == first)
          word_[word_size_++] = ch;
        else
          --pos_;
      }
    }
    word_[word_size_] = 0;
    return;
  }

  for (;;) {
    AppendWordByte(ch);
    if (!PDF_IsNumeric(ch)) is_number_ = 0;
    if (ScanWordRun() || !GetNextChar(ch)) break;
    if (!PDF_IsWordByte(ch)) {
      --pos_;
      break;
    }
  }
  word_[word_size_] = 0;
}

CKL_ByteString CPDF_ObjectParser::ReadWord(bool& is_number) {
  GetNextWord();
  is_number = is_number_ != 0;
  return CKL_ByteString(GetWord());
}

CKL_ByteString CPDF_ObjectParser::ReadKeyword() {
  GetNextWord();
  return CKL_ByteString(GetWord());
}

KL_UINT32 CPDF_ObjectParser::ReadUnsigned() {
  GetNextWord();
  return is_number_ ? objectparser_detail::WordToObjNum(GetWord()) : 0;
}

void CPDF_ObjectParser::SkipToEndOfLine() {
  KL_BYTE ch;
  while (GetNextChar(ch)) {
    if (ch == '\n') return;
    if (ch == '\r') {
      if (GetNextChar(ch) && ch != '\n') --pos_;
      return;
    }
  }
}

void CPDF_ObjectParser::SkipWhitespace() {
  KL_BYTE ch;
  while (GetNextChar(ch)) {
    if (PDF_IsWhitespace(ch)) continue;
    if (ch != '%') {
      --pos_;
      return;
    }
    do {
      if (!GetNextChar(ch)) return;
    } while (ch != '\r' && ch != '\n');
  }
}

CKL_ByteString CPDF_ObjectParser::ReadString() {
  objectparser_detail::StringBytes buffer;
  ReadStringBytes(buffer);
  return buffer.Take();
}

CKL_ByteString CPDF_ObjectParser::ReadHexString() {
  objectparser_detail::StringBytes buffer;
  ReadHexStringBytes(buffer);
  return buffer.Take();
}

CPDF_Object* CPDF_ObjectParser::ReadStringObject(bool hex, KL_UINT32 objnum, KL_UINT32 generation) {
  objectparser_detail::StringBytes buffer;
  if (hex)
    ReadHexStringBytes(buffer);
  else
    ReadStringBytes(buffer);
  CKL_ByteStringView bytes;
  if (!cipher_ && buffer.InPlace(bytes)) return CPDF_String::CreateCopy(bytes, hex);
  CKL_ByteString taken = buffer.Take();
  if (cipher_) cipher_->DecryptString(objnum, generation, taken);
  return CPDF_String::Create(taken, hex);
}

void CPDF_ObjectParser::ReadStringBytes(objectparser_detail::StringBytes& buffer) {
  enum class State { kText, kEscape, kOctal, kAfterCR };
  State state = State::kText;
  int nesting = 0;
  int octal = 0;
  int octal_digits = 0;
  auto append = [&buffer](int byte) { buffer.Append(static_cast<KL_BYTE>(byte)); };
  KL_BYTE ch;
  while (GetNextChar(ch)) {
    switch (state) {
      case State::kText:
        if (ch == ')') {
          if (nesting == 0) return;
          --nesting;
        } else if (ch == '(') {
          ++nesting;
        } else if (ch == '\\') {
          state = State::kEscape;
          break;
        }
        append(ch);
        break;
      case State::kEscape:
        state = State::kText;
        if (objectparser_detail::IsOctalDigit(ch)) {
          octal = ch - '0';
          octal_digits = 1;
          state = State::kOctal;
        } else if (ch == '\r') {
          state = State::kAfterCR;
        } else if (ch != '\n') {
          static constexpr char kFrom[] = "nrtbf";
          static constexpr char kTo[] = "\n\r\t\b\f";
          const char* escape = ch ? strchr(kFrom, ch) : nullptr;
          append(escape ? kTo[escape - kFrom] : ch);
        }
        break;
      case State::kOctal:
        if (objectparser_detail::IsOctalDigit(ch)) {
          octal = octal * 8 + (ch - '0');
          if (++octal_digits < 3) break;
        } else {
          --pos_;  // the byte after a short octal run is ordinary text
        }
        append(octal & 0xFF);
        state = State::kText;
        break;
      case State::kAfterCR:
        state = State::kText;
        if (ch != '\n') --pos_;
        break;
    }
  }
  if (state == State::kOctal) append(octal & 0xFF);
}

void CPDF_ObjectParser::ReadHexStringBytes(objectparser_detail::StringBytes& buffer) {
  int high = -1;
  KL_BYTE ch;
  while (GetNextChar(ch) && ch != '>') {
    int value = objectparser_detail::HexDigitValue(ch);
    if (value < 0) continue;
    if (high < 0) {
      high = value;
    } else {
      buffer.Append(static_cast<KL_BYTE>(high * 16 + value));
      high = -1;
    }
  }
  if (high >= 0) buffer.Append(static_cast<KL_BYTE>(high * 16));
}

CPDF_Object* CPDF_ObjectParser::ReadObject(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                           KL_UINT32 generation, KL_INT32 depth,
                                           CPDF_ParseOptions* options) {
  return ReadObjectImpl(table, objnum, generation, depth, options, options ? options->flags : 0,
                        false);
}

CPDF_Object* CPDF_ObjectParser::ReadObjectStrict(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                                 KL_UINT32 generation, KL_INT32 depth,
                                                 CPDF_ParseOptions* options) {
  in_strict_read_ = true;
  strict_matches_plain_ = true;
  CPDF_Object* object =
      ReadObjectImpl(table, objnum, generation, depth, options, options ? options->flags : 0, true);
  in_strict_read_ = false;
  return object;
}

// Nested values get no options record (its positions describe the top
// object) but inherit the flags, so that a stream nested where it does not
// belong is not read either when the caller asked for no stream data; that
// keeps the loads made to resolve a Length from recursing.
CPDF_Object* CPDF_ObjectParser::ReadObjectImpl(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                               KL_UINT32 generation, KL_INT32 depth,
                                               CPDF_ParseOptions* options, KL_DWORD flags,
                                               bool strict) {
  if (depth > kMaxDepth) return nullptr;
  KL_FILESIZE start = pos_;
  GetNextWord();
  if (word_size_ == 0) return nullptr;
  if (is_number_) return ReadNumberOrReference(table);

  CKL_ByteStringView word = GetWord();
  CPDF_Object* object = nullptr;
  if (word == "true" || word == "false") {
    object = CPDF_Boolean::Create(word == "true");
  } else if (word == "null") {
    object = CPDF_Null::Create();
  } else if (word == "(" || word == "<") {
    object = ReadStringObject(word == "<", objnum, generation);
  } else if (word == "[") {
    object = ReadArray(table, objnum, generation, depth, flags, strict);
  } else if (word[0] == '/') {
    const CKL_ByteStringView name(word.GetPtr() + 1, word.GetLength() - 1);
    object = memchr(name.GetPtr(), '#', name.GetLength())
                 ? CPDF_Name::CreateCopy(PDF_UnescapeName(name))
                 : CPDF_Name::CreateCopy(name);
  } else if (word == "<<") {
    object = ReadDictionary(table, objnum, generation, depth, options, flags, strict, start);
  } else if (word == ">>") {
    pos_ -= 2;  // leave the end for the enclosing dictionary
  }
  // Containers mark themselves while being filled; a parsed object starts
  // unmodified.
  if (object) object->SetModified(false);
  return object;
}

// A number, or "objnum generation R". The word after a lone number is put
// back, so "1 0 obj" reads as the number 1.
CPDF_Object* CPDF_ObjectParser::ReadNumberOrReference(CPDF_IndirectObjectTable* table) {
  char first[kMaxWordSize];
  KL_INT32 first_size = word_size_;
  memcpy(first, word_, first_size);
  CKL_ByteStringView first_word(first, first_size);
  KL_FILESIZE after_first = pos_;
  GetNextWord();
  if (is_number_ && word_size_ > 0) {
    KeepWordAhead(0, after_first);
    const KL_FILESIZE after_second = pos_;
    GetNextWord();
    if (GetWord() == "R")
      return CPDF_Reference::Create(table, objectparser_detail::WordToObjNum(first_word));
    KeepWordAhead(1, after_second);
  }
  pos_ = after_first;
  return CPDF_Number::CreateFromString(first_word);
}

CPDF_Object* CPDF_ObjectParser::ReadArray(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                          KL_UINT32 generation, KL_INT32 depth, KL_DWORD flags,
                                          bool strict) {
  CPDF_ObjectPtr<CPDF_Array> array(CPDF_Array::Create());
  if (!array) return nullptr;
  // An array at the deepest level holds nothing, yet it still ends at its
  // own "]": otherwise the enclosing array would take that "]" as its end,
  // and everything after would shift up a level (an empty array there, as
  // our own writer puts it, would not read back).
  if (depth >= kMaxDepth) {
    KL_FILESIZE before = pos_;
    GetNextWord();
    if (GetWord() == "]") return array.release();
    // Put back the word and leave "[" as the last word read, as the element
    // loop below would have.
    pos_ = before;
    word_[0] = '[';
    word_size_ = 1;
    is_number_ = 0;
    return strict ? nullptr : array.release();
  }
  // The loop ends at the first value that cannot be read: normally "]",
  // otherwise whatever stopped it.
  // Elements are handed over a few at a time, so that the short arrays of
  // rectangles and matrices grow their storage once.
  CPDF_Object* pending[8];
  KL_INT32 pending_count = 0;
  while (CPDF_Object* element =
             ReadObjectImpl(table, objnum, generation, depth + 1, nullptr, flags, false)) {
    pending[pending_count++] = element;
    if (pending_count < static_cast<KL_INT32>(std::size(pending))) continue;
    const bool appended = array->AppendAll(pending, pending_count);
    pending_count = 0;
    if (!appended) break;
  }
  if (pending_count) array->AppendAll(pending, pending_count);
  // An array cut short by the end of its object leaves "endobj" to the
  // enclosing dictionary, which then ends too, instead of reading on into
  // whatever follows the object.
  if (GetWord() == objectparser_detail::kEndObj) pos_ -= word_size_;
  if (strict && GetWord() != "]") return nullptr;
  return array.release();
}

CPDF_Object* CPDF_ObjectParser::ReadDictionary(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                               KL_UINT32 generation, KL_INT32 depth,
                                               CPDF_ParseOptions* options, KL_DWORD flags,
                                               bool strict, KL_FILESIZE start) {
  // Large dictionaries are appended to instead of searched for every key:
  // a key repeated after this many keeps its first value for lookups.
  constexpr int kReplacingKeys = 31;
  if (options) options->dict_start = start;
  CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
  if (!dict) return nullptr;
  int key_count = 0;
  KL_UINT64 seen_keys = 0;
  for (;;) {
    GetNextWord();
    CKL_ByteStringView word = GetWord();
    if (word.IsEmpty()) return nullptr;
    if (word == ">>") break;
    if (word == objectparser_detail::kEndObj) {
      // Cut short: the repair scan takes only whole dictionaries.
      if (strict) return nullptr;
      pos_ -= word_size_;
      break;
    }
    // "/" alone is the empty name, a key like any other.
    if (word[0] != '/') continue;

    // The value overwrites the word buffer: keep the key.
    char key_bytes[kMaxWordSize];
    KL_INT32 key_size = word_size_ - 1;
    memcpy(key_bytes, word_ + 1, key_size);
    CKL_ByteString decoded;
    CKL_ByteStringView key(key_bytes, key_size);
    if (memchr(key_bytes, '#', key_size)) {
      decoded = PDF_UnescapeName(key);
      key = decoded;
    }

    CPDF_Object* value =
        ReadObjectImpl(table, objnum, generation, depth + 1, nullptr, flags, false);
    if (!value) {
      if (strict) return nullptr;
      continue;
    }
    ++key_count;
    // A repeated key is kept twice here but replaced by the plain read. A
    // mask of the keys' first and last bytes and lengths spares the search
    // for most keys, in both reads.
    const KL_UINT64 bit = objectparser_detail::KeyMaskBit(key);
    const bool maybe_seen = (seen_keys & bit) != 0;
    seen_keys |= bit;
    if (strict && strict_matches_plain_ && maybe_seen && dict->GetRawValue(key))
      strict_matches_plain_ = false;
    if (strict ? !key.IsEmpty() : key_count > kReplacingKeys)
      dict->PutNoRelease(key, value);
    else if (maybe_seen)
      dict->Put(key, value);
    else
      dict->PutAbsent(key, value);
  }
  if (options) options->dict_end = pos_;
  if (flags & CPDF_ParseOptions::kNoStreamData) {
    // A plain read would take the stream that follows a nested dictionary.
    if (in_strict_read_ && depth > 0 && strict_matches_plain_) {
      const KL_FILESIZE after_dict = pos_;
      const KL_INT32 word_size = word_size_;
      const KL_BOOL is_number = is_number_;
      KL_BYTE word[kMaxWordSize + 1];
      memcpy(word, word_, sizeof(word));
      GetNextWord();
      if (GetWord() == "stream") strict_matches_plain_ = false;
      pos_ = after_dict;
      memcpy(word_, word, sizeof(word));
      word_size_ = word_size;
      is_number_ = is_number;
    }
    return dict.release();
  }

  KL_FILESIZE after_dict = pos_;
  GetNextWord();
  if (GetWord() != "stream") {
    pos_ = after_dict;
    return dict.release();
  }
  return ReadStreamBody(dict.release(), options, objnum, generation);
}

bool CPDF_ObjectParser::IsEndStreamAt(KL_INT64 pos) {
  if (pos > KL_MAX_FILESIZE) return false;
  pos_ = static_cast<KL_FILESIZE>(pos);
  GetNextWord();
  return word_size_ >= objectparser_detail::kEndStream.GetLength() &&
         memcmp(word_, objectparser_detail::kEndStream.GetPtr(),
                objectparser_detail::kEndStream.GetLength()) == 0;
}

// A file of many streams whose Length is wrong would otherwise have each of
// them search to the same far keyword, or to the end of the file: the last
// search's answer holds for every start between its start and its match.
bool CPDF_ObjectParser::FindStreamEnd(const CKL_ByteStringView& keyword, KL_FILESIZE from,
                                      SearchHint& hint, KL_FILESIZE& found) {
  if (hint.from >= 0 && from >= hint.from && (hint.found < 0 || from <= hint.found)) {
    found = hint.found;
    return found >= 0;
  }
  pos_ = from;
  found = FindKeyword(keyword, false, true, 0) ? pos_ : -1;
  hint.from = from;
  hint.found = found;
  return found >= 0;
}

CPDF_Stream* CPDF_ObjectParser::ReadStreamBody(CPDF_Dictionary* dict, CPDF_ParseOptions* options,
                                               KL_UINT32 objnum, KL_UINT32 generation) {
  CPDF_ObjectPtr<CPDF_Dictionary> dict_owner(dict);
  if (!dict) return nullptr;

  // Resolving an indirect Length loads another object, possibly through
  // this very parser.
  KL_FILESIZE saved = pos_;
  const CPDF_Object* length_object = dict->GetRawValue("Length");
  KL_INT32 declared = length_object ? length_object->GetInteger() : 0;
  pos_ = saved;
  if (static_cast<KL_UINT32>(declared) > kMaxStreamLength) return nullptr;
  KL_INT64 length = declared;

  SkipToEndOfLine();
  KL_FILESIZE data_start = pos_;
  if (options) options->data_start = data_start;

  // An encrypted stream's declared length is trusted: its bytes may
  // contain anything, "endstream" included.
  // Cross-reference streams are never encrypted (ISO 32000-1, 7.5.8.4).
  bool clear = !cipher_ || objnum == clear_stream_objnum_ || dict->GetString("Type") == "XRef";
  if (clear && !IsEndStreamAt(data_start + length)) {
    KL_FILESIZE end;
    if (FindStreamEnd(objectparser_detail::kEndStream, data_start, endstream_hint_, end)) {
      length = end - data_start;
      dict->PutInteger("Length", static_cast<KL_INT32>(length));
    } else if (!FindStreamEnd(objectparser_detail::kEndObj, data_start, endobj_hint_, end)) {
      return nullptr;
    }
  }

  KL_INT64 data_end = data_start + length;
  if (data_end > KL_MAX_FILESIZE) return nullptr;
  CPDF_ObjectPtr<CPDF_Stream> stream;
  if (file_streams_) {
    stream.reset(CPDF_Stream::Create(nullptr, 0, nullptr));
    if (!stream) return nullptr;
    stream->InitOverFile(file_, clear ? nullptr : cipher_,
                         static_cast<KL_UINT32>(header_offset_ + KL_INT64(data_start)),
                         static_cast<KL_UINT32>(length), dict_owner.release(),
                         static_cast<KL_INT32>(generation));
  } else {
    // Checked before allocating, so that a Length beyond the data costs
    // nothing.
    if (header_offset_ + data_end > file_size_) return nullptr;
    std::unique_ptr<KL_BYTE, KL_FreeDeleter> data;
    if (length > 0) {
      data.reset(KL_AllocN<KL_BYTE>(static_cast<size_t>(length)));
      if (!data) return nullptr;
      pos_ = data_start;
      if (!ReadBlock(data.get(), static_cast<KL_UINT32>(length))) return nullptr;
    }
    KL_UINT32 size = static_cast<KL_UINT32>(length);
    if (data && !clear) {
      CKL_BinaryBuf plain;
      if (!cipher_->DecryptData(objnum, generation, data.get(), size, plain)) return nullptr;
      size = static_cast<KL_UINT32>(plain.GetSize());
      data.reset(size ? plain.GetBuffer() : nullptr);
      if (size) plain.DetachBuffer();
    }
    stream.reset(CPDF_Stream::Create(data.release(), size, dict_owner.release()));
    if (!stream) return nullptr;
  }
  if (options) options->data_end = static_cast<KL_FILESIZE>(data_end);
  pos_ = static_cast<KL_FILESIZE>(data_end);
  GetNextWord();
  stream->SetModified(false);
  return stream.release();
}

KL_BYTE CPDF_ObjectParser::ReadObjectType() {
  GetNextWord();
  if (word_size_ == 0) return 0;
  if (is_number_) {
    KL_FILESIZE after_first = pos_;
    GetNextWord();
    if (is_number_ && word_size_ > 0) {
      GetNextWord();
      if (GetWord() == "R") return CPDF_Object::kReference;
    }
    pos_ = after_first;
    return CPDF_Object::kNumber;
  }
  CKL_ByteStringView word = GetWord();
  if (word == "true" || word == "false") return CPDF_Object::kBoolean;
  if (word == "null") return CPDF_Object::kNull;
  if (word == "(" || word == "<") return CPDF_Object::kString;
  if (word == "[") return CPDF_Object::kArray;
  if (word[0] == '/') return CPDF_Object::kName;
  if (word == "<<") return CPDF_Object::kDictionary;
  if (word == ">>") pos_ -= 2;
  return 0;
}

bool CPDF_ObjectParser::IsWholeWord(KL_FILESIZE start, const CKL_ByteStringView& keyword) {
  KL_BYTE ch;
  if (GetCharAt(start + keyword.GetLength(), ch) && PDF_IsWordByte(ch)) return false;
  if (!keyword.IsEmpty() && PDF_IsWordByte(keyword[0]) && GetCharAt(start - 1, ch) &&
      PDF_IsWordByte(ch))
    return false;
  return true;
}

bool CPDF_ObjectParser::FindKeyword(const CKL_ByteStringView& keyword, bool whole_word,
                                    bool forward, KL_FILESIZE limit) {
  objectparser_detail::KeywordMatcher matcher;
  if (!matcher.Init(keyword, !forward)) return false;
  const KL_FILESIZE start = pos_;
  KL_BYTE ch;
  if (forward) {
    for (KL_INT64 examined = 0; limit <= 0 || examined < limit; ++examined) {
      if (!GetNextChar(ch)) break;
      if (!matcher.Feed(ch)) continue;
      KL_FILESIZE match = pos_ - matcher.GetSize();
      if (!whole_word || IsWholeWord(match, keyword)) {
        pos_ = match;
        return true;
      }
    }
  } else {
    for (KL_INT64 pos = start; pos >= 0 && (limit <= 0 || start - pos <= limit); --pos) {
      if (!GetCharAtBackward(static_cast<KL_FILESIZE>(pos), ch)) break;
      if (!matcher.Feed(ch)) continue;
      KL_FILESIZE match = static_cast<KL_FILESIZE>(pos);
      if (!whole_word || IsWholeWord(match, keyword)) {
        pos_ = match;
        return true;
      }
    }
  }
  pos_ = start;
  return false;
}

KL_INT32 CPDF_ObjectParser::FindAnyKeyword(const CKL_ByteStringView& keywords, bool whole_word,
                                           KL_FILESIZE limit) {
  const char* text = keywords.GetPtr();
  const int size = keywords.GetLength();
  int count = 1;
  for (int i = 0; i < size; ++i) count += text[i] == 0;
  std::unique_ptr<objectparser_detail::KeywordMatcher[]> matchers(
      new (std::nothrow) objectparser_detail::KeywordMatcher[count]);
  if (!matchers) return -1;
  for (int i = 0, k = 0, begin = 0; i <= size; ++i) {
    if (i < size && text[i] != 0) continue;
    // An empty keyword is left unmatchable.
    if (i > begin && !matchers[k].Init(CKL_ByteStringView(text + begin, i - begin), false))
      return -1;
    ++k;
    begin = i + 1;
  }
  KL_BYTE ch;
  for (KL_INT64 examined = 0; limit <= 0 || examined < limit; ++examined) {
    if (!GetNextChar(ch)) break;
    for (int k = 0; k < count; ++k) {
      objectparser_detail::KeywordMatcher& matcher = matchers[k];
      if (matcher.GetSize() == 0 || !matcher.Feed(ch)) continue;
      if (!whole_word || IsWholeWord(pos_ - matcher.GetSize(), matcher.GetKeyword())) return k;
    }
  }
  return -1;
}

KL_FILESIZE CPDF_ObjectParser::SearchForward(const CKL_ByteStringView& keyword, KL_FILESIZE limit) {
  objectparser_detail::KeywordMatcher matcher;
  if (!matcher.Init(keyword, false)) return -1;
  const KL_FILESIZE start = pos_;
  KL_BYTE ch;
  for (KL_INT64 examined = 0; limit <= 0 || examined < limit; ++examined) {
    if (!GetNextChar(ch)) break;
    if (matcher.Feed(ch)) return pos_ - matcher.GetSize() - start;
  }
  return -1;
}

CPDF_Object* PDF_ParseObjectFromString(const CKL_ByteStringView& text) {
  // The stream only reads the caller's bytes.
  IKL_MemoryStream* stream =
      KL_CreateMemoryStream(const_cast<KL_BYTE*>(text.GetRawPtr()), text.GetLength(), false);
  if (!stream) return nullptr;
  CPDF_ObjectParser parser;
  parser.Attach(stream, 0);
  CPDF_Object* object = parser.ReadObject(nullptr, 0, 0, 0, nullptr);
  stream->Release();
  return object;
}
