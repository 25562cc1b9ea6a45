// Category 17: the host's byte strings. Each entry works on the one
// CKL_ByteString its handle names and touches nothing else, so plug-ins may
// call these from any thread with strings of their own.
#include <cstring>

#include "app/hft/hft_table_bytestring.h"
#include "app/hft/internal/hft_objects.h"

using hft_objects::Bytes;
using hft_objects::BytesOut;

namespace hft_bytestring {

HFT_ByteString Make(CKL_ByteString&& value) {
  return hft_objects::ToHandle<HFT_ByteString>(hft_objects::New<CKL_ByteString>(std::move(value)));
}

bool Inside(const CKL_ByteString& string, int32_t index) {
  return index >= 0 && index < string.GetLength();
}

}  // namespace hft_bytestring

HFT_ByteString HFT_ByteString_New(void) { return hft_bytestring::Make(CKL_ByteString()); }

HFT_ByteString HFT_ByteString_NewFromChar(char ch) {
  return hft_bytestring::Make(CKL_ByteString(ch));
}

HFT_ByteString HFT_ByteString_NewFromText(const char* text, int32_t length) {
  return hft_bytestring::Make(text ? CKL_ByteString(text, length) : CKL_ByteString());
}

HFT_ByteString HFT_ByteString_NewFromBytes(const uint8_t* data, int32_t length) {
  return hft_bytestring::Make(data ? CKL_ByteString(data, length) : CKL_ByteString());
}

void HFT_ByteString_FromWideText(const char16_t* text, int32_t length, HFT_ByteString* out) {
  BytesOut(out) = text ? CKL_ByteString::FromUnicode(text, length) : CKL_ByteString();
}

void HFT_ByteString_FromWideString(HFT_WideString text, HFT_ByteString* out) {
  BytesOut(out) = CKL_ByteString::FromUnicode(hft_objects::Wide(text));
}

void HFT_ByteString_Release(HFT_ByteString string) {
  hft_objects::Delete(hft_objects::Host<CKL_ByteString>(string));
}

int32_t HFT_ByteString_GetLength(HFT_ByteString string) { return Bytes(string).GetLength(); }

KL_BOOL HFT_ByteString_IsEmpty(HFT_ByteString string) { return Bytes(string).IsEmpty(); }

int32_t HFT_ByteString_CompareText(HFT_ByteString string, const char* text) {
  return Bytes(string).Compare(CKL_ByteStringView(text));
}

int32_t HFT_ByteString_Compare(HFT_ByteString string, HFT_ByteString other) {
  return Bytes(string).Compare(Bytes(other));
}

KL_BOOL HFT_ByteString_EqualsText(HFT_ByteString string, const char* text) {
  return Bytes(string) == CKL_ByteStringView(text);
}

KL_BOOL HFT_ByteString_Equals(HFT_ByteString string, HFT_ByteString other) {
  return Bytes(string) == Bytes(other);
}

KL_BOOL HFT_ByteString_EqualsTextNoCase(HFT_ByteString string, const char* text) {
  return Bytes(string).EqualNoCase(CKL_ByteStringView(text));
}

KL_BOOL HFT_ByteString_EqualsNoCase(HFT_ByteString string, HFT_ByteString other) {
  return Bytes(string).EqualNoCase(Bytes(other));
}

HFT_ByteString HFT_ByteString_Copy(HFT_ByteString string, HFT_ByteString source) {
  Bytes(string) = Bytes(source);
  return string;
}

HFT_ByteString HFT_ByteString_SetText(HFT_ByteString string, const char* text) {
  Bytes(string) = text;
  return string;
}

HFT_ByteString HFT_ByteString_Append(HFT_ByteString string, HFT_ByteString other) {
  // A copy first: a string may be appended to itself.
  const CKL_ByteString tail = Bytes(other);
  Bytes(string) += tail;
  return string;
}

void HFT_ByteString_AppendText(HFT_ByteString string, const char* text) {
  if (text) Bytes(string) += text;
}

void HFT_ByteString_Empty(HFT_ByteString string) { Bytes(string).Empty(); }

int32_t HFT_ByteString_GetAt(HFT_ByteString string, int32_t index) {
  const CKL_ByteString& bytes = Bytes(string);
  return hft_bytestring::Inside(bytes, index) ? static_cast<int8_t>(bytes.GetAt(index)) : 0;
}

void HFT_ByteString_SetAt(HFT_ByteString string, int32_t index, char ch) {
  CKL_ByteString& bytes = Bytes(string);
  if (hft_bytestring::Inside(bytes, index)) bytes.SetAt(index, ch);
}

