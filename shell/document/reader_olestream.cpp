#include "shell/document/reader_olestream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/kl_file.h"

namespace ole_stream_detail {

// Earlier builds stored a carried byte as its unit's three-byte form,
// ED B2 80..ED B3 BF, which no UTF-8 name holds: such a run is read as the
// byte it stands for, so that the headers they stored name the same file.
std::string StoredPathBytes(const uint8_t* data, size_t length) {
  std::string bytes;
  bytes.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    if (i + 2 < length && data[i] == 0xED && (data[i + 1] == 0xB2 || data[i + 1] == 0xB3) &&
        (data[i + 2] & 0xC0) == 0x80) {
      bytes += static_cast<char>(((data[i + 1] & 0x01) << 6 | (data[i + 2] & 0x3F)) | 0x80);
      i += 2;
      continue;
    }
    bytes += static_cast<char>(data[i]);
  }
  return bytes;
}

}  // namespace ole_stream_detail

std::vector<uint8_t> Reader_BuildOleHeader(const CKL_WideString& path) {
  std::vector<uint8_t> header;
  if (path.IsEmpty()) return header;
  // The path's file-name bytes: UTF-8, and a name's bytes that are not
  // UTF-8 as they are, so that the path read back names the same file.
  CKL_ByteString utf8;
  if (!KL_SystemFileName(path, &utf8)) utf8 = path.UTF8Encode();
  const auto* marker = reinterpret_cast<const uint8_t*>(kReaderOleMarker);
  header.reserve(2 * kReaderOleMarkerLength + static_cast<size_t>(utf8.GetLength()));
  header.insert(header.end(), marker, marker + kReaderOleMarkerLength);
  const auto* text = reinterpret_cast<const uint8_t*>(static_cast<const char*>(utf8));
  header.insert(header.end(), text, text + utf8.GetLength());
  header.insert(header.end(), marker, marker + kReaderOleMarkerLength);
  return header;
}

Reader_OleStreamParts Reader_SplitOleStream(const uint8_t* data, size_t size) {
  Reader_OleStreamParts parts;
  if (!data || size < kReaderOleMarkerLength ||
      std::memcmp(data, kReaderOleMarker, kReaderOleMarkerLength) != 0)
    return parts;
  const uint8_t* end = data + size;
  const auto* marker = reinterpret_cast<const uint8_t*>(kReaderOleMarker);
  const uint8_t* second =
      std::search(data + kReaderOleMarkerLength, end, marker, marker + kReaderOleMarkerLength);
  if (second == end) return parts;
  parts.has_header = true;
  const size_t path_length = static_cast<size_t>(second - (data + kReaderOleMarkerLength));
  if (path_length && path_length <= static_cast<size_t>(INT32_MAX)) {
    const std::string bytes =
        ole_stream_detail::StoredPathBytes(data + kReaderOleMarkerLength, path_length);
    parts.path = KL_WideFileName(CKL_ByteStringView(bytes.data(), static_cast<int>(bytes.size())));
  }
  parts.pdf_offset = static_cast<size_t>(second - data) + kReaderOleMarkerLength;
  return parts;
}
