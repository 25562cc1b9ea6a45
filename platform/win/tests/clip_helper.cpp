// The second process of the clipboard tests: reads a registered format by
// name ("read NAME", printing its bytes) or writes one ("write NAME TEXT")
// through the session folder named by XDG_RUNTIME_DIR. Two other formats
// are registered first so that its numbers differ from the test's.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/win.h"

namespace {
std::u16string Wide(const char* s) {
  std::u16string out;
  while (*s) out += static_cast<char16_t>(static_cast<unsigned char>(*s++));
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  RegisterClipboardFormatW(u"Helper padding one");
  RegisterClipboardFormatW(u"Helper padding two");
  const UINT format = RegisterClipboardFormatW(Wide(argv[2]).c_str());
  if (!OpenClipboard(nullptr)) return 3;
  int rc = 0;
  if (std::strcmp(argv[1], "read") == 0) {
    HANDLE h = GetClipboardData(format);
    if (!h) {
      rc = 4;
    } else {
      const char* p = static_cast<const char*>(GlobalLock(h));
      std::fwrite(p, 1, GlobalSize(h), stdout);
      GlobalUnlock(h);
    }
  } else if (argc > 3) {
    EmptyClipboard();
    const size_t n = std::strlen(argv[3]);
    HANDLE h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), argv[3], n);
    GlobalUnlock(h);
    if (!SetClipboardData(format, h)) rc = 5;
  }
  CloseClipboard();
  return rc;
}
