// XML helpers shared by the reader and the writer of CKL_XMLElement trees:
// byte classes, qualified-name splitting and the writer's escaping.
#ifndef BASE_KL_XML_H_
#define BASE_KL_XML_H_

#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_types.h"

namespace kl_xml_classes {

enum : KL_BYTE {
  kSpace = 1,
  kLetter = 2,
  kDigit = 4,
  kNameIntro = 8,
  kNameChar = 16,
  kHex = 32,
};

struct Table {
  KL_BYTE bits[256] = {};
};

// Bytes 0x80-0xFD count as letters so UTF-8 names pass whole; 0xFE and 0xFF
// (never part of UTF-8) count as space, as do all controls.
constexpr Table MakeTable() {
  Table t;
  for (int b = 0; b < 256; ++b) {
    const bool letter =
        (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 0x80 && b <= 0xFD);
    const bool digit = b >= '0' && b <= '9';
    KL_BYTE bits = 0;
    if (b <= 0x20 || b == 0xFE || b == 0xFF) bits |= kSpace;
    if (letter) bits |= kLetter | kNameIntro | kNameChar;
    if (digit) bits |= kDigit | kNameChar;
    if (b == ':' || b == '_') bits |= kNameIntro;
    if (b == '-' || b == '.' || b == '_') bits |= kNameChar;
    if (digit || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f')) bits |= kHex;
    t.bits[b] = bits;
  }
  return t;
}

inline constexpr Table kTable = MakeTable();

}  // namespace kl_xml_classes

inline bool KL_XML_IsSpace(KL_BYTE b) {
  return kl_xml_classes::kTable.bits[b] & kl_xml_classes::kSpace;
}
inline bool KL_XML_IsLetter(KL_BYTE b) {
  return kl_xml_classes::kTable.bits[b] & kl_xml_classes::kLetter;
}
inline bool KL_XML_IsDigit(KL_BYTE b) {
  return kl_xml_classes::kTable.bits[b] & kl_xml_classes::kDigit;
}
// Letters, ":" and "_".
inline bool KL_XML_IsNameIntro(KL_BYTE b) {
  return kl_xml_classes::kTable.bits[b] & kl_xml_classes::kNameIntro;
}
// Letters, digits, "-", "." and "_"; not ":" (it separates the prefix).
inline bool KL_XML_IsNameChar(KL_BYTE b) {
  return kl_xml_classes::kTable.bits[b] & kl_xml_classes::kNameChar;
}
inline bool KL_XML_IsHexChar(KL_BYTE b) {
  return kl_xml_classes::kTable.bits[b] & kl_xml_classes::kHex;
}

// Splits at the first ":" into prefix and local name; without a colon the
// prefix is empty. Borrowed: both point into qualified_name.
void KL_XML_SplitQualifiedName(const CKL_ByteStringView& qualified_name, CKL_ByteStringView& space,
                               CKL_ByteStringView& name);

// The writer's escape table: characters 0x00-0x20 as "&#xHH;" (upper-case
// digits), and " & ' < > as their named entities. Characters from 256 up
// are never escaped.
bool KL_XML_HasEntity(char16_t ch);
// Borrowed (static): the entity text, or an empty view when there is none.
CKL_ByteStringView KL_XML_GetEntity(char16_t ch);

// The writer's characters: text as UTF-8, except that a lone low surrogate,
// which no XML document can hold, is written as U+FFFD and an unpaired high
// surrogate is dropped.
//
// An attribute value as UTF-8 with every character of the escape table
// written as its entity. Empty when memory runs out.
CKL_ByteString KL_XML_EncodeAttrValue(const CKL_WideStringView& value);
// Element text the same way, except that a space is written plainly unless
// it is the first or the last character (so a reader that skips raw white
// space at the ends of a text still sees it). Empty when memory runs out.
CKL_ByteString KL_XML_EncodeContent(const CKL_WideStringView& text);
// The text with nothing escaped, for a CDATA section. Empty when memory
// runs out.
CKL_ByteString KL_XML_EncodeText(const CKL_WideStringView& text);

#endif  // BASE_KL_XML_H_
