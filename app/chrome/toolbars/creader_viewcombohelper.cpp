#include "app/chrome/toolbars/creader_viewcombohelper.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/core/config/reader_language.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"

void CReader_ViewComboHelper::FillCombo(HWND combo, int32_t presets) {
  for (LRESULT i = SendMessageW(combo, CB_GETCOUNT, 0, 0) - 1; i >= 0; --i) {
    SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
  }
  if (presets) {
    for (UINT id : kPresetNames) {
      CKL_WideString name;
      Reader_LoadString(name, id);
      SendMessageW(combo, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(name)));
    }
  }
  for (double factor : kZoomTable) {
    const CKL_WideString text = FormatPercent(factor);
    SendMessageW(combo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  }
}

CKL_WideString CReader_ViewComboHelper::FormatPercent(double factor) {
  int64_t base = static_cast<int64_t>(factor * 10000);
  if (static_cast<int64_t>(factor * 100000) % 10 > 4) ++base;
  CKL_WideString text = FormatNumber(static_cast<double>(base) * 0.0001 * 100);
  text += u"%";
  return text;
}

CKL_WideString CReader_ViewComboHelper::FormatNumber(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%lf", value);
  return TrimZeros(CKL_WideString::FromUTF8(buffer));
}

CKL_WideString CReader_ViewComboHelper::TrimZeros(const CKL_WideString& text) {
  std::u16string units(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
  while (!units.empty() && units.back() == u'0') units.pop_back();
  if (!units.empty() && units.back() == u'.') units.pop_back();
  return CKL_WideString(units.c_str());
}

CKL_WideString CReader_ViewComboHelper::ParseZoomText(const CKL_WideString& text, int32_t mode) {
  if (mode == 0) return CKL_WideString();
  if (text == u"Actual Size" || text == u"Fit Page" || text == u"Fit Width") return {};
  const bool decimals = mode == 2 || mode == 3;
  std::u16string scanned;
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      scanned += c;
    } else if (c == u'.' && i > 0 && decimals) {
      if (i + 1 < length && text[i + 1] >= u'0' && text[i + 1] <= u'9') scanned += c;
    } else {
      break;
    }
  }
  const char* replacement = nullptr;
  if (!scanned.empty()) {
    const std::string narrow(scanned.begin(), scanned.end());
    const double factor = std::strtod(narrow.c_str(), nullptr) * 0.01;
    if (factor <= 0) {
      replacement = "8.3";
    } else if (factor > kZoomTable[kZoomCount - 1]) {
      replacement = "6400";
    }
  }
  if (mode == 2 && (scanned.empty() || replacement)) {
    return replacement ? CKL_WideString::FromUTF8(replacement) : CKL_WideString();
  }
  return CKL_WideString(scanned.c_str());
}

CKL_WideString CReader_ViewComboHelper::FormatPageOfCount(int32_t index, int32_t count) {
  const std::string text =
      std::to_string(static_cast<int64_t>(index) + 1) + " / " + std::to_string(count);
  return CKL_WideString::FromUTF8(text.c_str());
}
