// The text markup tools' stored colour and opacity: keys, defaults, a
// stored 0 colour read as unset, and no store at all.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/core/config/creader_settingsstore.h"
#include "base/ckl_widestring.h"
#include "markup/types/textmarkup/reader_textmarkupsettings.h"

namespace textmarkupsettings_test {
namespace {

class MapStore : public CReader_SettingsStore {
 public:
  bool WriteInt(const char16_t* section, const char16_t* name, uint32_t value) override {
    ints[Key(section, name)] = value;
    return true;
  }
  uint32_t ReadInt(const char16_t* section, const char16_t* name, uint32_t fallback) override {
    auto it = ints.find(Key(section, name));
    return it == ints.end() ? fallback : it->second;
  }
  static std::string Key(const char16_t* section, const char16_t* name) {
    const CKL_ByteString s = CKL_WideString(section).UTF8Encode();
    const CKL_ByteString n = CKL_WideString(name).UTF8Encode();
    return std::string(static_cast<const char*>(s)) + "/" + static_cast<const char*>(n);
  }
  std::map<std::string, uint32_t> ints;
};

TEST(TextMarkupSettings, DefaultsKeysAndZero) {
  const struct {
    const char* tool;
    uint32_t color;
  } defaults[] = {{"Underline", 0x0000FF}, {"Highlight", 0x00FFFF}, {"Squiggly", 0xFF0000},
                  {"StrikeOut", 0xFFFF00}, {"Caret", 0xFF00FF},     {"Replace", 0x00FF00}};
  MapStore store;
  for (const auto& d : defaults) {
    EXPECT_EQ(Reader_ReadTextMarkupToolColor(&store, d.tool), d.color) << d.tool;
    EXPECT_EQ(Reader_ReadTextMarkupToolOpacity(&store, d.tool), 100) << d.tool;
  }
  EXPECT_TRUE(Reader_WriteTextMarkupToolColor(&store, "Squiggly", 0x123456));
  EXPECT_TRUE(Reader_WriteTextMarkupToolOpacity(&store, "Squiggly", 40));
  EXPECT_EQ(store.ints.at("Comments/Squiggly_Color"), 0x123456u);
  EXPECT_EQ(store.ints.at("Comments/Squiggly_Opacity"), 40u);
  EXPECT_EQ(Reader_ReadTextMarkupToolColor(&store, "Squiggly"), 0x123456u);
  EXPECT_EQ(Reader_ReadTextMarkupToolOpacity(&store, "Squiggly"), 40);
  // Black cannot be stored: it reads as the default.
  store.ints["Comments/Highlight_Color"] = 0;
  EXPECT_EQ(Reader_ReadTextMarkupToolColor(&store, "Highlight"), 0x00FFFFu);
  // No store.
  EXPECT_EQ(Reader_ReadTextMarkupToolColor(nullptr, "Highlight"), 0u);
  EXPECT_EQ(Reader_ReadTextMarkupToolOpacity(nullptr, "Highlight"), 100);
  EXPECT_FALSE(Reader_WriteTextMarkupToolColor(nullptr, "Highlight", 1));
}

}  // namespace
}  // namespace textmarkupsettings_test
