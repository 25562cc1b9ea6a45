#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/gdi_image.h"
#include "platform/shell/mapi_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/shell_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace {

using plat::LaunchKind;
using plat::Utf16ToUtf8;
using plat::Utf8ToUtf16;

const std::string kHelper = std::string(PAGORY_BIN_DIR) + "/plat_shell_args_helper";

std::vector<std::string> ReadRecords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  std::vector<std::string> out;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find('\0', at);
    if (end == std::string::npos) break;
    out.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::vector<std::string> Launches(plat::test::UiSession& ui) {
  std::vector<std::string> out;
  for (const std::string& call : ui.ShellCalls()) {
    if (call.rfind("beep", 0) != 0 && call.rfind("tray", 0) != 0) out.push_back(call);
  }
  return out;
}

TEST(ShellLaunch, DocumentsAndAddressesGoToXdgOpenAsRecordedArguments) {
  plat::test::UiSession ui;
  plat::test::PrivateHome home;
  home.MakeFolder("docs");
  std::ofstream(home.Path("docs/a b.pdf")) << "x";
  std::ofstream(home.Path("docs/setup.EXE")) << "x";
  struct Case {
    const char16_t* verb;
    std::string file;
    const char16_t* directory;
    INT_PTR result;
    DWORD error;
  };
  const std::string docs = home.Path("docs");
  const std::u16string docs16 = Utf8ToUtf16(docs);
  const Case cases[] = {
      {u"open", docs + "/a b.pdf", nullptr, 42, ERROR_SUCCESS},
      {nullptr, "https://example.org/?q=a b", nullptr, 42, ERROR_SUCCESS},
      {u"explore", docs, nullptr, 42, ERROR_SUCCESS},
      {u"open", "a b.pdf", docs16.c_str(), 42, ERROR_SUCCESS},
      {u"open", "mailto:x@y.z", nullptr, 42, ERROR_SUCCESS},
      {u"open", docs + "/missing.pdf", nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {u"open", docs + "/missing/x.pdf", nullptr, SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
      {u"open", docs + "/setup.EXE", nullptr, SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {u"properties", docs + "/a b.pdf", nullptr, SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {u"print", docs + "/a b.pdf", nullptr, SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {u"runas", docs + "/a b.pdf", nullptr, SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    const std::u16string file = Utf8ToUtf16(c.file);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, c.verb, file.c_str(), nullptr, c.directory, SW_SHOWNORMAL));
    EXPECT_EQ(result, c.result) << c.file;
    EXPECT_EQ(GetLastError(), c.error) << c.file;
  }
  EXPECT_EQ(Launches(ui),
            (std::vector<std::string>{
                "shell open xdg-open \"" + docs + "/a b.pdf\" show 1",
                "shell (null) xdg-open \"https://example.org/?q=a b\" show 1",
                "shell explore xdg-open " + docs + " show 1",
                "shell open xdg-open \"" + docs + "/a b.pdf\" dir " + docs + " show 1",
                "shell open xdg-open mailto:x@y.z show 1",
            }));

  // With SEE_MASK_NOCLOSEPROCESS a waitable process handle comes back.
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = u"https://example.org/";
  ASSERT_TRUE(ShellExecuteExW(&info));
  EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp), 42);
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(info.hProcess));

  // The test sets another answer.
  ui.SetShellResult(LaunchKind::kShellExecute, SE_ERR_NOASSOC);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(
                ShellExecuteW(nullptr, u"open", u"https://x.org", nullptr, nullptr, SW_SHOW)),
            SE_ERR_NOASSOC);
}

