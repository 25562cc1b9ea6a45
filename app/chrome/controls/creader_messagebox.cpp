#include "app/chrome/controls/creader_messagebox.h"

#include <cstring>

#include "platform/resources/resource_api.h"

namespace messagebox_detail {

struct ButtonRow {
  int id;
  UINT string_id;
  const char16_t* fallback;
};

constexpr ButtonRow kButtons[] = {
    {1, 800, u"OK"},     {2, 801, u"Cancel"},      {3, 802, u"&Abort"},
    {4, 803, u"&Retry"}, {5, 804, u"&Ignore"},     {6, 805, u"&Yes"},
    {7, 806, u"&No"},    {10, 809, u"&Try Again"}, {11, 810, u"&Continue"},
};

constexpr const char16_t* kDashLine = u"---------------------------\r\n";

bool FindInBlock(HMODULE module, UINT id, WORD language, size_t max_chars, std::u16string* out) {
  const UINT block = id / 16 + 1;
  HRSRC found = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(block), language);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const auto* words = static_cast<const uint16_t*>(LockResource(loaded));
  const size_t count = SizeofResource(module, found) / 2;
  if (!words) return false;
  size_t at = 0;
  for (UINT entry = 0; entry < id % 16; ++entry) {
    if (at >= count) return false;
    at += 1 + words[at];
  }
  if (at >= count) return false;
  size_t length = words[at];
  if (at + 1 + length > count) length = count - at - 1;
  if (length > max_chars) length = max_chars;
  out->assign(reinterpret_cast<const char16_t*>(words + at + 1), length);
  return true;
}

}  // namespace messagebox_detail

std::u16string Reader_LoadStringByLanguage(HMODULE module, UINT id, WORD language,
                                           size_t max_chars) {
  std::u16string text;
  if (!messagebox_detail::FindInBlock(module, id, language, max_chars, &text))
    messagebox_detail::FindInBlock(module, id, 0 /* neutral */, max_chars, &text);
  return text;
}

std::u16string Reader_MessageBoxText(uintptr_t value, HMODULE module, WORD language) {
  if (value > 0xFFFF) return reinterpret_cast<const char16_t*>(value);
  if (value == 0) return {};
  return Reader_LoadStringByLanguage(module, static_cast<UINT>(value), language, 4094);
}

std::vector<int> Reader_MessageBoxButtonSet(uint32_t style) {
  switch (style & 0xF) {
    case 0:
      return {1};
    case 1:
      return {1, 2};
    case 2:
      return {3, 4, 5};
    case 3:
      return {6, 7, 2};
    case 4:
      return {6, 7};
    case 5:
      return {4, 2};
    case 6:
      return {2, 10, 11};
    default:
      return {};
  }
}

std::u16string Reader_MessageBoxButtonLabel(int id, HMODULE labels, WORD language) {
  for (const auto& row : messagebox_detail::kButtons) {
    if (row.id != id) continue;
    if (labels) {
      std::u16string text = Reader_LoadStringByLanguage(labels, row.string_id, language, 254);
      if (!text.empty()) return text;
    }
    return row.fallback;
  }
  return {};
}

std::u16string Reader_StripMnemonic(const std::u16string& label) {
  std::u16string out;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] != u'&') {
      out += label[i];
    } else if (i + 1 < label.size() && label[i + 1] == u'&') {
      out += u'&';
      ++i;
    }
  }
  return out;
}

std::u16string Reader_MessageBoxCopyText(const std::u16string& caption, const std::u16string& text,
                                         bool check_box, const std::u16string& check_text,
                                         const std::vector<std::u16string>& labels) {
  const std::u16string dash = messagebox_detail::kDashLine;
  std::u16string out = dash + caption + u"\r\n" + dash + text + u"\r\n" + dash;
  if (check_box) out += check_text + u"\r\n" + dash;
  for (const std::u16string& label : labels) out += Reader_StripMnemonic(label) + u" ";
  out += u"\r\n" + dash;
  return out;
}
