// Random skin description text through the tag reader, read the way a look
// reads a skin: sections anywhere, typed keys inside them, repeated names.
// Every successful read must shrink the buffer and nothing may read outside
// it. It is the libFuzzer target plat_kit_tagreader_fuzzer and, through
// PlatKitTagReaderFuzzOne, the seed replay of the kit's test suite.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/kit/kit_tag_reader.h"

namespace plat_kit_tagreader_fuzz {

void Check(bool ok) {
  if (!ok) std::abort();
}

void ReadKeys(KitTagReader* section) {
  const char* const keys[] = {
      "ActiveText",       "R",    "G",    "B",    "A", "WindowRegion", "CaptionHeight",
      "PanelToolbarHorz", "Font", "Rect", "Text", "X"};
  for (int round = 0; round < 2; ++round)
    for (const char* key : keys) {
      const size_t before = section->GetBuffer().size();
      COLORREF color = 0;
      bool flag = false;
      int number = 0;
      std::string text;
      RECT rect{};
      LOGFONTW font{};
      bool read = false;
      switch ((before + round) % 6) {
        case 0:
          read = section->ReadColor(key, &color);
          break;
        case 1:
          read = section->ReadBool(key, &flag);
          break;
        case 2:
          read = section->ReadInt(key, &number);
          break;
        case 3:
          read = section->ReadString(key, &text);
          Check(text.size() <= before);
          break;
        case 4:
          read = section->ReadRect(key, &rect);
          break;
        case 5:
          read = section->ReadFont(key, &font);
          break;
      }
      Check(section->GetBuffer().size() <= before);
      if (read) Check(section->GetBuffer().size() < before);
    }
}

}  // namespace plat_kit_tagreader_fuzz

int PlatKitTagReaderFuzzOne(const uint8_t* data, size_t size) {
  using namespace plat_kit_tagreader_fuzz;
  KitTagReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
  const char* const sections[] = {"GLOBALS", "CAPTION", "PANEL", "MENU", "CAPTION", "A", "B"};
  for (const char* name : sections) {
    KitTagReader section;
    const size_t before = reader.GetBuffer().size();
    if (reader.ReadSection(name, &section)) {
      Check(reader.GetBuffer().size() < before);
      Check(section.GetBuffer().size() < before);
      ReadKeys(&section);
    }
  }
  ReadKeys(&reader);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatKitTagReaderFuzzOne(data, size);
}
#endif
