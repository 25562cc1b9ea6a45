// The sending side of the hand-over checks: sends WM_COPYDATA blocks that a
// well-behaved second start never sends, to the window of the reader's
// class. Usage: handover_sender SIZE...: for each size a block of that many
// bytes of "x" characters (UTF-16) and no terminator; exits 0 once every
// block was delivered. handover_sender post MESSAGE WPARAM LPARAM posts one
// message and exits 0 when the post was taken, 4 when it was refused.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/win.h"

int main(int argc, char** argv) {
  // The main frame's class.
  HWND target = FindWindowW(u"classKelstReader", nullptr);
  if (!target) return 2;
  if (argc == 5 && std::strcmp(argv[1], "post") == 0) {
    const auto number = [](const char* text) { return std::strtoull(text, nullptr, 0); };
    return PostMessageW(target, static_cast<UINT>(number(argv[2])),
                        static_cast<WPARAM>(number(argv[3])), static_cast<LPARAM>(number(argv[4])))
               ? 0
               : 4;
  }
  for (int i = 1; i < argc; ++i) {
    const size_t size = std::strtoul(argv[i], nullptr, 10);
    std::vector<char> block(size);
    for (size_t at = 0; at < size; ++at) block[at] = at % 2 == 0 ? 'x' : 0;
    COPYDATASTRUCT record{};
    record.cbData = static_cast<DWORD>(size);
    record.lpData = size ? block.data() : nullptr;
    SendMessageW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    if (!IsWindow(target)) return 3;
  }
  return 0;
}
