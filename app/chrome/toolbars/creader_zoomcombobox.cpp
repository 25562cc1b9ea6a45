#include "app/chrome/toolbars/creader_zoomcombobox.h"

#include <charconv>
#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/controls/reader_windowtext.h"
#include "app/chrome/toolbars/creader_viewcombohelper.h"
#include "app/core/config/reader_language.h"
#include "base/ckl_widestring.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CReader_ZoomComboBox, FwComboBox);

namespace creader_zoomcombobox {

struct Preset {
  int32_t kind;
  UINT string_id;
};
// In the order the kinds are recognised.
constexpr Preset kPresets[] = {
    {CReader_ZoomComboBox::kActualSize, 2054},
    {CReader_ZoomComboBox::kFitPage, 2055},
    {CReader_ZoomComboBox::kFitWidth, 2056},
    {CReader_ZoomComboBox::kFitVisible, 63695},
};

CKL_WideString PercentText(double factor) {
  CKL_WideString text = CReader_ViewComboHelper::FormatPercent(factor);
  Reader_ChromeLocalizeDecimalSeparators(text, 0);
  return text;
}

}  // namespace creader_zoomcombobox

void CReader_ZoomComboBox::Setup(int32_t presets, int32_t mode) {
  presets_ = presets;
  parse_mode_ = mode;
  if (m_hWnd) CReader_ViewComboHelper::FillCombo(m_hWnd, presets != 0);
}

void CReader_ZoomComboBox::ShowZoom(int32_t kind, double factor) {
  using namespace creader_zoomcombobox;
  CKL_WideString text;
  if (!presets_ || kind == kPercent) {
    text = PercentText(factor);
  } else {
    for (const Preset& preset : kPresets)
      if (preset.kind == kind) Reader_LoadString(text, preset.string_id);
  }
  if (m_hWnd) SetWindowTextW(static_cast<const char16_t*>(text));
}

int32_t CReader_ZoomComboBox::GetZoomKind() const {
  using namespace creader_zoomcombobox;
  const CKL_WideString text(Reader_WindowText(m_hWnd).c_str());
  for (const Preset& preset : kPresets) {
    CKL_WideString name;
    Reader_LoadString(name, preset.string_id);
    if (!name.IsEmpty() && text.CompareNoCase(name) == 0) return preset.kind;
  }
  return kPercent;
}

double CReader_ZoomComboBox::GetZoomFactor() const {
  CKL_WideString text(Reader_WindowText(m_hWnd).c_str());
  Reader_ChromeLocalizeDecimalSeparators(text, 1);
  const CKL_WideString parsed = CReader_ViewComboHelper::ParseZoomText(text, parse_mode_);
  if (parsed.IsEmpty()) return 0;
  const std::u16string units = static_cast<const char16_t*>(parsed);
  std::string digits;
  for (char16_t ch : units) {
    if (ch > 0x7F) break;
    digits.push_back(static_cast<char>(ch));
  }
  double percent = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), percent);
  return percent * 0.01;
}
