#include "app/chrome/toolbars/creader_viewcombohelper.h"

#include <charconv>
#include <cmath>
#include <string>

#include "app/chrome/reader_messagebox.h"
#include "app/core/config/reader_language.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"

const double CReader_ViewComboHelper::kZoomTable[kZoomCount] = {
    0.0833, 0.125, 0.25, 0.3333, 0.5, 0.6667, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8, 12, 16, 32, 64};

namespace viewcombo {

constexpr UINT kPresetStrings[] = {2054, 2055, 2056, 63695};
constexpr UINT kRangeMessageString = 2134;
constexpr uint32_t kInformationIcon = 0x40;

// Factors beyond this are not zoom levels; they are clamped so that the
// rounding arithmetic stays within 64-bit integers.
constexpr double kLargestFormattedFactor = 1e9;

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace viewcombo

void CReader_ViewComboHelper::FillCombo(HWND combo, bool presets) {
  for (LRESULT i = SendMessageW(combo, CB_GETCOUNT, 0, 0) - 1; i >= 0; --i)
    SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
  if (presets) {
    for (UINT id : viewcombo::kPresetStrings) {
      CKL_WideString name;
      Reader_LoadString(name, id);
      SendMessageW(combo, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(name)));
    }
  }
  for (double factor : kZoomTable) {
    CKL_WideString text = FormatPercent(factor);
    SendMessageW(combo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  }
}

CKL_WideString CReader_ViewComboHelper::FormatPercent(double factor) {
  if (!std::isfinite(factor)) factor = 0;
  factor = std::fmax(-viewcombo::kLargestFormattedFactor,
                     std::fmin(factor, viewcombo::kLargestFormattedFactor));
  // The fifth decimal decides the rounding, so that a factor stored as
  // 0.08329999... still reads 8.33%.
  int64_t basis = static_cast<int64_t>(factor * 10000);
  if (static_cast<int64_t>(factor * 100000) % 10 > 4) ++basis;
  CKL_WideString text = FormatNumber(static_cast<double>(basis) * 0.0001 * 100);
  text += u"%";
  return text;
}

CKL_WideString CReader_ViewComboHelper::FormatNumber(double value) {
  char buffer[400];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
  if (error != std::errc()) return CKL_WideString(u"0");
  std::u16string wide = viewcombo::Widen(std::string(buffer, end));
  return TrimZeros(CKL_WideString(wide.c_str()));
}

CKL_WideString CReader_ViewComboHelper::TrimZeros(const CKL_WideString& text) {
  std::u16string result = static_cast<const char16_t*>(text);
  if (result.find(u'.') == std::u16string::npos) return text;
  while (!result.empty() && result.back() == u'0') result.pop_back();
  if (!result.empty() && result.back() == u'.') result.pop_back();
  return CKL_WideString(result.c_str());
}

CKL_WideString CReader_ViewComboHelper::ParseZoomText(const CKL_WideString& text, int32_t mode) {
  if (mode == kParseNothing) return CKL_WideString();
  const std::u16string typed = static_cast<const char16_t*>(text);
  if (typed == u"Actual Size" || typed == u"Fit Page" || typed == u"Fit Width")
    return CKL_WideString();

  const bool decimals = mode == kParseReplace || mode == kParseWithMessage || mode == kParseDialog;
  std::string scanned;
  bool point = false;
  for (size_t i = 0; i < typed.size(); ++i) {
    const char16_t ch = typed[i];
    if (ch >= u'0' && ch <= u'9') {
      scanned.push_back(static_cast<char>(ch));
      continue;
    }
    if (ch != u'.' || i == 0 || !decimals) break;
    // The dialog reads one decimal point; a second ends the number.
    if (mode == kParseDialog && point) break;
    if (i + 1 < typed.size() && typed[i + 1] >= u'0' && typed[i + 1] <= u'9') {
      scanned.push_back('.');
      point = true;
    }
  }

  const char16_t* replacement = nullptr;
  if (!scanned.empty()) {
    // A text such as "1.5.5" is read up to its second point.
    double percent = 0;
    auto read = std::from_chars(scanned.data(), scanned.data() + scanned.size(), percent);
    if (read.ec == std::errc::result_out_of_range) percent = HUGE_VAL;
    const double factor = percent * 0.01;
    if (factor <= 0)
      replacement = u"8.3";
    else if (factor > kZoomTable[kZoomCount - 1])
      replacement = u"6400";
  }

  if ((mode == kParseWithMessage && scanned.empty()) ||
      (mode == kParseDialog && (scanned.empty() || replacement))) {
    CKL_WideString format;
    Reader_LoadString(format, viewcombo::kRangeMessageString);
    CKL_WideString smallest = FormatPercent(kZoomTable[0]);
    CKL_WideString largest = FormatPercent(kZoomTable[kZoomCount - 1]);
    // The message names its two limits with "%s"; anything else in the
    // (possibly translated) text stays as written.
    std::u16string message = static_cast<const char16_t*>(format);
    const char16_t* values[] = {smallest, largest};
    size_t at = 0;
    for (const char16_t* value : values) {
      at = message.find(u"%s", at);
      if (at == std::u16string::npos) break;
      message.replace(at, 2, value);
      at += std::char_traits<char16_t>::length(value);
    }
    Reader_OwnMessageBox(nullptr, CKL_WideString(message.c_str()), viewcombo::kInformationIcon);
    return replacement ? CKL_WideString(replacement) : CKL_WideString();
  }
  if (mode == kParseReplace && (scanned.empty() || replacement))
    return replacement ? CKL_WideString(replacement) : CKL_WideString();
  return CKL_WideString(viewcombo::Widen(scanned).c_str());
}

CKL_WideString CReader_ViewComboHelper::FormatPageOfCount(int32_t index, int32_t count) {
  return JoinPageText(index, CKL_WideString(viewcombo::Widen(std::to_string(count)).c_str()));
}

CKL_WideString CReader_ViewComboHelper::JoinPageText(int32_t index,
                                                     const CKL_WideString& count_text) {
  std::u16string text = viewcombo::Widen(std::to_string(static_cast<int64_t>(index) + 1));
  text += u" / ";
  text += static_cast<const char16_t*>(count_text);
  return CKL_WideString(text.c_str());
}