TEST(ShellLaunch, CreateProcessPassesWindowsQuotedArgumentsExactly) {
  plat::test::UiSession ui;
  plat::test::PrivateHome home;
  struct Case {
    std::u16string tail;  // the command line after the program and the output file
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {u"a b", {"a", "b"}},
      {u"\"with space\" \"\"", {"with space", ""}},
      {u"a\\\\\\\"b", {"a\\\"b"}},
      {u"\"c:\\dir\\\\\" x", {"c:\\dir\\", "x"}},
      {u"a\\b\\c", {"a\\b\\c"}},
      {u"\"\u00e9t\u00e9 \u4e2d\"", {"\u00e9t\u00e9 \u4e2d"}},
      {u"caf\xDCE9.pdf", {"caf\xe9.pdf"}},  // a file name's byte that is not UTF-8
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string out = home.Path("args" + std::to_string(i++));
    std::u16string line = Utf8ToUtf16("\"" + kHelper + "\" \"" + out + "\" ") + c.tail;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               Utf8ToUtf16(home.Home()).c_str(), &si, &pi))
        << Utf16ToUtf8(c.tail);
    EXPECT_EQ(GetProcessId(pi.hProcess), pi.dwProcessId);
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, c.args.size() + 2);
    EXPECT_TRUE(CloseHandle(pi.hThread));
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    std::vector<std::string> expected = {home.Home(), "-"};
    expected.insert(expected.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(ReadRecords(out), expected) << Utf16ToUtf8(c.tail);
  }
  EXPECT_EQ(Launches(ui).front(),
            "process " + kHelper + " " + home.Path("args0") + " a b in " + home.Home());

  // The environment block, and ".exe" tried without it.
  const std::string out = home.Path("env");
  std::u16string line = Utf8ToUtf16("prog \"" + out + "\"");
  const std::u16string app = Utf8ToUtf16(kHelper + ".exe");
  const char16_t env[] = u"PLAT_HELPER_VAR=value one\0OTHER=2\0";
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(app.c_str(), line.data(), nullptr, nullptr, FALSE,
                             CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                             const_cast<char16_t*>(env), nullptr, nullptr, &pi));
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  const std::vector<std::string> records = ReadRecords(out);
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[1], "value one");

  // Failures.
  std::u16string missing = u"no-such-program-here arg";
  EXPECT_FALSE(CreateProcessW(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, &pi));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  std::u16string helper = Utf8ToUtf16("\"" + kHelper + "\" /dev/null");
  EXPECT_FALSE(CreateProcessW(nullptr, helper.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                              nullptr, nullptr, nullptr, &pi));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  // A program in the working folder is not found there.
  std::filesystem::copy_file(kHelper, home.Path("plat_helper_copy"));
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(home.Home());
  std::u16string bare = u"plat_helper_copy /dev/null";
  EXPECT_FALSE(CreateProcessW(nullptr, bare.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, &pi));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  std::filesystem::current_path(here);
}

// This process's children, all of them or only those left as zombies.
int Children(bool zombies_only) {
  int count = 0;
  DIR* proc = opendir("/proc");
  while (dirent* e = readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state;
    int ppid;
    rest >> state >> ppid;
    if (ppid == getpid() && (!zombies_only || state == 'Z')) ++count;
  }
  closedir(proc);
  return count;
}

TEST(ShellLaunch, NoZombieRemainsAfterManySpawnsWithClosedHandles) {
  // The children the program has of its own (its Python server) stay.
  const int before = Children(false);
  std::vector<HANDLE> last;
  for (int i = 0; i < 100; ++i) {
    std::u16string line = Utf8ToUtf16("\"" + kHelper + "\" /dev/null x");
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, &pi));
    CloseHandle(pi.hThread);
    if (i < 99) {
      CloseHandle(pi.hProcess);
    } else {
      last.push_back(pi.hProcess);
    }
  }
  ASSERT_EQ(WaitForSingleObject(last[0], INFINITE), WAIT_OBJECT_0);
  CloseHandle(last[0]);
  // Every child ends and is reaped: a zombie would stay a child forever.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Children(false) > before && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(Children(true), 0);
  EXPECT_EQ(Children(false), before);
}

