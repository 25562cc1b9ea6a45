// The block a PDF document leaves in a container's storage: an optional
// header that names the document's path, then the PDF file itself.
//
//   "%DocumentOle:" path "%DocumentOle:" PDF...   (path in UTF-8)
//
// Without a known path the block is the PDF alone.
#ifndef SHELL_DOCUMENT_READER_OLESTREAM_H_
#define SHELL_DOCUMENT_READER_OLESTREAM_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"

inline constexpr char kReaderOleMarker[] = "%DocumentOle:";
inline constexpr size_t kReaderOleMarkerLength = sizeof(kReaderOleMarker) - 1;

// The header for path: marker, path as UTF-8, marker. Empty for an empty
// path (the block is then the PDF alone).
std::vector<uint8_t> Reader_BuildOleHeader(const CKL_WideString& path);

struct Reader_OleStreamParts {
  // A complete header was found: path holds what stood between the
  // markers (possibly empty).
  bool has_header = false;
  CKL_WideString path;
  // Where the PDF starts within the block; 0 without a header, the block's
  // size when nothing follows the header.
  size_t pdf_offset = 0;
};

// Splits a stored block. It has a header only when it starts with the
// marker and holds a second one at or after byte 13; a block that starts
// with the marker but has no second one is all PDF, like a block without
// the marker. Never reads past size.
Reader_OleStreamParts Reader_SplitOleStream(const uint8_t* data, size_t size);

#endif  // SHELL_DOCUMENT_READER_OLESTREAM_H_
