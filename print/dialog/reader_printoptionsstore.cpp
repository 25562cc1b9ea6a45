#include "print/dialog/reader_printoptionsstore.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/core/config/creader_settingsstore.h"
#include "base/ckl_widestring.h"
#include "print/dialog/reader_printchoices.h"
#include "print/job/creader_printoptions.h"

namespace reader_printoptionsstore {

std::u16string Widen(const char* text) {
  std::u16string wide;
  for (; *text; ++text) wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
  return wide;
}

std::u16string Int(int64_t value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
  return Widen(text);
}

std::u16string Double(double value) {
  char text[512];
  std::snprintf(text, sizeof(text), "%f", value);
  return Widen(text);
}

class Section {
 public:
  explicit Section(CReader_SettingsStore& store) : store_(store) {}
  void Write(const char16_t* key, const std::u16string& text) {
    store_.WriteString(kPrintSettingsSection, key, text.c_str());
  }
  std::u16string Read(const char16_t* key, const char16_t* fallback) {
    const CKL_WideString text = store_.ReadString(kPrintSettingsSection, key, fallback);
    return std::u16string(static_cast<const char16_t*>(text),
                          static_cast<size_t>(text.GetLength()));
  }

 private:
  CReader_SettingsStore& store_;
};

// Applies a key's integer when the key holds text.
template <typename Apply>
void IfPresent(Section& section, const char16_t* key, Apply apply) {
  const std::u16string text = section.Read(key, u"");
  if (!text.empty()) apply(Print_ReadStoredInt(text));
}

// The scaling list's position for a saved zoom mode. The six-item list is
// read by position; the one-page list, which lacks multiple pages per
// sheet, selects the item of that mode, with mode 3 shown as a fit.
int32_t ScalingPosition(const std::vector<int32_t>& modes, int32_t mode) {
  if (modes.size() >= 6) return mode >= 0 && mode < static_cast<int32_t>(modes.size()) ? mode : -1;
  if (mode == print_zoom::kMultiple) mode = print_zoom::kFit;
  for (size_t i = 0; i < modes.size(); ++i) {
    if (modes[i] == mode) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace reader_printoptionsstore

int32_t Print_ReadStoredInt(const std::u16string& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

void Print_SaveOptions(CReader_SettingsStore& store, const CReader_PrintOptions& options,
                       const CReader_PrintDialogControls& controls) {
  using reader_printoptionsstore::Double;
  using reader_printoptionsstore::Int;
  reader_printoptionsstore::Section section(store);
  section.Write(u"ZoomMode", Int(options.zoomMode));
  section.Write(u"LayoutScale", Double(options.layoutScale));
  if (options.zoomMode == print_zoom::kCustom || options.scalingKind == print_zoom::kTile) {
    section.Write(u"CustomScale", Double(controls.pageZoomValue));
  }
  section.Write(u"PageOrder", Int(controls.pageOrderPosition));
  section.Write(u"PagesPerSheetMode", Int(options.pagesPerSheetMode));
  section.Write(u"HorzFacingCount", Int(options.horzFacingCount));
  section.Write(u"VertFacingCount", Int(options.vertFacingCount));
  section.Write(u"PrintBorder", Int(controls.printBorderBox));
  section.Write(u"AutoCenter", Int(controls.autoCenterBox));
  section.Write(u"AutoRotate", Int(controls.autoRotateBox));
  section.Write(u"PrintWhat", Int(controls.printWhatPosition));
  section.Write(u"PrinterName", controls.printerName);
  section.Write(u"Collate", Int(controls.collateBox));
  section.Write(u"Gray", Int(controls.grayBox));
  section.Write(u"PaperSizeByPage", Int(controls.paperByPageBox));
  section.Write(u"ReversePages", Int(controls.reverseBox));
}

void Print_LoadOptions(CReader_SettingsStore& store, CReader_PrintOptions& options,
                       CReader_PrintDialogControls& controls, int32_t* keep_remembered) {
  using reader_printoptionsstore::IfPresent;
  reader_printoptionsstore::Section section(store);
  const int32_t zoom_mode = Print_ReadStoredInt(section.Read(u"ZoomMode", u"1"));
  options.SetZoomMode(zoom_mode);
  controls.customScalePercent =
      std::min(Print_ReadStoredInt(section.Read(u"CustomScale", u"100")), 800);

  if (zoom_mode >= print_zoom::kNone && zoom_mode <= print_zoom::kBooklet) {
    controls.scalingPosition =
        reader_printoptionsstore::ScalingPosition(controls.scalingModes, zoom_mode);
    const int32_t mode = controls.scalingPosition >= 0
                             ? controls.scalingModes[static_cast<size_t>(controls.scalingPosition)]
                             : print_zoom::kNone;
    Print_ApplyScalingMode(options, mode, controls.customScalePercent, keep_remembered);
    if (mode == print_zoom::kCustom || mode == print_zoom::kTile) {
      controls.pageZoomValue = controls.customScalePercent;
    }
    controls.pagesPerSheetPosition = options.pagesPerSheetMode;
    controls.pagesAcross = options.horzFacingCount;
    controls.pagesDown = options.vertFacingCount;
  }
  IfPresent(section, u"Arrange", [&](int32_t v) {
    options.arrange = v;
    if (v == 0) controls.printBorderBox = 0;
    if (v == 1) controls.printBorderBox = options.printBorder;
  });
  IfPresent(section, u"PageOrder", [&](int32_t v) {
    controls.pageOrderPosition = v;
    options.pageOrder = v;
  });
  IfPresent(section, u"PagesPerSheetMode", [&](int32_t v) {
    options.pagesPerSheetMode = v;
    controls.pagesPerSheetPosition = v;
  });
  IfPresent(section, u"HorzFacingCount", [&](int32_t v) {
    options.horzFacingCount = v;
    controls.pagesAcross = v;
  });
  IfPresent(section, u"VertFacingCount", [&](int32_t v) {
    options.vertFacingCount = v;
    controls.pagesDown = v;
  });
  IfPresent(section, u"PrintBorder", [&](int32_t v) {
    const int32_t border = options.zoomMode == print_zoom::kMultiple ? v : 0;
    controls.printBorderBox = border;
    options.printBorder = border;
  });
  auto box = [&](const char16_t* key, int32_t& control, int32_t& field) {
    IfPresent(section, key, [&](int32_t v) {
      control = v;
      field = v;
    });
  };
  box(u"AutoCenter", controls.autoCenterBox, options.autoCenter);
  box(u"AutoRotate", controls.autoRotateBox, options.autoRotate);
  box(u"Gray", controls.grayBox, options.gray);
  const std::u16string by_page = section.Read(u"PaperSizeByPage", u"0");
  if (!by_page.empty()) {
    controls.paperByPageBox = Print_ReadStoredInt(by_page);
    options.paperSizeByPage = controls.paperByPageBox;
  }
  box(u"ReversePages", controls.reverseBox, options.reversePages);
  IfPresent(section, u"PrintWhat", [&](int32_t v) {
    controls.printWhatPosition = v;
    options.printWhat = v;
  });
}
