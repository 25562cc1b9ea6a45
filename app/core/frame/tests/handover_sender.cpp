// The sending side of the hand-over checks: sends WM_COPYDATA blocks that a
// well-behaved second start never sends, to the window of the reader's
// class. Usage: handover_sender SIZE...: for each size a block of that many
// bytes of "x" characters (UTF-16) and no terminator; exits 0 once every
// block was delivered.
#include <cstdlib>
#include <vector>

#include "platform/win/win.h"

int main(int argc, char** argv) {
  // The main frame's class.
  HWND target = FindWindowW(u"classKelstReader", nullptr);
  if (!target) return 2;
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
