#include "bench/uiprobe_history.h"

#include <cstdio>
#include <cstdlib>

#include "app/core/config/creader_filehistory.h"
#include "bench/uimodules/uimodules.h"

namespace uiprobe_history {

constexpr int kUsage = 2, kMissing = 4;

CKL_WideString Wide(const std::string& text) {
  return CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
}

}  // namespace uiprobe_history

bool UiProbe_HistoryCommand(const std::string& cmd, const std::vector<std::string>& words,
                            size_t& i, HWND main, int* rc) {
  using namespace uiprobe_history;
  if (cmd != "history") return false;
  if (i + 2 > words.size()) return *rc = kUsage, true;
  const std::string what = words[i++];
  const CKL_WideString path = Wide(words[i++]);
  if (what == "remember") {
    if (i + 3 > words.size()) return *rc = kUsage, true;
    const int32_t page = std::atoi(words[i].c_str());
    const float scale = std::strtof(words[i + 1].c_str(), nullptr);
    const int panels = std::atoi(words[i + 2].c_str());
    i += 3;
    const intptr_t result = UiModules_RememberView(main, path, page, scale, panels);
    if (result < 0) return *rc = kMissing, true;
    std::printf("remember: %ld\n", static_cast<long>(result));
  } else if (what == "query") {
    CReader_ViewState state;
    const intptr_t result = UiModules_QueryView(path, &state);
    if (result < 0) return *rc = kMissing, true;
    std::printf("query: %ld", static_cast<long>(result));
    if (result)
      std::printf(" page %d scale %g x %g y %g", state.page, state.scale, state.x, state.y);
    std::printf("\n");
  } else {
    *rc = kUsage;
  }
  return true;
}
