#include "pdf/document/pdf_objecttext.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "base/ckl_binarybuf.h"
#include "base/kl_number.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_textstring.h"

namespace objecttext_detail {

KL_BYTE HexValue(KL_BYTE ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return 0;
}

bool NeedsEscape(KL_BYTE ch) { return ch >= 0x80 || ch == '#' || !PDF_IsWordByte(ch); }

// Appends a piece made before the append; an empty piece where the source
// was not empty means making it ran out of memory, which the buffer records
// so that the writer's final check sees the loss.
void AppendMade(CKL_ByteTextBuf& buffer, const CKL_ByteString& piece, bool source_empty) {
  if (piece.IsEmpty() && !source_empty) buffer.MarkLostData();
  buffer << piece;
}

void AppendIndirect(CKL_ByteTextBuf& buffer, KL_UINT32 objnum, bool trailing_space) {
  char digits[KL_I64TOA_BUFFER_SIZE];
  buffer << " " << KL_i64toa(objnum, digits) << (trailing_space ? " 0 R " : " 0 R");
}

// Tells whether an entry met in iteration order is hidden by an earlier
// entry with the same key. A dictionary read from a damaged file can hold a
// key twice, and lookups see the first; text with both would read back
// with the other value. Small dictionaries ask the dictionary itself,
// large ones remember the keys met (a lookup scans the entries).
class ShadowedKeys {
 public:
  explicit ShadowedKeys(const CPDF_Dictionary* dict) : dict_(dict) {}
  bool IsShadowed(const CKL_ByteString& key, const CPDF_Object* value) {
    if (dict_->GetCount() <= kLookupLimit) return dict_->GetRawValue(key) != value;
    const char* bytes = key;
    return !seen_.emplace(bytes, static_cast<size_t>(key.GetLength())).second;
  }

 private:
  static constexpr KL_INT32 kLookupLimit = 32;
  const CPDF_Dictionary* dict_;
  std::unordered_set<std::string> seen_;
};

}  // namespace objecttext_detail

CKL_ByteString PDF_UnescapeName(const CKL_ByteStringView& name) {
  const int size = name.GetLength();
  int escapes = 0;
  for (int i = 0; i + 2 < size; ++i) {
    if (name[i] == '#') {
      ++escapes;
      i += 2;
    }
  }
  if (escapes == 0) return CKL_ByteString(name);
  CKL_ByteString result;
  char* out = result.GetBuffer(size - 2 * escapes);
  if (!out) return result;
  int length = 0;
  for (int i = 0; i < size; ++i) {
    if (name[i] == '#' && i + 2 < size) {
      out[length++] = static_cast<char>(objecttext_detail::HexValue(name[i + 1]) * 16 +
                                        objecttext_detail::HexValue(name[i + 2]));
      i += 2;
    } else {
      out[length++] = static_cast<char>(name[i]);
    }
  }
  result.ReleaseBuffer(length);
  return result;
}

CKL_ByteString PDF_UnescapeNameString(const CKL_ByteString& name) {
  if (name.Find(CKL_ByteStringView("#", 1)) < 0) return name;
  return PDF_UnescapeName(name);
}

CKL_ByteString PDF_EscapeName(const CKL_ByteString& name) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  const int size = name.GetLength();
  int escapes = 0;
  for (int i = 0; i < size; ++i) escapes += objecttext_detail::NeedsEscape(name[i]);
  if (escapes == 0) return name;
  CKL_ByteString result;
  char* out = result.GetBuffer(size + 2 * escapes);
  if (!out) return result;
  int length = 0;
  for (int i = 0; i < size; ++i) {
    KL_BYTE ch = name[i];
    if (objecttext_detail::NeedsEscape(ch)) {
      out[length++] = '#';
      out[length++] = kHexDigits[ch >> 4];
      out[length++] = kHexDigits[ch & 15];
    } else {
      out[length++] = static_cast<char>(ch);
    }
  }
  result.ReleaseBuffer(length);
  return result;
}

