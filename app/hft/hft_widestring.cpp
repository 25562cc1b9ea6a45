// Category 18: the host's wide (UTF-16) strings. Like the byte strings,
// each entry touches only the string its handle names.
#include <algorithm>

#include "app/hft/hft_table_widestring.h"
#include "app/hft/internal/hft_objects.h"

using hft_objects::Wide;
using hft_objects::WideOut;

namespace hft_widestring {

HFT_WideString Make(CKL_WideString&& value) {
  return hft_objects::ToHandle<HFT_WideString>(hft_objects::New<CKL_WideString>(std::move(value)));
}

bool Inside(const CKL_WideString& string, int32_t index) {
  return index >= 0 && index < string.GetLength();
}

const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

}  // namespace hft_widestring

HFT_WideString HFT_WideString_New(void) { return hft_widestring::Make(CKL_WideString()); }

HFT_WideString HFT_WideString_NewFromChar(char16_t ch) {
  return hft_widestring::Make(CKL_WideString(ch));
}

HFT_WideString HFT_WideString_NewFromText(const char16_t* text, int32_t length) {
  return hft_widestring::Make(text ? CKL_WideString(text, length) : CKL_WideString());
}

void HFT_WideString_Release(HFT_WideString string) {
  hft_objects::Delete(hft_objects::Host<CKL_WideString>(string));
}

int32_t HFT_WideString_GetLength(HFT_WideString string) { return Wide(string).GetLength(); }

KL_BOOL HFT_WideString_IsEmpty(HFT_WideString string) { return Wide(string).IsEmpty(); }

int32_t HFT_WideString_CompareText(HFT_WideString string, const char16_t* text) {
  return Wide(string).Compare(CKL_WideString(hft_widestring::OrEmpty(text)));
}

int32_t HFT_WideString_Compare(HFT_WideString string, HFT_WideString other) {
  return Wide(string).Compare(Wide(other));
}

KL_BOOL HFT_WideString_EqualsText(HFT_WideString string, const char16_t* text) {
  return Wide(string).Equal(CKL_WideStringView(text));
}

KL_BOOL HFT_WideString_Equals(HFT_WideString string, HFT_WideString other) {
  return Wide(string) == Wide(other);
}

HFT_WideString HFT_WideString_Copy(HFT_WideString string, HFT_WideString source) {
  Wide(string) = Wide(source);
  return string;
}

HFT_WideString HFT_WideString_SetText(HFT_WideString string, const char16_t* text) {
  Wide(string) = text;
  return string;
}

HFT_WideString HFT_WideString_Append(HFT_WideString string, HFT_WideString other) {
  const CKL_WideString tail = Wide(other);
  Wide(string) += tail;
  return string;
}

void HFT_WideString_AppendText(HFT_WideString string, const char16_t* text) {
  if (text) Wide(string) += text;
}

void HFT_WideString_Empty(HFT_WideString string) { Wide(string).Empty(); }

int32_t HFT_WideString_GetAt(HFT_WideString string, int32_t index) {
  const CKL_WideString& text = Wide(string);
  return hft_widestring::Inside(text, index) ? static_cast<int32_t>(text.GetAt(index)) : 0;
}

void HFT_WideString_SetAt(HFT_WideString string, int32_t index, char16_t ch) {
  CKL_WideString& text = Wide(string);
  if (hft_widestring::Inside(text, index)) text.SetAt(index, ch);
}

int32_t HFT_WideString_Insert(HFT_WideString string, int32_t index, char16_t ch) {
  return Wide(string).Insert(index, ch);
}

int32_t HFT_WideString_Delete(HFT_WideString string, int32_t index, int32_t count) {
  return Wide(string).Delete(index < 0 ? 0 : index, count);
}

void HFT_WideString_Format(HFT_WideString string, const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Wide(string).FormatV(hft_widestring::OrEmpty(format), arguments);
  va_end(arguments);
}

void HFT_WideString_Reserve(HFT_WideString string, int32_t length) { Wide(string).Reserve(length); }

void HFT_WideString_Mid(HFT_WideString string, int32_t first, HFT_WideString* out) {
  WideOut(out) = Wide(string).Mid(first);
}

void HFT_WideString_MidCount(HFT_WideString string, int32_t first, int32_t count,
                             HFT_WideString* out) {
  WideOut(out) = Wide(string).Mid(first, count);
}

void HFT_WideString_Left(HFT_WideString string, int32_t count, HFT_WideString* out) {
  WideOut(out) = Wide(string).Left(count);
}

void HFT_WideString_Right(HFT_WideString string, int32_t count, HFT_WideString* out) {
  WideOut(out) = Wide(string).Right(count);
}

