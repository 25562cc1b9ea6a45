// The steps the form controls' appearance entries share (category 59):
// colours, captions and icons, each under its key of the control's MK
// dictionary. A row of hft_entries.txt that ends in
// "= hft_formcontrols::ForKey<hft_formcontrols::Step, \"KEY\">" is that step
// for that key; scripts/gen-hft-tables.py writes its definition into the
// builders.
#ifndef APP_HFT_INTERNAL_HFT_FORMCONTROLS_H_
#define APP_HFT_INTERNAL_HFT_FORMCONTROLS_H_

#include <algorithm>
#include <cstddef>

#include "app/hft/reader_plugin_abi.h"

namespace hft_formcontrols {

// Without a control the getters answer 0 (and type 0, components 0), the
// captions stay as they are and the setters do nothing.
uint32_t Color(HFT_PDFFormControl control, int32_t* type, const char* key);
float Component(HFT_PDFFormControl control, int32_t index, const char* key);
void OriginalColor(HFT_PDFFormControl control, int32_t* type, float* components, const char* key);
void SetColor(HFT_PDFFormControl control, int32_t type, uint32_t argb, const char* key);
void Caption(HFT_PDFFormControl control, HFT_WideString* out, const char* key);
void CaptionBytes(HFT_PDFFormControl control, const char* bytes, const char* key);
void CaptionText(HFT_PDFFormControl control, const char16_t* text, const char* key);
HFT_PDFStream Icon(HFT_PDFFormControl control, const char* key);
void SetIcon(HFT_PDFFormControl control, HFT_PDFStream icon, const char* key);

// A key of the MK dictionary, given as a template argument.
template <size_t N>
struct MKKey {
  constexpr MKKey(const char (&text)[N]) { std::copy_n(text, N, key); }
  char key[N];
};

template <auto Step, MKKey Key, typename... Args>
auto ForKey(Args... args) {
  return Step(args..., Key.key);
}

}  // namespace hft_formcontrols

#endif  // APP_HFT_INTERNAL_HFT_FORMCONTROLS_H_
