// plat_uidemo: a small program on the window layer, shown on whichever
// display backend is installed. A main window with a menu bar, an edit box,
// a check box, a combo box and a list box, a text area, a timer-driven
// animation, copy and paste, a message box and a colour-keyed shaped
// window. A script drives the same scene on both backends; --screenshot
// writes what the layer composes.
//
//   plat_uidemo [--backend x11|headless] [--script FILE] [--screenshot PNG]
//
// Script lines: "click X Y", "move X Y", "drag X1 Y1 X2 Y2", "key VK",
// "type TEXT", "menu ID", "shaped X Y", "wait-idle", "quit" (points in the
// main window's client area; '#' starts a comment). Each line runs when the
// thread is idle, in whatever loop runs then: a line that opens a menu or a
// message box leaves it open, and the lines after it (and the screenshot)
// run inside that loop.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/tests/pinned_font_folders.h"
#include "platform/resources/resource_api.h"
#include "platform/settings/reg_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "platform/x11/x11_backend.h"
#include "uidemo_ids.h"

namespace {

constexpr UINT kCopy = ID_DEMO_COPY, kPaste = ID_DEMO_PASTE, kExit = ID_DEMO_EXIT,
               kAbout = ID_DEMO_ABOUT, kAnimate = ID_DEMO_ANIMATE;
constexpr UINT_PTR kAnimationTimer = 1;

struct Demo {
  HWND main = nullptr;
  HWND shaped = nullptr;  // the colour-keyed window, once a script asked
  HWND form = nullptr;    // the child dialog with the controls
  HWND edit = nullptr;
  HFONT font = nullptr;
  int frame = 0;
  bool animating = false;
};
Demo g_demo;

void CopyEditText() {
  const int n = GetWindowTextLengthW(g_demo.edit);
  std::u16string text(static_cast<size_t>(n) + 1, u'\0');
  GetWindowTextW(g_demo.edit, text.data(), n + 1);
  if (!OpenClipboard(g_demo.main)) return;
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (static_cast<size_t>(n) + 1) * 2);
  if (h) {
    std::memcpy(GlobalLock(h), text.data(), (static_cast<size_t>(n) + 1) * 2);
    GlobalUnlock(h);
    SetClipboardData(CF_UNICODETEXT, h);
  }
  CloseClipboard();
}

void PasteIntoEdit() {
  if (!OpenClipboard(g_demo.main)) return;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    const auto* p = static_cast<const char16_t*>(GlobalLock(h));
    if (p) SetWindowTextW(g_demo.edit, p);
    GlobalUnlock(h);
  }
  CloseClipboard();
}

void PaintScene(HWND w, HDC dc) {
  RECT rc;
  GetClientRect(w, &rc);
  RECT area{10, 150, rc.right - 10, rc.bottom - 10};
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ old = SelectObject(dc, g_demo.font);
  SetBkMode(dc, TRANSPARENT);
  static const char16_t kText[] = u"Pagory on the window layer: text, controls, menus.";
  TextOutW(dc, 20, 160, kText, static_cast<int>(std::char_traits<char16_t>::length(kText)));
  SelectObject(dc, old);
  // The animation: a bar that walks along the bottom while the timer runs.
  const int x = 20 + (g_demo.frame * 7) % std::max(1, static_cast<int>(rc.right - 120));
  RECT bar{x, area.bottom - 30, x + 80, area.bottom - 10};
  HBRUSH b = CreateSolidBrush(RGB(40, 110, 200));
  FillRect(dc, &bar, b);
  DeleteObject(b);
}

// The shaped window: magenta is its colour key, so only the blue L shows.
constexpr COLORREF kShapeKey = RGB(255, 0, 255);

