// The step the page archives' state entries share (categories 116 and
// 117). A row of hft_entries.txt that ends in
// "= hft_images::WriteState<State, Save>" or "= hft_images::ReadState<State,
// Load>" writes or reads that state through the core's archive function;
// scripts/gen-hft-tables.py writes its definition into the builders.
#ifndef APP_HFT_INTERNAL_HFT_IMAGES_H_
#define APP_HFT_INTERNAL_HFT_IMAGES_H_

#include "app/hft/internal/hft_objects.h"
#include "app/hft/reader_plugin_abi.h"
#include "pdf/page/cpdf_clippath.h"
#include "pdf/page/cpdf_colorstate.h"
#include "pdf/page/cpdf_generalstate.h"
#include "pdf/page/cpdf_graphstate.h"
#include "pdf/page/cpdf_pageobjectarchive.h"
#include "pdf/page/cpdf_textstate.h"

namespace hft_images {

inline CPDF_PageObjectArchiveSaver* PageWriterOf(HFT_PageArchiveWriter writer) {
  return hft_objects::Host<CPDF_PageObjectArchiveSaver>(writer);
}
inline CPDF_PageObjectArchiveLoader* PageReaderOf(HFT_PageArchiveReader reader) {
  return hft_objects::Host<CPDF_PageObjectArchiveLoader>(reader);
}

// A state the plug-in names by the address of its handle; a null handle
// writes as no state. Without a writer nothing is written.
template <typename State, auto Save, typename Handle>
HFT_PageArchiveWriter WriteState(HFT_PageArchiveWriter writer, Handle* state) {
  if (!writer) return writer;
  if (state && *state) {
    Save(*PageWriterOf(writer), *hft_objects::Host<State>(*state));
  } else {
    const State none;
    Save(*PageWriterOf(writer), none);
  }
  return writer;
}
// Reads into the state the handle holds; nothing without a reader or a
// state to read into.
template <typename State, auto Load, typename Handle>
HFT_PageArchiveReader ReadState(HFT_PageArchiveReader reader, Handle* state) {
  if (!reader || !state || !*state) return reader;
  Load(*PageReaderOf(reader), *hft_objects::Host<State>(*state));
  return reader;
}

}  // namespace hft_images

#endif  // APP_HFT_INTERNAL_HFT_IMAGES_H_
