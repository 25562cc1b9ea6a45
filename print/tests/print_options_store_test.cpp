// The print choices kept in the settings section "printer".
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "print/dialog/reader_printchoices.h"
#include "print/dialog/reader_printoptionsstore.h"
#include "print/job/creader_printoptions.h"

namespace print_options_store_test {

// The section in memory, with the order of the writes.
class MemoryStore : public CReader_SettingsStore {
 public:
  bool WriteString(const char16_t* section, const char16_t* name, const char16_t* text) override {
    EXPECT_EQ(std::u16string(section), u"printer");
    written.emplace_back(name, text);
    values[name] = text;
    return true;
  }
  CKL_WideString ReadString(const char16_t* section, const char16_t* name,
                            const char16_t* default_text) override {
    EXPECT_EQ(std::u16string(section), u"printer");
    auto it = values.find(name);
    return CKL_WideString(it == values.end() ? default_text : it->second.c_str());
  }

  std::map<std::u16string, std::u16string> values;
  std::vector<std::pair<std::u16string, std::u16string>> written;
};

CReader_PrintDialogControls SixItemControls() {
  CReader_PrintDialogControls controls;
  controls.scalingModes = Print_ScalingListModes(0);
  return controls;
}

TEST(PrintOptionsStore, SavesKeysInOrderAndForms) {
  MemoryStore store;
  CReader_PrintOptions options;
  options.SetZoomMode(4);
  options.layoutScale = 1.505;
  options.pagesPerSheetMode = 5;
  options.horzFacingCount = 2;
  options.vertFacingCount = 3;
  CReader_PrintDialogControls controls = SixItemControls();
  controls.pageZoomValue = 150.5;
  controls.pageOrderPosition = 2;
  controls.printBorderBox = 1;
  controls.grayBox = 1;
  controls.reverseBox = 1;
  controls.printerName = u"Office Laser";
  Print_SaveOptions(store, options, controls);
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {
      {u"ZoomMode", u"4"},
      {u"LayoutScale", u"1.505000"},
      {u"CustomScale", u"150.500000"},
      {u"PageOrder", u"2"},
      {u"PagesPerSheetMode", u"5"},
      {u"HorzFacingCount", u"2"},
      {u"VertFacingCount", u"3"},
      {u"PrintBorder", u"1"},
      {u"AutoCenter", u"1"},
      {u"AutoRotate", u"1"},
      {u"PrintWhat", u"1"},
      {u"PrinterName", u"Office Laser"},
      {u"Collate", u"0"},
      {u"Gray", u"1"},
      {u"PaperSizeByPage", u"0"},
      {u"ReversePages", u"1"},
  };
  EXPECT_EQ(store.written, expected);

  // Outside custom scale and tiles the custom percentage is not written.
  MemoryStore fit;
  options.SetZoomMode(1);
  Print_SaveOptions(fit, options, controls);
  EXPECT_EQ(fit.values.count(u"CustomScale"), 0u);
  EXPECT_EQ(fit.written.size(), expected.size() - 1);
}

TEST(PrintOptionsStore, RoundTripRestoresChoices) {
  MemoryStore store;
  CReader_PrintOptions saved;
  int32_t keep = 1;
  Print_ApplyScalingMode(saved, print_zoom::kMultiple, 100, &keep);
  saved.pagesPerSheetMode = 5;
  saved.horzFacingCount = 2;
  saved.vertFacingCount = 3;
  CReader_PrintDialogControls controls = SixItemControls();
  controls.pageOrderPosition = 2;
  controls.printBorderBox = 1;
  controls.grayBox = 1;
  controls.reverseBox = 1;
  Print_SaveOptions(store, saved, controls);

  CReader_PrintOptions options;
  CReader_PrintDialogControls shown = SixItemControls();
  Print_LoadOptions(store, options, shown, &keep);
  EXPECT_EQ(options.zoomMode, 3);
  EXPECT_EQ(options.arrange, 1);
  EXPECT_EQ(shown.scalingPosition, 3);
  EXPECT_EQ(options.pageOrder, 2);
  EXPECT_EQ(shown.pageOrderPosition, 2);
  EXPECT_EQ(shown.pagesPerSheetPosition, 5);
  EXPECT_EQ(shown.pagesAcross, 2);
  EXPECT_EQ(shown.pagesDown, 3);
  EXPECT_EQ(options.printBorder, 1);
  EXPECT_EQ(options.gray, 1);
  EXPECT_EQ(options.reversePages, 1);
}

TEST(PrintOptionsStore, EmptySectionGivesDefaults) {
  MemoryStore store;
  CReader_PrintOptions options;
  options.paperSizeByPage = 1;
  options.gray = 1;
  CReader_PrintDialogControls controls = SixItemControls();
  controls.paperByPageBox = 1;
  int32_t keep = 1;
  Print_LoadOptions(store, options, controls, &keep);
  EXPECT_EQ(options.zoomMode, 1);
  EXPECT_EQ(controls.scalingPosition, 1);
  EXPECT_DOUBLE_EQ(controls.customScalePercent, 100);
  EXPECT_EQ(controls.paperByPageBox, 0);
  EXPECT_EQ(options.paperSizeByPage, 0);
  EXPECT_EQ(options.gray, 1);  // kept
}

TEST(PrintOptionsStore, StoredValuesReadAsTheDialogReadsThem) {
  struct Case {
    std::u16string zoom, custom, border;
    int32_t zoom_mode;
    int32_t position;
    double custom_percent;
    int32_t print_border;
  };
  const Case cases[] = {
      {u"4", u"2000", u"", 4, 4, 800, 0}, {u"4", u"150.500000", u"", 4, 4, 150, 0},
      {u"6", u"100", u"", 0, -1, 100, 0},  // booklet: no item, applies "None"
      {u"1", u"100", u"1", 1, 1, 100, 0},  // border only with several pages
      {u"3", u"100", u"1", 3, 3, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zoom.begin(), c.zoom.end()));
    MemoryStore store;
    store.values[u"ZoomMode"] = c.zoom;
    store.values[u"CustomScale"] = c.custom;
    if (!c.border.empty()) store.values[u"PrintBorder"] = c.border;
    CReader_PrintOptions options;
    CReader_PrintDialogControls controls = SixItemControls();
    int32_t keep = 1;
    Print_LoadOptions(store, options, controls, &keep);
    EXPECT_EQ(options.zoomMode, c.zoom_mode);
    EXPECT_EQ(controls.scalingPosition, c.position);
    EXPECT_DOUBLE_EQ(controls.customScalePercent, c.custom_percent);
    EXPECT_EQ(options.printBorder, c.print_border);
  }
}