LRESULT ShapedProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT rc;
    GetClientRect(w, &rc);
    HBRUSH key = CreateSolidBrush(kShapeKey);
    FillRect(dc, &rc, key);
    DeleteObject(key);
    HBRUSH blue = CreateSolidBrush(RGB(20, 60, 180));
    const RECT stem{0, 0, 24, rc.bottom}, foot{0, rc.bottom - 24, rc.right, rc.bottom};
    FillRect(dc, &stem, blue);
    FillRect(dc, &foot, blue);
    DeleteObject(blue);
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

void ShowShapedWindow(POINT screen) {
  if (g_demo.shaped) DestroyWindow(g_demo.shaped);
  g_demo.shaped =
      CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, u"PlatUiDemoShape", u"", WS_POPUP, screen.x,
                      screen.y, 120, 80, g_demo.main, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!g_demo.shaped) return;
  SetLayeredWindowAttributes(g_demo.shaped, kShapeKey, 0, LWA_COLORKEY);
  ShowWindow(g_demo.shaped, SW_SHOWNOACTIVATE);
}

// The form's controls need nothing beyond the default dialog behaviour.
INT_PTR FormProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

LRESULT MainProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      // The controls are a form from the pack, a child dialog at the top.
      HINSTANCE inst = GetModuleHandleW(nullptr);
      g_demo.form = CreateDialogParamW(inst, MAKEINTRESOURCEW(IDD_DEMO_CONTROLS), w, FormProc, 0);
      if (!g_demo.form) return -1;
      g_demo.edit = GetDlgItem(g_demo.form, IDC_DEMO_EDIT);
      SetWindowTextW(g_demo.edit, u"Copy me");
      SendDlgItemMessageW(g_demo.form, IDC_DEMO_COMBO, CB_SETCURSEL, 0, 0);
      for (const char16_t* s : {u"Bookmarks", u"Pages", u"Attachments", u"Comments"}) {
        SendDlgItemMessageW(g_demo.form, IDC_DEMO_LIST, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(s));
      }
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kCopy:
          CopyEditText();
          return 0;
        case kPaste:
          PasteIntoEdit();
          return 0;
        case kExit:
          DestroyWindow(w);
          return 0;
        case kAbout:
          MessageBoxW(w, u"A demonstration of the window layer.", u"About", MB_OK);
          return 0;
        case kAnimate:
          g_demo.animating = !g_demo.animating;
          if (g_demo.animating) {
            SetTimer(w, kAnimationTimer, 40, nullptr);
          } else {
            KillTimer(w, kAnimationTimer);
          }
          return 0;
      }
      break;
    case WM_TIMER:
      if (wp == kAnimationTimer) {
        ++g_demo.frame;
        RECT rc;
        GetClientRect(w, &rc);
        rc.top = 150;
        InvalidateRect(w, &rc, FALSE);
        return 0;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      PaintScene(w, dc);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_ENDSESSION:
      // The session ends (the display went away, the desktop logs out): the
      // window's place is kept. The key stays open, so the settings store's
      // at-exit flush is what writes the file.
      if (wp) {
        HKEY key = nullptr;
        RECT rc{};
        GetWindowRect(w, &rc);
        if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Kelst\\UIDemo", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
          RegSetValueExW(key, u"WindowRect", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&rc),
                         sizeof rc);
        }
      }
      return 0;
    case WM_DESTROY:
      KillTimer(w, kAnimationTimer);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

// Runs the thread's messages until none is left.
POINT ToScreen(int x, int y) {
  POINT p{x, y};
  ClientToScreen(g_demo.main, &p);
  return p;
}

bool SavePng(const plat::Image& image, const std::string& path);