int32_t HFT_WideString_Find(HFT_WideString string, HFT_WideString sub, int32_t start) {
  const CKL_WideString& text = Wide(string);
  const CKL_WideString& needle = Wide(sub);
  if (start < 0) start = 0;
  if (needle.IsEmpty() || start >= text.GetLength()) return -1;
  const char16_t* begin = text;
  const char16_t* end = begin + text.GetLength();
  const char16_t* pattern = needle;
  const char16_t* found = std::search(begin + start, end, pattern, pattern + needle.GetLength());
  return found == end ? -1 : static_cast<int32_t>(found - begin);
}

int32_t HFT_WideString_FindChar(HFT_WideString string, char16_t ch, int32_t start) {
  const CKL_WideString& text = Wide(string);
  if (start < 0) start = 0;
  if (start >= text.GetLength()) return -1;
  const char16_t* begin = text;
  const char16_t* end = begin + text.GetLength();
  const char16_t* found = std::find(begin + start, end, ch);
  return found == end ? -1 : static_cast<int32_t>(found - begin);
}

void HFT_WideString_MakeLower(HFT_WideString string) { Wide(string).MakeLower(); }

void HFT_WideString_MakeUpper(HFT_WideString string) { Wide(string).MakeUpper(); }

void HFT_WideString_TrimRight(HFT_WideString string) { Wide(string).TrimRight(); }

void HFT_WideString_TrimRightChar(HFT_WideString string, char16_t ch) {
  Wide(string).TrimRight(ch);
}

void HFT_WideString_TrimRightSet(HFT_WideString string, const char16_t* set) {
  Wide(string).TrimRight(hft_widestring::OrEmpty(set));
}

void HFT_WideString_TrimLeft(HFT_WideString string) { Wide(string).TrimLeft(); }

void HFT_WideString_TrimLeftChar(HFT_WideString string, char16_t ch) { Wide(string).TrimLeft(ch); }

void HFT_WideString_TrimLeftSet(HFT_WideString string, const char16_t* set) {
  Wide(string).TrimLeft(hft_widestring::OrEmpty(set));
}

int32_t HFT_WideString_Replace(HFT_WideString string, HFT_WideString old,
                               HFT_WideString replacement) {
  const CKL_WideString from = Wide(old), to = Wide(replacement);
  return Wide(string).Replace(from, to);
}

int32_t HFT_WideString_Remove(HFT_WideString string, char16_t ch) {
  return Wide(string).Remove(ch);
}

int32_t HFT_WideString_GetInteger(HFT_WideString string) { return Wide(string).GetInteger(); }

void HFT_WideString_FromUTF8(const char* data, int32_t length, HFT_WideString* out) {
  WideOut(out) = data ? CKL_WideString::FromUTF8(data, length) : CKL_WideString();
}

void HFT_WideString_FromUTF16LE(const uint8_t* data, int32_t, HFT_WideString* out) {
  // The length is not used: the units run to the first zero unit.
  WideOut(out) = data ? CKL_WideString::FromUTF16LE(data, -1) : CKL_WideString();
}

void HFT_WideString_UTF8Encode(HFT_WideString string, HFT_ByteString* out) {
  hft_objects::BytesOut(out) = Wide(string).UTF8Encode();
}

void HFT_WideString_EncodeUTF16LE(HFT_WideString string, KL_BOOL withTerminator,
                                  HFT_ByteString* out) {
  hft_objects::BytesOut(out) = Wide(string).EncodeUTF16LE(withTerminator ? 1 : 0);
}

const char16_t* HFT_WideString_GetBuffer(HFT_WideString string) { return Wide(string); }

void HFT_WideString_FormatV(HFT_WideString string, const char16_t* format, va_list arguments) {
  Wide(string).FormatV(hft_widestring::OrEmpty(format), arguments);
}

void HFT_WideString_FromLocalText(const char* text, int32_t length, HFT_WideString* out) {
  WideOut(out) = text ? CKL_WideString::FromLocal(text, length) : CKL_WideString();
}

void HFT_WideString_FromLocalString(HFT_ByteString bytes, HFT_WideString* out) {
  const CKL_ByteString& source = hft_objects::Bytes(bytes);
  WideOut(out) = CKL_WideString::FromLocal(source, source.GetLength());
}

int32_t HFT_WideString_CompareTextNoCase(HFT_WideString string, const char16_t* text) {
  return Wide(string).CompareNoCase(hft_widestring::OrEmpty(text));
}

int32_t HFT_WideString_CompareNoCase(HFT_WideString string, HFT_WideString other) {
  return Wide(string).CompareNoCase(Wide(other));
}
