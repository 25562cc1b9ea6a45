// The steps the states' value entries share (categories 79 to 81). A row of
// hft_entries.txt that ends in "= hft_pdfstates::ReadData<Of, &Params::field_>"
// (or "..., Fallback>") reads that value of the holder's data,
// "= hft_pdfstates::WriteData<Of, &Params::field_>" writes it; both make the
// data writable first, through the holder's GetModify, as every entry of
// these categories but Destroy and IsNull does. scripts/gen-hft-tables.py
// writes the entries' definitions into the builders.
#ifndef APP_HFT_INTERNAL_HFT_PDFSTATES_H_
#define APP_HFT_INTERNAL_HFT_PDFSTATES_H_

#include <type_traits>

#include "app/hft/internal/hft_objects.h"
#include "app/hft/reader_plugin_abi.h"
#include "pdf/page/cpdf_generalstate.h"
#include "pdf/page/cpdf_graphstate.h"
#include "pdf/page/cpdf_textstate.h"

namespace hft_pdfstates {

inline CPDF_TextState& TextOf(HFT_PDFTextState state) {
  return *hft_objects::Host<CPDF_TextState>(state);
}
inline CPDF_GeneralState& GeneralOf(HFT_PDFGeneralState state) {
  return *hft_objects::Host<CPDF_GeneralState>(state);
}
inline CPDF_GraphState& GraphOf(HFT_PDFGraphState state) {
  return *hft_objects::Host<CPDF_GraphState>(state);
}

// The value, or Fallback (zero unless the row names another) when the
// holder has no data to make writable.
template <auto Of, auto Field, auto Fallback = 0, typename Handle>
auto ReadData(Handle state) {
  auto* params = Of(state).GetModify();
  using Value = std::remove_cvref_t<decltype(params->*Field)>;
  return params ? params->*Field : static_cast<Value>(Fallback);
}
// Nothing is written when the holder has no data to make writable.
template <auto Of, auto Field, typename Handle, typename Value>
void WriteData(Handle state, Value value) {
  if (auto* params = Of(state).GetModify()) params->*Field = value;
}

}  // namespace hft_pdfstates

#endif  // APP_HFT_INTERNAL_HFT_PDFSTATES_H_