// One script line, run from an idle observer: it only injects input or
// posts, the loop that runs takes it from there. False on "quit" or an
// error (message printed).
bool RunScriptLine(const std::string& line, int number) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb.empty() || verb[0] == '#') return true;
  plat::InputSink& sink = plat::LayerInputSink();
  int x = 0, y = 0, x2 = 0, y2 = 0;
  if (verb == "click" && (in >> x >> y)) {
    const POINT p = ToScreen(x, y);
    sink.Pointer(p, 0, 0, false, 0);
    sink.Pointer(p, MK_LBUTTON, 0, false, 0);
    sink.Pointer(p, 0, 0, false, 0);
  } else if (verb == "move" && (in >> x >> y)) {
    sink.Pointer(ToScreen(x, y), 0, 0, false, 0);
  } else if (verb == "drag" && (in >> x >> y >> x2 >> y2)) {
    sink.Pointer(ToScreen(x, y), 0, 0, false, 0);
    sink.Pointer(ToScreen(x, y), MK_LBUTTON, 0, false, 0);
    for (int i = 1; i <= 4; ++i) {
      sink.Pointer(ToScreen(x + (x2 - x) * i / 4, y + (y2 - y) * i / 4), MK_LBUTTON, 0, false, 0);
    }
    sink.Pointer(ToScreen(x2, y2), 0, 0, false, 0);
  } else if (verb == "key" && (in >> x)) {
    sink.Key(static_cast<UINT>(x), 0, false, true, false, u"", 0);
    sink.Key(static_cast<UINT>(x), 0, false, false, false, u"", 0);
  } else if (verb == "type") {
    std::string rest;
    std::getline(in >> std::ws, rest);
    for (char16_t c : plat::Utf8ToUtf16(rest)) {
      sink.Key(0xE7, 0, false, true, false, std::u16string(1, c), 0);
      sink.Key(0xE7, 0, false, false, false, u"", 0);
    }
  } else if (verb == "menu" && (in >> x)) {
    PostMessageW(g_demo.main, WM_COMMAND, static_cast<WPARAM>(x), 0);
  } else if (verb == "shaped" && (in >> x >> y)) {
    ShowShapedWindow(ToScreen(x, y));
  } else if (verb == "wait-idle") {
    // The next line waits for the next idle anyway.
  } else if (verb == "quit") {
    return false;
  } else {
    std::fprintf(stderr, "plat_uidemo: script line %d not understood: %s\n", number, line.c_str());
    return false;
  }
  return true;
}

// Runs the script a line per idle of the thread, then writes the
// screenshot; then, or on "quit" or an error, ends every loop.
struct ScriptRun {
  std::vector<std::string> lines;
  std::string screenshot;
  size_t next = 0;
  bool finished = false;
  bool failed = false;

  void OnIdle() {
    if (finished) return;
    if (next < lines.size()) {
      const size_t at = next++;
      if (!RunScriptLine(lines[at], static_cast<int>(at) + 1)) {
        Finish();
        return;
      }
      // The loop takes what the line did, then comes back idle for the
      // next line even when the line did nothing.
      PostMessageW(g_demo.main, WM_NULL, 0, 0);
      return;
    }
    // A script without "quit" leaves the scene on screen for a look (or a
    // capture) until the window is closed.
    if (screenshot.empty()) {
      finished = true;
      return;
    }
    if (!SavePng(plat::ComposeScreenImage(), screenshot)) {
      std::fprintf(stderr, "plat_uidemo: cannot write %s\n", screenshot.c_str());
      failed = true;
    }
    Finish();
  }
  void Finish() {
    finished = true;
    // WM_QUIT ends the menu and dialog loops on the way out, then the main
    // loop.
    PostQuitMessage(0);
  }
};

bool SavePng(const plat::Image& image, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(image.width) * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.At(x, y);  // BGRA in memory: 0xAARRGGBB
      row[x * 3] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: plat_uidemo [--backend x11|headless] [--script FILE] [--screenshot PNG] "
               "[--pinned-fonts]\n");
  return 2;
}