TEST(ShellLaunch, ElevationChecksAnswerElevated) {
  EXPECT_TRUE(IsUserAnAdmin());
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  ASSERT_TRUE(GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size));
  EXPECT_EQ(elevation.TokenIsElevated, 1u);
  DWORD type = 0;
  ASSERT_TRUE(GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size));
  EXPECT_EQ(type, static_cast<DWORD>(TokenElevationTypeDefault));
  EXPECT_FALSE(GetTokenInformation(token, TokenElevation, &type, 2, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_TRUE(CloseHandle(token));
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

TEST(ShellMail, AttachmentCopiesSurviveTheCallersDeletion) {
  plat::test::UiSession ui;
  plat::test::PrivateHome home;
  const std::string original = home.Path("report.pdf");
  std::ofstream(original) << "%PDF-1.4 content";
  std::string path = original, to = "SMTP:alice@example.org", cc = "bob@example.org",
              name = "Quarterly.pdf", subject = "Report", body = "See attached";
  MapiRecipDesc recips[2] = {};
  recips[0].ulRecipClass = MAPI_TO;
  recips[0].lpszAddress = to.data();
  recips[1].ulRecipClass = MAPI_CC;
  recips[1].lpszAddress = cc.data();
  MapiFileDesc file{};
  file.nPosition = 0xFFFFFFFF;
  file.lpszPathName = path.data();
  file.lpszFileName = name.data();
  MapiMessage message{};
  message.lpszSubject = subject.data();
  message.lpszNoteText = body.data();
  message.nRecipCount = 2;
  message.lpRecips = recips;
  message.nFileCount = 1;
  message.lpFiles = &file;
  ASSERT_EQ(MAPISendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0), SUCCESS_SUCCESS);
  std::filesystem::remove(original);
  const std::vector<std::string> calls = Launches(ui);
  ASSERT_EQ(calls.size(), 1u);
  const std::string& line = calls[0];
  EXPECT_EQ(line.rfind("mail to alice@example.org cc bob@example.org subject \"Report\" body \"See "
                       "attached\" attach ",
                       0),
            0u)
      << line;
  const std::string copy = line.substr(line.rfind(" attach ") + 8);
  EXPECT_EQ(copy.substr(copy.size() - 14), "/Quarterly.pdf");
  std::ifstream in(copy);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "%PDF-1.4 content");

  // A missing attachment sends nothing; the test's own answer comes back.
  EXPECT_EQ(MAPISendMail(0, 0, &message, 0, 0), MAPI_E_ATTACHMENT_NOT_FOUND);
  message.nFileCount = 0;
  ui.SetShellResult(LaunchKind::kMail, MAPI_E_FAILURE);
  EXPECT_EQ(MAPISendMail(0, 0, &message, 0, 0), MAPI_E_FAILURE);
  LHANDLE session = 0;
  EXPECT_EQ(MAPILogon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, &session), SUCCESS_SUCCESS);
  EXPECT_EQ(MAPILogoff(session, 0, 0, 0), SUCCESS_SUCCESS);
}

// An attachment named in bytes that are not UTF-8 (Latin-1 "\xe9") is found
// under those bytes and copied for the mail program.
TEST(ShellMail, AnAttachmentNamedInBytesThatAreNotUtf8IsFound) {
  plat::test::UiSession ui;
  plat::test::PrivateHome home;
  std::string path = home.Path("caf\xe9.pdf");
  std::ofstream(path) << "%PDF-1.4 named";
  MapiFileDesc file{};
  file.nPosition = 0xFFFFFFFF;
  file.lpszPathName = path.data();
  MapiMessage message{};
  message.nFileCount = 1;
  message.lpFiles = &file;
  ASSERT_EQ(MAPISendMail(0, 0, &message, MAPI_DIALOG, 0), SUCCESS_SUCCESS);
  const std::vector<std::string> calls = Launches(ui);
  ASSERT_EQ(calls.size(), 1u);
  const std::string copy = calls[0].substr(calls[0].rfind(" attach ") + 8);
  EXPECT_EQ(copy.substr(copy.rfind('/')), "/caf\xe9.pdf");
  std::ifstream in(copy);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "%PDF-1.4 named");
}

