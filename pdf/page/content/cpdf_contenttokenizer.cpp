#include "pdf/page/content/cpdf_contenttokenizer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/pdf_objecttext.h"

namespace contenttokenizer_detail {

struct Abbreviation {
  const char* full;
  const char* abbr;
};

constexpr Abbreviation kKeyAbbreviations[] = {
    {"BitsPerComponent", "BPC"}, {"ColorSpace", "CS"}, {"Decode", "D"},
    {"DecodeParms", "DP"},       {"Filter", "F"},      {"Height", "H"},
    {"ImageMask", "IM"},         {"Interpolate", "I"}, {"Width", "W"},
};

constexpr Abbreviation kNameAbbreviations[] = {
    {"DeviceGray", "G"},       {"DeviceRGB", "RGB"},      {"DeviceCMYK", "CMYK"},
    {"Indexed", "I"},          {"ASCIIHexDecode", "AHx"}, {"ASCII85Decode", "A85"},
    {"LZWDecode", "LZW"},      {"FlateDecode", "Fl"},     {"RunLengthDecode", "RL"},
    {"CCITTFaxDecode", "CCF"}, {"DCTDecode", "DCT"},
};

// The other form of text in the table (expand: short to full), or null.
template <size_t N>
const char* FindAbbreviation(const Abbreviation (&table)[N], const CKL_ByteStringView& text,
                             bool expand) {
  for (const Abbreviation& row : table) {
    if (text == CKL_ByteStringView(expand ? row.abbr : row.full))
      return expand ? row.full : row.abbr;
  }
  return nullptr;
}

// A name object whose text has another form becomes a new name of it.
// Returns the replacement (owned) or null.
CPDF_Object* ReplacedName(const CPDF_Object* value, bool expand) {
  const CPDF_Name* name = value->AsName();
  if (!name) return nullptr;
  const char* other = FindAbbreviation(kNameAbbreviations, name->GetName(), expand);
  return other ? CPDF_Name::Create(other) : nullptr;
}

void RewriteAbbreviations(CPDF_Object* object, bool expand, KL_INT32 depth) {
  if (!object || depth > CPDF_ContentTokenizer::kMaxDepth) return;
  if (CPDF_Dictionary* dict = object->AsDictionary()) {
    // Keys are renamed first, in a second pass, so that walking the entries
    // never meets a key it has just moved.
    CKL_ByteString key;
    struct Rename {
      CKL_ByteString from;
      const char* to;
    };
    std::vector<Rename> renames;
    for (KL_POSITION pos = dict->FirstPosition(); pos;) {
      dict->NextEntry(pos, key);
      if (const char* other = FindAbbreviation(kKeyAbbreviations, key, expand))
        renames.push_back({key, other});
    }
    for (const Rename& rename : renames) dict->RenameKey(rename.from, rename.to);
    std::vector<CKL_ByteString> keys;
    for (KL_POSITION pos = dict->FirstPosition(); pos;) {
      dict->NextEntry(pos, key);
      keys.push_back(key);
    }
    for (const CKL_ByteString& k : keys) {
      CPDF_Object* value = dict->GetRawValue(k);
      if (!value) continue;
      if (CPDF_Object* replaced = ReplacedName(value, expand)) {
        dict->Put(k, replaced);
      } else if (!value->IsIndirect()) {
        RewriteAbbreviations(value, expand, depth + 1);
      }
    }
    return;
  }
  if (CPDF_Array* array = object->AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      CPDF_Object* value = array->GetRawValue(i);
      if (!value) continue;
      if (CPDF_Object* replaced = ReplacedName(value, expand)) {
        array->ReplaceAt(i, replaced);
      } else if (!value->IsIndirect()) {
        RewriteAbbreviations(value, expand, depth + 1);
      }
    }
  }
}