TEST(PrintOptionsStore, OnePageListSelectsTheSavedMode) {
  struct Case {
    const char16_t* zoom;
    int32_t mode;
  };
  const Case cases[] = {{u"3", 1}, {u"4", 4}, {u"5", 5}, {u"0", 0}};
  for (const Case& c : cases) {
    MemoryStore store;
    store.values[u"ZoomMode"] = c.zoom;
    CReader_PrintOptions options;
    CReader_PrintDialogControls controls;
    controls.scalingModes = Print_ScalingListModes(2);
    int32_t keep = 1;
    Print_LoadOptions(store, options, controls, &keep);
    ASSERT_GE(controls.scalingPosition, 0);
    EXPECT_EQ(controls.scalingModes[static_cast<size_t>(controls.scalingPosition)], c.mode);
    EXPECT_EQ(options.zoomMode, c.mode);
  }
}

TEST(PrintOptionsStore, ArrangeIsHonouredWhenPresent) {
  MemoryStore store;
  store.values[u"ZoomMode"] = u"1";
  store.values[u"Arrange"] = u"1";
  CReader_PrintOptions options;
  CReader_PrintDialogControls controls = SixItemControls();
  int32_t keep = 1;
  Print_LoadOptions(store, options, controls, &keep);
  EXPECT_EQ(options.arrange, 1);
  EXPECT_EQ(Print_ReadStoredInt(u"  42abc"), 42);
  EXPECT_EQ(Print_ReadStoredInt(u"-1"), -1);
  EXPECT_EQ(Print_ReadStoredInt(u"yes"), 0);
  EXPECT_EQ(Print_ReadStoredInt(u"99999999999"), 2147483647);
}

}  // namespace print_options_store_test
