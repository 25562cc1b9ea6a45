#include "shell/document/reader_olestream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/kl_file.h"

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
  if (path_length && path_length <= static_cast<size_t>(INT32_MAX))
    parts.path = KL_WideFileName(
        CKL_ByteStringView(reinterpret_cast<const char*>(data + kReaderOleMarkerLength),
                           static_cast<int>(path_length)));
  parts.pdf_offset = static_cast<size_t>(second - data) + kReaderOleMarkerLength;
  return parts;
}