KL_INT32 HexValue(KL_BYTE ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace contenttokenizer_detail

CPDF_ContentTokenizer::CPDF_ContentTokenizer(const KL_BYTE* data, KL_UINT32 size)
    : data_(data), size_(data ? size : 0) {
  word_[0] = 0;
}

CPDF_ContentTokenizer::~CPDF_ContentTokenizer() {
  if (last_object_) last_object_->Release();
}

CPDF_Object* CPDF_ContentTokenizer::TakeObject() {
  CPDF_Object* object = last_object_;
  last_object_ = nullptr;
  return object;
}

bool CPDF_ContentTokenizer::SkipBlanks() {
  while (pos_ < size_) {
    const KL_BYTE ch = data_[pos_];
    if (PDF_IsWhitespace(ch)) {
      ++pos_;
    } else if (ch == '%') {
      while (pos_ < size_ && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
      if (pos_ < size_) ++pos_;
    } else {
      return true;
    }
  }
  return false;
}

CPDF_ContentTokenizer::ElementType CPDF_ContentTokenizer::NextElement() {
  if (last_object_) {
    last_object_->Release();
    last_object_ = nullptr;
  }
  word_size_ = 0;
  word_[0] = 0;
  if (!SkipBlanks()) return kEndOfData;
  const KL_BYTE first = data_[pos_];
  if (PDF_IsDelimiter(first) && first != '/') {
    last_object_ = ReadObject(false, false);
    return kObject;
  }
  bool is_number = true;
  KL_UINT32 length = 0;
  do {
    const KL_BYTE ch = data_[pos_++];
    if (length < kMaxWordSize) word_[length++] = ch;
    if (!PDF_IsNumeric(ch)) is_number = false;
  } while (pos_ < size_ && PDF_IsWordByte(data_[pos_]));
  word_size_ = length;
  word_[length] = 0;
  if (is_number) return kNumber;
  if (first == '/') return kName;
  if (WordIs("true") || WordIs("false")) {
    last_object_ = CPDF_Boolean::Create(WordIs("true"));
    return kObject;
  }
  if (WordIs("null")) {
    last_object_ = CPDF_Null::Create();
    return kObject;
  }
  return kKeyword;
}

void CPDF_ContentTokenizer::ReadWord(bool& is_number) {
  word_size_ = 0;
  word_[0] = 0;
  is_number = false;
  if (!SkipBlanks()) return;
  const KL_BYTE ch = data_[pos_++];
  word_[word_size_++] = ch;
  if (PDF_IsDelimiter(ch)) {
    if (ch == '/') {
      while (pos_ < size_ && PDF_IsWordByte(data_[pos_])) {
        const KL_BYTE next = data_[pos_++];
        if (word_size_ < kMaxWordSize) word_[word_size_++] = next;
      }
    } else if ((ch == '<' || ch == '>') && pos_ < size_ && data_[pos_] == ch) {
      word_[word_size_++] = data_[pos_++];
    }
    word_[word_size_] = 0;
    return;
  }
  is_number = PDF_IsNumeric(ch);
  while (pos_ < size_ && PDF_IsWordByte(data_[pos_])) {
    const KL_BYTE next = data_[pos_++];
    if (!PDF_IsNumeric(next)) is_number = false;
    if (word_size_ < kMaxWordSize) word_[word_size_++] = next;
  }
  word_[word_size_] = 0;
}

CPDF_Object* CPDF_ContentTokenizer::ReadObject(bool allow_nested_arrays, bool in_array) {
  return ReadObjectAt(allow_nested_arrays, in_array, 0);
}

CPDF_Object* CPDF_ContentTokenizer::ReadObjectAt(bool allow_nested_arrays, bool in_array,
                                                 KL_INT32 depth) {
  bool is_number = false;
  ReadWord(is_number);
  if (word_size_ == 0) return nullptr;
  if (is_number) return CPDF_Number::CreateFromString(GetWord());
  const KL_BYTE first = word_[0];
  if (first == '/') {
    return CPDF_Name::Create(PDF_UnescapeName(CKL_ByteStringView(
        reinterpret_cast<const char*>(word_ + 1), static_cast<int>(word_size_) - 1)));
  }
  if (first == '(') {
    CKL_ByteString text;
    ReadLiteralString(text);
    return CPDF_String::Create(text, false);
  }
  if (WordIs("<")) {
    CKL_ByteString text;
    ReadHexString(text);
    return CPDF_String::Create(text, true);
  }
  // Nesting past the limit reads as malformed; the bytes inside are left to
  // the caller's scan, which keeps every read bounded.
  if (WordIs("<<")) return depth < kMaxDepth ? ReadDictionary(depth) : nullptr;
  if (WordIs("[")) {
    if (in_array && !allow_nested_arrays) return nullptr;
    return depth < kMaxDepth ? ReadArray(allow_nested_arrays, depth) : nullptr;
  }
  if (WordIs("true")) return CPDF_Boolean::Create(true);
  if (WordIs("false")) return CPDF_Boolean::Create(false);
  if (WordIs("null")) return CPDF_Null::Create();
  return nullptr;
}

CPDF_Object* CPDF_ContentTokenizer::ReadDictionary(KL_INT32 depth) {
  CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
  if (!dict) return nullptr;
  for (;;) {
    bool is_number = false;
    ReadWord(is_number);
    if (word_size_ == 0) return nullptr;
    if (WordIs(">>")) return dict.release();
    if (word_[0] != '/') return nullptr;
    const CKL_ByteString key = PDF_UnescapeName(CKL_ByteStringView(
        reinterpret_cast<const char*>(word_ + 1), static_cast<int>(word_size_) - 1));
    CPDF_Object* value = ReadObjectAt(true, false, depth + 1);
    if (!value) return nullptr;
    if (key.IsEmpty()) {
      value->Release();
      continue;
    }
    dict->Put(key, value);
  }
}

CPDF_Object* CPDF_ContentTokenizer::ReadArray(bool allow_nested_arrays, KL_INT32 depth) {
  CPDF_ObjectPtr<CPDF_Array> array(CPDF_Array::Create());
  if (!array) return nullptr;
  for (;;) {
    CPDF_Object* element = ReadObjectAt(allow_nested_arrays, true, depth + 1);
    if (element) {
      array->Append(element);
      continue;
    }
    if (word_size_ == 0 || WordIs("]")) return array.release();
  }
}

void CPDF_ContentTokenizer::ReadLiteralString(CKL_ByteString& out) {
  // Most strings (a word of text each, on many pages) hold neither an
  // escape nor parentheses: their bytes up to the closing parenthesis are
  // the string, taken in one copy instead of byte by byte.
  for (KL_UINT32 end = pos_; end < size_; ++end) {
    const KL_BYTE ch = data_[end];
    if (ch == '(' || ch == '\\') break;
    if (ch == ')') {
      const KL_UINT32 length = std::min<KL_UINT32>(end - pos_, kMaxStringSize);
      out = CKL_ByteString(reinterpret_cast<const char*>(data_ + pos_),
                           static_cast<KL_INT32>(length));
      pos_ = end + 1;
      return;
    }
  }
  std::string text;
  KL_INT32 nesting = 0;
  enum { kNormal, kBackslash, kOctal } state = kNormal;
  KL_INT32 octal = 0;
  KL_INT32 octal_digits = 0;
  auto keep = [&text](KL_INT32 ch) {
    if (static_cast<KL_INT32>(text.size()) < kMaxStringSize) text.push_back(static_cast<char>(ch));
  };
  while (pos_ < size_) {
    const KL_BYTE ch = data_[pos_++];
    if (state == kOctal) {
      if (ch >= '0' && ch <= '7' && octal_digits < 3) {
        octal = octal * 8 + (ch - '0');
        ++octal_digits;
        continue;
      }
      keep(octal & 0xFF);
      state = kNormal;
      // The byte that ended the escape is an ordinary byte.
    } else if (state == kBackslash) {
      state = kNormal;
      if (ch >= '0' && ch <= '7') {
        state = kOctal;
        octal = ch - '0';
        octal_digits = 1;
      } else if (ch == '\r') {
        if (pos_ < size_ && data_[pos_] == '\n') ++pos_;
      } else if (ch != '\n') {
        switch (ch) {
          case 'b':
            keep(8);
            break;
          case 'f':
            keep(12);
            break;
          case 'n':
            keep(10);
            break;
          case 'r':
            keep(13);
            break;
          case 't':
            keep(9);
            break;
          default:
            keep(ch);
            break;
        }
      }
      continue;
    }
    if (ch == ')') {
      if (nesting == 0) break;
      --nesting;
    } else if (ch == '(') {
      ++nesting;
    } else if (ch == '\\') {
      state = kBackslash;
      continue;
    }
    keep(ch);
  }
  out = CKL_ByteString(text.data(), static_cast<int>(text.size()));
}

void CPDF_ContentTokenizer::ReadHexString(CKL_ByteString& out) {
  std::string bytes;
  KL_INT32 pending = -1;
  while (pos_ < size_) {
    const KL_BYTE ch = data_[pos_++];
    if (ch == '>') break;
    const KL_INT32 digit = contenttokenizer_detail::HexValue(ch);
    if (digit < 0) continue;
    if (pending < 0) {
      pending = digit;
    } else {
      if (static_cast<KL_INT32>(bytes.size()) < kMaxStringSize)
        bytes.push_back(static_cast<char>(pending * 16 + digit));
      pending = -1;
    }
  }
  if (pending >= 0 && static_cast<KL_INT32>(bytes.size()) < kMaxStringSize)
    bytes.push_back(static_cast<char>(pending * 16));
  out = CKL_ByteString(bytes.data(), static_cast<int>(bytes.size()));
}

void CPDF_ContentTokenizer::SkipPathRun() {
  auto ends_word = [this](KL_UINT32 at) {
    return at >= size_ || PDF_IsWhitespace(data_[at]) || PDF_IsDelimiter(data_[at]);
  };
  for (;;) {
    const KL_UINT32 command_start = pos_;
    KL_INT32 numbers = 0;
    for (;;) {
      while (pos_ < size_ && PDF_IsWhitespace(data_[pos_])) ++pos_;
      if (pos_ >= size_) return;
      const KL_BYTE ch = data_[pos_];
      if (PDF_IsNumeric(ch)) {
        KL_UINT32 end = pos_;
        while (end < size_ && PDF_IsNumeric(data_[end])) ++end;
        if (!ends_word(end)) break;
        pos_ = end;
        ++numbers;
        continue;
      }
      if (numbers > 0 && (ch == 'm' || ch == 'l' || ch == 'c' || ch == 'v' || ch == 'y') &&
          ends_word(pos_ + 1)) {
        pos_ += 1;
        numbers = -1;
        break;
      }
      if (numbers > 0 && ch == 'r' && pos_ + 1 < size_ && data_[pos_ + 1] == 'e' &&
          ends_word(pos_ + 2)) {
        pos_ += 2;
        numbers = -1;
        break;
      }
      break;
    }
    if (numbers != -1) {
      pos_ = command_start;
      return;
    }
  }
}

void CPDF_ContentTokenizer::ExpandAbbreviations(CPDF_Object* object) {
  contenttokenizer_detail::RewriteAbbreviations(object, true, 0);
}

void CPDF_ContentTokenizer::ContractNames(CPDF_Object* object) {
  contenttokenizer_detail::RewriteAbbreviations(object, false, 0);
}
