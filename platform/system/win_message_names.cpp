#include "platform/system/win_message_names.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/system/win_constants.h"

namespace plat {
namespace message_names_detail {

struct MessageRow {
  UINT number;
  const char* name;
};

#define PLAT_MESSAGE_ROW(name, value) MessageRow{value, #name},
constexpr MessageRow kRows[] = {PLAT_WINDOW_MESSAGES(PLAT_MESSAGE_ROW)};
#undef PLAT_MESSAGE_ROW

// The list is written in ascending order so lookups can bisect it.
constexpr bool IsAscending() {
  for (size_t i = 1; i < std::size(kRows); ++i) {
    if (kRows[i - 1].number >= kRows[i].number) return false;
  }
  return true;
}
static_assert(IsAscending(), "window messages must be listed in ascending order");

}  // namespace message_names_detail

const char* MessageName(UINT message) {
  using message_names_detail::kRows;
  const auto* it = std::lower_bound(
      std::begin(kRows), std::end(kRows), message,
      [](const message_names_detail::MessageRow& row, UINT n) { return row.number < n; });
  if (it == std::end(kRows) || it->number != message) return nullptr;
  return it->name;
}

std::string DescribeMessage(UINT message) {
  if (message != WM_USER && message != WM_APP) {
    if (const char* name = MessageName(message)) return name;
  }
  char text[32];
  if (message >= WM_USER && message < WM_APP) {
    std::snprintf(text, sizeof(text), "WM_USER+%u", message - WM_USER);
  } else if (message >= WM_APP && message < 0xC000) {
    std::snprintf(text, sizeof(text), "WM_APP+%u", message - WM_APP);
  } else {
    std::snprintf(text, sizeof(text), "0x%04X", message);
  }
  return text;
}

}  // namespace plat