// Recipients come from documents and scripts: none may become an option of
// the mail program or a mailto address of its own with added fields (both
// of which can attach any of the user's files). Runs a stand-in mail
// program found on PATH that writes the arguments it got.
TEST(ShellMail, RecipientsReachTheMailProgramOnlyAsAddresses) {
  plat::test::PrivateHome home;
  home.MakeFolder("bin");
  const std::string args = home.Path("mail-args");
  const std::string program = home.Path("bin/xdg-email");
  std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \""
                         << args << ".part\"\n/bin/mv \"" << args << ".part\" \"" << args << "\"\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const char* old_path = std::getenv("PATH");
  const std::string saved_path = old_path ? old_path : "";
  setenv("PATH", home.Path("bin").c_str(), 1);
  plat::SetLaunchRecorder([](const plat::LaunchRecord&) { return plat::LaunchDecision{}; });

  const std::string secret = home.Path("secret.txt");
  std::ofstream(secret) << "private";
  std::string option = "--attach", file = secret, uri = "mailto:x@example.org?attach=" + secret,
              plain = "bob@example.org", cc = "-carol@example.org";
  MapiRecipDesc recips[5] = {};
  std::string* to[] = {&option, &file, &uri, &plain};
  for (int i = 0; i < 4; ++i) {
    recips[i].ulRecipClass = MAPI_TO;
    recips[i].lpszAddress = to[i]->data();
  }
  recips[4].ulRecipClass = MAPI_CC;
  recips[4].lpszAddress = cc.data();
  MapiMessage message{};
  message.nRecipCount = 5;
  message.lpRecips = recips;
  const ULONG result = MAPISendMail(0, 0, &message, MAPI_DIALOG, 0);
  for (int i = 0; i < 500 && !std::filesystem::exists(args); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  plat::SetLaunchRecorder(nullptr);
  setenv("PATH", saved_path.c_str(), 1);

  ASSERT_EQ(result, SUCCESS_SUCCESS);
  EXPECT_EQ(ReadRecords(args),
            (std::vector<std::string>{"--cc", "-carol@example.org", "--to", "--attach", "--to",
                                      secret, "--to", uri, "--to", "bob@example.org"}));
}

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Received> g_received;
std::vector<std::string> g_dropped;
POINT g_drop_point;
BOOL g_drop_client;

LRESULT RecordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == 0x419) g_received.push_back({m, wp, lp});
  if (m == WM_DROPFILES) {
    auto drop = reinterpret_cast<HDROP>(wp);
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      char16_t name[520];
      const UINT n = DragQueryFileW(drop, i, name, 520);
      EXPECT_EQ(n, DragQueryFileW(drop, i, nullptr, 0));
      g_dropped.push_back(Utf16ToUtf8(std::u16string(name, n)));
    }
    char16_t small[4];
    EXPECT_EQ(DragQueryFileW(drop, 0, small, 4), 3u);
    EXPECT_EQ(small[3], 0);
    EXPECT_EQ(DragQueryFileW(drop, count, small, 4), 0u);
    g_drop_client = DragQueryPoint(drop, &g_drop_point);
    DragFinish(drop);
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

TEST(ShellDesktop, TrayIconRecordsClicksAndRemoval) {
  plat::test::UiSession ui;
  HWND w = ui.CreateTopLevel(u"Tray owner", RecordingProc, {100, 100, 300, 200});
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = w;
  data.uID = 128;
  data.uFlags = NIF_TIP | NIF_ICON | NIF_MESSAGE;
  data.uCallbackMessage = 0x419;
  data.hIcon = LoadIconW(nullptr, IDI_APPLICATION);  // its pixels go to the backend
  std::copy_n(u"Kelst Reader", 13, data.szTip);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));  // already there
  g_received.clear();
  ASSERT_TRUE(ui.ClickTrayIcon(w, 128, VK_LBUTTON));
  ASSERT_TRUE(ui.ClickTrayIcon(w, 128, VK_RBUTTON));
  ASSERT_EQ(g_received.size(), 4u);
  const UINT buttons[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(g_received[i].wParam, 128u);
    EXPECT_EQ(static_cast<UINT>(g_received[i].lParam), buttons[i]);
  }
  // The fourth version's layout: the message and uID in lParam.
  data.uVersion = NOTIFYICON_VERSION_4;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_SETVERSION, &data));
  g_received.clear();
  ASSERT_TRUE(ui.ClickTrayIcon(w, 128, VK_LBUTTON));
  ASSERT_EQ(g_received.size(), 2u);
  EXPECT_EQ(LOWORD(g_received[0].lParam), WM_LBUTTONDOWN);
  EXPECT_EQ(HIWORD(g_received[0].lParam), 128);

  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_FALSE(ui.ClickTrayIcon(w, 128, VK_LBUTTON));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));

  // The older record sizes are taken; a backend that refuses fails NIM_ADD.
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  data.cbSize = 7;
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
  data.cbSize = sizeof data;
  ui.Backend().SetTrayAnswer(false);
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
  char hwnd_text[32];
  std::snprintf(hwnd_text, sizeof hwnd_text, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(w)));
  const std::string id = hwnd_text;
  EXPECT_EQ(ui.ShellCalls(),
            (std::vector<std::string>{"tray " + id + " 128", "tray remove " + id + " 128",
                                      "tray " + id + " 128", "tray remove " + id + " 128",
                                      "tray " + id + " 128 refused"}));
  DestroyWindow(w);
}

