// libFuzzer target over the default-appearance editor: the input is a "DA"
// string; every getter and setter runs on it.
// Seeds: markup/base/tests/data/da_seeds, written by make_da_seeds.py there
// (the suite replays them, and long and unbalanced strings, through
// Reader_DefaultAppearanceFuzzOne).
#include <cstddef>
#include <cstdint>

#include "markup/base/creader_defaultappearance.h"

// One input; answers the length of the string after every setter ran.
int Reader_DefaultAppearanceFuzzOne(const uint8_t* data, size_t size) {
  const CKL_ByteString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
  CReader_DefaultAppearance da(text);
  CKL_ByteString font;
  float value = 0;
  uint32_t color = 0;
  int32_t kind = 0;
  da.GetFont(font, value);
  for (bool stroke : {false, true}) {
    da.HasColor(stroke);
    da.GetColor(color, kind, stroke);
  }
  da.GetHorzScale(value);
  da.GetCharSpace(value);
  da.GetLineLeading(value);
  for (const char* op : {"Tf", "g", "rg", "k", "Tz"})
    for (int32_t n = 0; n <= 4; ++n) {
      da.GetOperand(op, n, n / 2);
      da.HasOperator(op, n);
      da.GetOperatorText(op, n);
    }
  da.GetColorText(false);
  da.GetColorText(true);
  // The setters, then the getters again on what they wrote.
  da.SetFont(font.IsEmpty() ? CKL_ByteString("F#1 (x)") : font, value);
  da.SetColor(color ^ 0x123456, kind, false);
  da.SetColor(color, kDAColorRGB, true);
  da.SetColor(color, kDAColorGray, kind & 1);
  da.SetColor(~color, kDAColorCMYK, !(kind & 1));
  da.SetHorzScale(value * 2);
  da.SetCharSpace(-value);
  da.SetLineLeading(1e30f);
  da.GetFont(font, value);
  da.GetColor(color, kind, true);
  da.GetColorText(true);
  da.GetHorzScale(value);
  da.GetCharSpace(value);
  da.GetLineLeading(value);
  return da.GetString().GetLength();
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_DefaultAppearanceFuzzOne(data, size);
  return 0;
}
#endif
