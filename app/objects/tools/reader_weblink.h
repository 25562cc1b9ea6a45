// The web-link record the page window hands out for a link it found in the
// page text, and the test that tells such a record from an annotation
// object wherever an input handler receives either.
#ifndef APP_OBJECTS_TOOLS_READER_WEBLINK_H_
#define APP_OBJECTS_TOOLS_READER_WEBLINK_H_

#include <cstddef>
#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

inline constexpr uint32_t kReaderWebLinkMarker = 0xFFFF;

// Filled by the page window. The marker must stay the second 32-bit field.
struct Reader_WebLinkRecord {
  uint32_t page_index = 0;
  uint32_t marker = kReaderWebLinkMarker;
  CKL_WideString url;
  CKL_FloatRect bounds;
};
static_assert(offsetof(Reader_WebLinkRecord, marker) == 4);

// True when the object's second 32-bit field holds the marker.
bool Reader_IsWebLinkObject(const void* object);

#endif  // APP_OBJECTS_TOOLS_READER_WEBLINK_H_