TEST(ShellDesktop, DroppedFilesReachTheNearestAcceptingAncestor) {
  plat::test::UiSession ui;
  HWND top = ui.CreateTopLevel(u"Drop target", RecordingProc, {100, 100, 400, 300});
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"DropChild";
  RegisterClassExW(&wc);
  HWND child = CreateWindowExW(0, u"DropChild", u"", WS_CHILD | WS_VISIBLE, 20, 30, 100, 50, top,
                               nullptr, ui.Instance(), nullptr);
  ASSERT_NE(child, nullptr);
  g_dropped.clear();
  ui.DropFiles(child, {5, 6}, {u"/tmp/a.pdf", u"/tmp/\u00e9t\u00e9 b.pdf"});
  EXPECT_TRUE(g_dropped.empty());  // nobody accepts files yet

  DragAcceptFiles(top, TRUE);
  ui.DropFiles(child, {5, 6}, {u"/tmp/a.pdf", u"/tmp/\u00e9t\u00e9 b.pdf"});
  EXPECT_EQ(g_dropped, (std::vector<std::string>{"/tmp/a.pdf", "/tmp/\u00e9t\u00e9 b.pdf"}));
  EXPECT_EQ(g_drop_point.x, 25);
  EXPECT_EQ(g_drop_point.y, 36);
  EXPECT_TRUE(g_drop_client);

  // Text drops wait for the drag-and-drop layer.
  g_dropped.clear();
  POINT screen{5, 6};
  ClientToScreen(child, &screen);
  plat::LayerInputSink().Drop(0, screen, {}, u"some text");
  ui.RunUntilIdle();
  EXPECT_TRUE(g_dropped.empty());

  DragAcceptFiles(top, FALSE);
  ui.DropFiles(child, {5, 6}, {u"/tmp/a.pdf"});
  EXPECT_TRUE(g_dropped.empty());
  DestroyWindow(top);
  UnregisterClassW(u"DropChild", ui.Instance());
}

// A list of ANSI names (the UTF-8 code page's bytes) gives a name whose
// bytes are not UTF-8 (Latin-1 "\xe9") carried, not replaced.
TEST(ShellDesktop, AnAnsiDropListKeepsTheBytesOfItsNames) {
  const char names[] = "/tmp/caf\xe9.pdf\0/tmp/\xc3\xa9.pdf\0";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + sizeof names);
  ASSERT_NE(block, nullptr);
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = FALSE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names, sizeof names);
  GlobalUnlock(block);
  const auto drop = static_cast<HDROP>(block);
  ASSERT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  char16_t name[64];
  const UINT n = DragQueryFileW(drop, 0, name, 64);
  EXPECT_EQ(std::u16string(name, n), u"/tmp/caf\xDCE9.pdf");
  const UINT m = DragQueryFileW(drop, 1, name, 64);
  EXPECT_EQ(std::u16string(name, m), u"/tmp/\u00e9.pdf");
  GlobalFree(block);
}

}  // namespace

namespace {

// Every row of the shell's pseudo-module tables names a function the
// library exports, found by run-time lookup as the program's modules find
// them.
TEST(ShellModules, EveryPseudoExportResolves) {
  HMODULE shlwapi = LoadLibraryW(u"Shlwapi.dll");
  ASSERT_NE(shlwapi, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(shlwapi, "UrlCreateFromPathW")),
            reinterpret_cast<void*>(&UrlCreateFromPathW));
  for (const char* name :
       {"kernel32.dll", "advapi32.dll", "mapi32.dll", "shell32.dll", "shlwapi.dll"}) {
    HMODULE module = LoadLibraryW(Utf8ToUtf16(name).c_str());
    ASSERT_NE(module, nullptr) << name;
    for (const plat::PseudoExport& row : plat::PseudoModuleExports(name)) {
      EXPECT_NE(GetProcAddress(module, row.name), nullptr) << name << " " << row.name;
    }
  }
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(u"MAPI32.DLL"), "MAPISendMail")),
            reinterpret_cast<void*>(&MAPISendMail));
}

}  // namespace