namespace objecttext_detail {

// With stream_size, the dictionary of a stream of that many bytes; dict may
// then be null.
void AppendDictionary(CKL_ByteTextBuf& buffer, const CPDF_Dictionary* dict,
                      const KL_UINT32* stream_size) {
  // A stream made in memory may have no Length yet, or one that no longer
  // counts its body.
  const bool put_length = stream_size && !PDF_StatesLength(dict, *stream_size);
  buffer << "<<";
  CKL_ByteString key;
  ShadowedKeys shadowed(dict);
  for (KL_POSITION position = dict ? dict->FirstPosition() : nullptr; position;) {
    const CPDF_Object* value = dict->NextEntry(position, key);
    // A key that could not be copied out comes back empty; a dictionary
    // without an empty key tells it from a real one.
    if (key.IsEmpty() && !dict->GetRawValue(CKL_ByteStringView())) {
      buffer.MarkLostData();
      continue;
    }
    if (shadowed.IsShadowed(key, value)) continue;
    if (put_length && key == CKL_ByteStringView("Length")) continue;
    buffer << "/";
    AppendMade(buffer, PDF_EscapeName(key), key.IsEmpty());
    if (value && value->IsIndirect())
      AppendIndirect(buffer, value->GetObjNum(), true);
    else
      PDF_AppendObjectText(buffer, value);
  }
  if (put_length) {
    char digits[16];
    const int n = snprintf(digits, sizeof(digits), "/Length %u", *stream_size);
    buffer << CKL_ByteStringView(digits, n);
  }
  buffer << ">>";
}

}  // namespace objecttext_detail

bool PDF_StatesLength(const CPDF_Dictionary* dict, KL_UINT32 size) {
  const CPDF_Object* length = dict ? dict->GetValue("Length") : nullptr;
  return length && length->IsNumber() && length->GetInteger() == static_cast<KL_INT32>(size);
}

CKL_ByteTextBuf& PDF_AppendObjectText(CKL_ByteTextBuf& buffer, const CPDF_Object* object) {
  if (!object) return buffer << " null";
  switch (object->GetType()) {
    case CPDF_Object::kBoolean:
      buffer << " ";
      objecttext_detail::AppendMade(buffer, object->GetString(), false);
      return buffer;
    case CPDF_Object::kNumber: {
      buffer << " ";
      CKL_ByteString text = object->GetString();
      // A whole real is written as an integer, but one beyond the 32-bit
      // range would read back as a saturated integer here and overflow the
      // integers of other readers (the largest float has 39 digits): it
      // keeps a fraction so that it stays a real.
      const CPDF_Number* number = object->AsNumber();
      if (!number->IsInteger() && std::fabs(number->GetFloatValue()) >= 2147483648.0f &&
          text.Find('.') < 0)
        text += ".0";
      objecttext_detail::AppendMade(buffer, text, false);
      return buffer;
    }
    case CPDF_Object::kString: {
      const CPDF_String* string = object->AsString();
      CKL_ByteString quoted;
      PDF_QuoteString(quoted, string->GetBytes(), string->IsHex());
      objecttext_detail::AppendMade(buffer, quoted, false);
      return buffer;
    }
    case CPDF_Object::kName: {
      const CKL_ByteString& name = object->AsName()->GetName();
      buffer << "/";
      objecttext_detail::AppendMade(buffer, PDF_EscapeName(name), name.IsEmpty());
      return buffer;
    }
    case CPDF_Object::kArray: {
      const CPDF_Array* array = object->AsArray();
      buffer << "[";
      for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
        const CPDF_Object* element = array->GetRawValue(i);
        if (element && element->IsIndirect())
          objecttext_detail::AppendIndirect(buffer, element->GetObjNum(), false);
        else
          PDF_AppendObjectText(buffer, element);
      }
      return buffer << "]";
    }
    case CPDF_Object::kDictionary:
      objecttext_detail::AppendDictionary(buffer, object->AsDictionary(), nullptr);
      return buffer;
    case CPDF_Object::kStream: {
      const CPDF_Stream* stream = object->AsStream();
      CPDF_StreamAccessor accessor;
      const KL_UINT32 size = accessor.Load(stream, true) ? accessor.GetSize() : 0;
      objecttext_detail::AppendDictionary(buffer, stream->GetDict(), &size);
      buffer << "stream\r\n";
      if (size > 0) buffer.AppendBlock(accessor.GetData(), static_cast<int>(size));
      return buffer << "\r\nendstream";
    }
    case CPDF_Object::kReference:
      objecttext_detail::AppendIndirect(buffer, object->AsReference()->GetRefObjNum(), true);
      return buffer;
    default:
      return buffer << " null";
  }
}

KL_FLOAT PDF_ClampUnit(KL_FLOAT x) {
  if (x > 1) return 1;
  return x >= 0 ? x : 0;  // NaN compares false
}