// The font set the test session pins, as fontconfig's only fonts, so that
// text looks the same from run to run and machine to machine. The
// configuration lives in a temporary folder removed at exit.
struct PinnedFonts {
  std::string folder;
  ~PinnedFonts() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  bool Pin() {
    const std::vector<std::string> dirs = gdi_test::PinnedFontFolders();
    if (dirs.empty()) return false;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/plat_uidemo-fonts-XXXXXX";
    if (!mkdtemp(pattern.data())) return false;
    folder = pattern;
    const std::string path = folder + "/fonts.conf";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    for (const std::string& d : dirs) out << "  <dir>" << d << "</dir>\n";
    out << "  <cachedir>" << folder << "/cache</cachedir>\n</fontconfig>\n";
    if (!out) return false;
    setenv("FONTCONFIG_FILE", path.c_str(), 1);
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string backend, script, screenshot;
  bool pinned_fonts = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--backend" && i + 1 < argc) {
      backend = argv[++i];
    } else if (a == "--script" && i + 1 < argc) {
      script = argv[++i];
    } else if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (a == "--pinned-fonts") {
      pinned_fonts = true;
    } else {
      return Usage();
    }
  }
  static PinnedFonts pinned;
  if (pinned_fonts && !pinned.Pin()) {
    std::fprintf(stderr,
                 "plat_uidemo: the pinned fonts are not installed (fonts-dejavu-core, "
                 "fonts-liberation2, fonts-noto-cjk, fonts-urw-base35)\n");
    return 2;
  }
  if (!backend.empty()) setenv("KELST_BACKEND", backend.c_str(), 1);
  std::string error;
  const plat::DisplayBackendKind kind = plat::InstallDisplayBackend(&error);
  if (kind == plat::DisplayBackendKind::kFailed) {
    std::fprintf(stderr, "plat_uidemo: %s\n", error.c_str());
    return 2;
  }
  // A windowed program that got no display without asking for none would
  // run invisibly.
  if (kind == plat::DisplayBackendKind::kHeadless && backend != "headless") {
    std::fprintf(stderr, "plat_uidemo: %s\n", plat::kNoDisplayMessage);
    return 2;
  }
  std::vector<std::string> lines;
  if (!script.empty()) {
    std::ifstream in(script);
    if (!in) {
      std::fprintf(stderr, "plat_uidemo: cannot read the script %s\n", script.c_str());
      return 2;
    }
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }

  plat::RegisterSystemControls();
  HINSTANCE inst = GetModuleHandleW(nullptr);
  plat::RegisterModuleResources(inst, uidemo_pack());
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = u"PlatUiDemo";
  RegisterClassExW(&wc);
  wc.lpfnWndProc = ShapedProc;
  wc.hbrBackground = nullptr;
  wc.lpszClassName = u"PlatUiDemoShape";
  RegisterClassExW(&wc);
  g_demo.font =
      CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Arial");
  g_demo.main = CreateWindowExW(0, u"PlatUiDemo", u"Pagory platform demo", WS_OVERLAPPEDWINDOW, 80,
                                60, 640, 420, nullptr,
                                LoadMenuW(inst, MAKEINTRESOURCEW(IDR_DEMO_MENU)), inst, nullptr);
  if (!g_demo.main) {
    std::fprintf(stderr, "plat_uidemo: the main window could not be created\n");
    return 1;
  }
  ShowWindow(g_demo.main, SW_SHOW);
  UpdateWindow(g_demo.main);

  MSG m;
  ScriptRun run{lines, screenshot};
  const int observer = lines.empty() ? 0 : plat::AddIdleObserver([&run] { run.OnIdle(); });
  HACCEL accel = LoadAcceleratorsW(inst, MAKEINTRESOURCEW(IDR_DEMO_ACCEL));
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (accel && TranslateAcceleratorW(g_demo.main, accel, &m)) continue;
    if (g_demo.form && IsDialogMessageW(g_demo.form, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  if (observer) plat::RemoveIdleObserver(observer);
  if (IsWindow(g_demo.main)) DestroyWindow(g_demo.main);
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  DeleteObject(g_demo.font);
  if (run.failed) return 1;
  return lines.empty() ? static_cast<int>(m.wParam) : 0;
}
