#include "bench/uiprobe_input.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win/win_window.h"

bool UiProbe_InputHelperCommand(const std::string& cmd, const std::vector<std::string>& words,
                                size_t& i, HWND main, int* rc) {
  if (cmd != "clientpoint") return false;
  constexpr int kUsage = 2;
  if (i + 2 > words.size()) return *rc = kUsage, true;
  char* end_x = nullptr;
  char* end_y = nullptr;
  const long x = std::strtol(words[i].c_str(), &end_x, 10);
  const long y = std::strtol(words[i + 1].c_str(), &end_y, 10);
  if (*end_x || *end_y || words[i].empty() || words[i + 1].empty()) return *rc = kUsage, true;
  i += 2;
  // The client area's offset from the window's top-left corner.
  RECT window{};
  ::GetWindowRect(main, &window);
  POINT origin{0, 0};
  ::ClientToScreen(main, &origin);
  std::printf("clientpoint: %ld %ld\n", x - (origin.x - window.left), y - (origin.y - window.top));
  return true;
}
