// The step the media renditions' property entries share. An entry of
// category 50 whose row in hft_entries.txt ends in
// "= hft_media::OnRendition<&CPDF_Rendition::Member>" is that member of the
// rendition its handle holds, called with the entry's further arguments;
// scripts/gen-hft-tables.py writes its definition into the builders.
#ifndef APP_HFT_INTERNAL_HFT_MEDIA_H_
#define APP_HFT_INTERNAL_HFT_MEDIA_H_

#include "app/hft/reader_plugin_abi.h"
#include "pdf/interactive/cpdf_rendition.h"

namespace hft_media {

// The rendition the handle holds; a null or empty handle gives a rendition
// without a dictionary, whose getters answer their defaults and whose
// setters do nothing.
CPDF_Rendition RenditionOf(HFT_PDFRendition rendition);

// Flags cross as KL_BOOL both ways: a member's bool answers 1 or 0, and a
// non-zero argument is true.
template <auto Member, typename... Args>
auto OnRendition(HFT_PDFRendition rendition, Args... args) {
  return (RenditionOf(rendition).*Member)(args...);
}

}  // namespace hft_media

#endif  // APP_HFT_INTERNAL_HFT_MEDIA_H_
