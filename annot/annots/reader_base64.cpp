#include "annot/annots/reader_base64.h"

#include "base/ckl_base64encoder.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"

namespace base64_detail {

// The 6-bit value of an alphabet character, -1 for anything else.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace base64_detail

std::string Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  CKL_ByteString out;
  CKL_Base64Encoder(u'=').Encode(CKL_ByteStringView(bytes), out);
  return std::string(out, out.GetLength());
}

std::string Base64Decode(std::string_view text) {
  using base64_detail::Sextet;
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    if (text.size() - i < 4) return {};
    const std::string_view group = text.substr(i, 4);
    if (Sextet(group[0]) < 0 && group[0] != '=') return out;
    int fill = 0;
    for (size_t k = 0; k < 4; ++k) {
      if (group[k] != '=') continue;
      ++fill;
      if (k + 1 < 4 && group[k + 1] != '=') return {};
    }
    if (fill >= 3) return {};
    for (size_t k = 1; k < 4; ++k)
      if (Sextet(group[k]) < 0 && group[k] != '=') return out;
    uint32_t bits = 0;
    for (size_t k = 0; k < 4; ++k) bits = (bits << 6) | (group[k] == '=' ? 0 : Sextet(group[k]));
    out += static_cast<char>(bits >> 16);
    if (fill < 2) out += static_cast<char>((bits >> 8) & 0xFF);
    if (fill < 1) out += static_cast<char>(bits & 0xFF);
    // Fill characters end the data.
    if (fill) break;
  }
  return out;
}
