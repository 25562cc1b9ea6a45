#include "base/kl_xml.h"

#include "base/ckl_binarybuf.h"
#include "base/ckl_bytestring.h"
#include "base/kl_utf8_imp.h"

namespace kl_xml_detail {

struct EntityTable {
  char text[256][7] = {};
  KL_BYTE length[256] = {};
};

constexpr void SetEntity(EntityTable& t, int c, const char* text) {
  int n = 0;
  for (; text[n]; ++n) t.text[c][n] = text[n];
  t.length[c] = static_cast<KL_BYTE>(n);
}

constexpr EntityTable MakeEntityTable() {
  constexpr char kHex[] = "0123456789ABCDEF";
  EntityTable t;
  for (int c = 0; c <= 0x20; ++c) {
    const char text[7] = {'&', '#', 'x', kHex[c >> 4], kHex[c & 0xF], ';', 0};
    SetEntity(t, c, text);
  }
  SetEntity(t, '"', "&quot;");
  SetEntity(t, '&', "&amp;");
  SetEntity(t, '\'', "&apos;");
  SetEntity(t, '<', "&lt;");
  SetEntity(t, '>', "&gt;");
  return t;
}

constexpr EntityTable kEntities = MakeEntityTable();

enum class Escape { kAttribute, kContent, kNone };

CKL_ByteString Encode(const CKL_WideStringView& text, Escape escape) {
  const int length = text.GetLength();
  CKL_ByteTextBuf out;
  bool ok = out.EstimateSize(length);
  // Bytes gather in a local chunk: appending them one by one would cost a
  // buffer call per byte.
  char chunk[512];
  int used = 0;
  auto flush = [&] {
    ok = (used == 0 || out.AppendBlock(chunk, used) != 0) && ok;
    used = 0;
  };
  auto put = [&](char b) {
    if (used == static_cast<int>(sizeof(chunk))) flush();
    chunk[used++] = b;
  };
  KL_UINT32 pending_high = 0;
  for (int i = 0; i < length; ++i) {
    const char16_t c = text[i];
    const bool inner_space = escape == Escape::kContent && c == u' ' && i != 0 && i != length - 1;
    if (c == 0) {
      // The reader keeps a zero reference as literal text, so U+0000 is
      // written as the raw byte, the one form that reads back as written.
      pending_high = 0;
      put('\0');
    } else if (escape != Escape::kNone && c < 256 && kEntities.length[c] && !inner_space) {
      // As in the UTF-8 encoder: a high surrogate not followed by its low
      // surrogate is dropped.
      pending_high = 0;
      for (int k = 0; k < kEntities.length[c]; ++k) put(kEntities.text[c][k]);
    } else if (c >= 0xDC00 && c <= 0xDFFF && !pending_high) {
      // A lone low surrogate (a file name's byte that is not UTF-8 comes as
      // one) has no UTF-8 form and no character reference either: written
      // as the encoder's three bytes it would make the whole file ill-formed
      // for every other reader, so the replacement character stands in.
      put('\xEF');
      put('\xBF');
      put('\xBD');
    } else {
      kl_utf8::EncodeStep(pending_high, c, put);
    }
  }
  flush();
  return ok ? out.GetByteString() : CKL_ByteString();
}

}  // namespace kl_xml_detail

void KL_XML_SplitQualifiedName(const CKL_ByteStringView& qualified_name, CKL_ByteStringView& space,
                               CKL_ByteStringView& name) {
  const int length = qualified_name.GetLength();
  for (int i = 0; i < length; ++i) {
    if (qualified_name[i] == ':') {
      space = CKL_ByteStringView(qualified_name.GetPtr(), i);
      name = CKL_ByteStringView(qualified_name.GetPtr() + i + 1, length - i - 1);
      return;
    }
  }
  space = CKL_ByteStringView();
  name = qualified_name;
}

bool KL_XML_HasEntity(char16_t ch) { return ch < 256 && kl_xml_detail::kEntities.length[ch]; }

CKL_ByteStringView KL_XML_GetEntity(char16_t ch) {
  if (!KL_XML_HasEntity(ch)) return CKL_ByteStringView();
  return CKL_ByteStringView(kl_xml_detail::kEntities.text[ch], kl_xml_detail::kEntities.length[ch]);
}

CKL_ByteString KL_XML_EncodeAttrValue(const CKL_WideStringView& value) {
  return kl_xml_detail::Encode(value, kl_xml_detail::Escape::kAttribute);
}

CKL_ByteString KL_XML_EncodeContent(const CKL_WideStringView& text) {
  return kl_xml_detail::Encode(text, kl_xml_detail::Escape::kContent);
}

CKL_ByteString KL_XML_EncodeText(const CKL_WideStringView& text) {
  return kl_xml_detail::Encode(text, kl_xml_detail::Escape::kNone);
}