int32_t HFT_ByteString_Insert(HFT_ByteString string, int32_t index, char ch) {
  return Bytes(string).Insert(index, ch);
}

int32_t HFT_ByteString_Delete(HFT_ByteString string, int32_t index, int32_t count) {
  return Bytes(string).Delete(index < 0 ? 0 : index, count);
}

void HFT_ByteString_Format(HFT_ByteString string, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Bytes(string).FormatV(format ? format : "", arguments);
  va_end(arguments);
}

void HFT_ByteString_Reserve(HFT_ByteString string, int32_t length) {
  Bytes(string).Reserve(length);
}

void HFT_ByteString_Mid(HFT_ByteString string, int32_t first, HFT_ByteString* out) {
  BytesOut(out) = Bytes(string).Mid(first);
}

void HFT_ByteString_MidCount(HFT_ByteString string, int32_t first, int32_t count,
                             HFT_ByteString* out) {
  BytesOut(out) = Bytes(string).Mid(first, count);
}

void HFT_ByteString_Left(HFT_ByteString string, int32_t count, HFT_ByteString* out) {
  BytesOut(out) = Bytes(string).Left(count);
}

void HFT_ByteString_Right(HFT_ByteString string, int32_t count, HFT_ByteString* out) {
  BytesOut(out) = Bytes(string).Right(count);
}

int32_t HFT_ByteString_Find(HFT_ByteString string, HFT_ByteString sub, int32_t start) {
  return Bytes(string).Find(Bytes(sub), start < 0 ? 0 : start);
}

int32_t HFT_ByteString_FindChar(HFT_ByteString string, char ch, int32_t start) {
  // Over the whole length: the bytes may hold zero bytes.
  const CKL_ByteString& bytes = Bytes(string);
  if (start < 0) start = 0;
  if (start >= bytes.GetLength()) return -1;
  const char* text = bytes;
  const void* found = std::memchr(text + start, ch, static_cast<size_t>(bytes.GetLength() - start));
  return found ? static_cast<int32_t>(static_cast<const char*>(found) - text) : -1;
}

void HFT_ByteString_MakeLower(HFT_ByteString string) { Bytes(string).MakeLower(); }

void HFT_ByteString_MakeUpper(HFT_ByteString string) { Bytes(string).MakeUpper(); }

void HFT_ByteString_TrimRight(HFT_ByteString string) { Bytes(string).TrimRight(); }

void HFT_ByteString_TrimRightChar(HFT_ByteString string, char ch) { Bytes(string).TrimRight(ch); }

void HFT_ByteString_TrimRightSet(HFT_ByteString string, const char* set) {
  Bytes(string).TrimRight(CKL_ByteStringView(set));
}

void HFT_ByteString_TrimLeft(HFT_ByteString string) { Bytes(string).TrimLeft(); }

void HFT_ByteString_TrimLeftChar(HFT_ByteString string, char ch) { Bytes(string).TrimLeft(ch); }

void HFT_ByteString_TrimLeftSet(HFT_ByteString string, const char* set) {
  Bytes(string).TrimLeft(CKL_ByteStringView(set));
}

int32_t HFT_ByteString_Replace(HFT_ByteString string, HFT_ByteString old,
                               HFT_ByteString replacement) {
  // Copies: the strings may be one object.
  const CKL_ByteString from = Bytes(old), to = Bytes(replacement);
  return Bytes(string).Replace(from, to);
}

int32_t HFT_ByteString_Remove(HFT_ByteString string, char ch) { return Bytes(string).Remove(ch); }

uint32_t HFT_ByteString_GetID(HFT_ByteString string, int32_t start) {
  return start < 0 ? 0 : Bytes(string).GetID(start);
}

void HFT_ByteString_FormatInteger(int32_t value, int32_t flags, HFT_ByteString* out) {
  BytesOut(out) = CKL_ByteString::FormatInteger(value, static_cast<KL_DWORD>(flags));
}

void HFT_ByteString_FormatFloat(float value, HFT_ByteString* out) {
  BytesOut(out) = CKL_ByteString::FormatFloat(value);
}

const char* HFT_ByteString_GetText(HFT_ByteString string) { return Bytes(string); }

void HFT_ByteString_UTF8Decode(HFT_ByteString string, HFT_WideString* out) {
  hft_objects::WideOut(out) = Bytes(string).UTF8Decode();
}

void HFT_ByteString_FormatV(HFT_ByteString string, const char* format, va_list arguments) {
  Bytes(string).FormatV(format ? format : "", arguments);
}

const char* HFT_ByteString_GetBuffer(HFT_ByteString string) {
  const CKL_ByteString& bytes = Bytes(string);
  return bytes.IsEmpty() ? nullptr : static_cast<const char*>(bytes);
}
