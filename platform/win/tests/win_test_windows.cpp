#include "platform/win/tests/win_test_windows.h"

namespace wintest {

World& TheWorld() {
  static World world;
  return world;
}

std::vector<std::string> World::Names() const {
  std::vector<std::string> out;
  for (const Logged& l : log) {
    auto it = names.find(l.hwnd);
    out.push_back((it == names.end() ? std::string("?") : it->second) + ":" +
                  plat::DescribeMessage(l.message));
  }
  return out;
}

std::vector<std::string> World::NamesFor(HWND hwnd) const {
  std::vector<std::string> out;
  for (const Logged& l : log) {
    if (l.hwnd == hwnd) out.push_back(plat::DescribeMessage(l.message));
  }
  return out;
}

LRESULT TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  World& w = TheWorld();
  if (w.watched.count(message)) w.log.push_back(Logged{hwnd, message, wParam, lParam});
  auto answer = w.answers.find({hwnd, message});
  if (answer != w.answers.end()) return answer->second(wParam, lParam);
  if (message == WM_PAINT) {
    auto fill = w.fill.find(hwnd);
    if (fill != w.fill.end()) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      HBRUSH b = CreateSolidBrush(fill->second);
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

namespace {
constexpr char16_t kClass[] = u"WinTestWindow";
constexpr char16_t kDblClass[] = u"WinTestDblWindow";
}  // namespace

WindowTest::WindowTest() {
  TheWorld() = World{};
  for (int i = 0; i < 2; ++i) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = i ? CS_DBLCLKS : 0;
    wc.lpfnWndProc = TestProc;
    wc.hInstance = ui.Instance();
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = i ? kDblClass : kClass;
    RegisterClassExW(&wc);
  }
}

WindowTest::~WindowTest() {
  for (HWND w : plat::LiveWindows()) {
    if (IsWindow(w) && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) {
      DestroyWindow(w);
    }
  }
  UnregisterClassW(kClass, ui.Instance());
  UnregisterClassW(kDblClass, ui.Instance());
  TheWorld() = World{};
}

HWND WindowTest::Make(const std::string& name, DWORD style, RECT r, HWND parent, DWORD ex_style,
                      bool dblclks, HWND owner) {
  HWND hwnd = CreateWindowExW(ex_style, dblclks ? kDblClass : kClass, u"", style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, parent ? parent : owner, nullptr,
                              ui.Instance(), nullptr);
  TheWorld().names[hwnd] = name;
  ui.RunUntilIdle();
  return hwnd;
}

void WindowTest::Watch(std::initializer_list<UINT> messages) {
  TheWorld().watched.insert(messages.begin(), messages.end());
}

}  // namespace wintest
