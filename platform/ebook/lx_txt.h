// Plain text: the code page of a file's bytes, their cut into sections at
// line ends, and a section's text decoded through iconv into paragraphs.
#ifndef PLATFORM_EBOOK_LX_TXT_H_
#define PLATFORM_EBOOK_LX_TXT_H_

#include <cstdint>

#include "platform/ebook/lx_flow.h"
#include "platform/ebook/lx_memory.h"

namespace lx {

inline constexpr uint64_t kMaxTextBytes = uint64_t{64} << 20;

// The iconv name of a Windows code page; null for one this engine does not
// know.
const char* IconvName(int32_t cp);
// The code page of the bytes (the first MiB is looked at), cp when nothing
// better is known.
int32_t DetectCodePage(const uint8_t* data, size_t size, int32_t cp);
// The length of the byte order mark of cp at the start, or 0.
size_t BomLength(const uint8_t* data, size_t size, int32_t cp);
// Section ranges [begin, end) of at most section_size bytes, cut after a
// line end where there is one, else at a character boundary.
void CutSections(const uint8_t* data, size_t begin, size_t size, int32_t cp, size_t section_size,
                 Vector<std::pair<uint32_t, uint32_t>>* out);
// The decoded text as paragraphs, one per line; invalid sequences become
// U+FFFD. False when cp has no converter.
bool DecodeText(const uint8_t* data, size_t size, int32_t cp, float font_size, uint32_t color,
                Flow* flow);

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_TXT_H_
