#include "platform/system/win_module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/system/utf8_text.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"

namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string ReadLog(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using AnswerProc = int (*)();

TEST(Modules, OneHandleForEverySpellingWithReferenceCounts) {
  const std::string log = std::string(PAGORY_BIN_DIR) + "/modtests/attach.log";
  std::remove(log.c_str());
  setenv("PLAT_TEST_MODULE_LOG", log.c_str(), 1);
  const std::string bin = PAGORY_BIN_DIR;
  HMODULE by_name = LoadLibraryW(u"testmod_attach");  // no extension: ".dll", then ".so"
  ASSERT_NE(by_name, nullptr) << GetLastError();
  EXPECT_EQ(ReadLog(log), "attach\n");
  const std::u16string spellings[] = {
      u"TESTMOD_ATTACH.DLL",
      u"testmod_attach.so",
      Wide(bin + "\\testmod_attach.dll"),
      Wide(bin + "/testmod_attach.so"),
  };
  for (const auto& s : spellings) EXPECT_EQ(LoadLibraryW(s.c_str()), by_name);
  EXPECT_EQ(ReadLog(log), "attach\n");  // attached once
  auto answer = reinterpret_cast<AnswerProc>(GetProcAddress(by_name, "TestModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(by_name, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(by_name, reinterpret_cast<LPCSTR>(1)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

  EXPECT_EQ(GetModuleHandleW(u"testmod_attach.dll"), by_name);
  EXPECT_EQ(GetModuleHandleW(Wide(bin + "\\TestMod_Attach.so").c_str()), by_name);
  HMODULE from_address = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(answer), &from_address));
  EXPECT_EQ(from_address, by_name);
  WCHAR path[512];
  const DWORD n = GetModuleFileNameW(by_name, path, 512);
  EXPECT_EQ(std::u16string(path, n), Wide(bin + "/testmod_attach.so"));
  WCHAR short_buffer[5];
  EXPECT_EQ(GetModuleFileNameW(by_name, short_buffer, 5), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(short_buffer), Wide(bin.substr(0, 4)));

  for (int i = 0; i < 4; ++i) EXPECT_TRUE(FreeLibrary(by_name));
  EXPECT_EQ(ReadLog(log), "attach\n");  // one reference left
  EXPECT_TRUE(FreeLibrary(by_name));
  EXPECT_EQ(ReadLog(log), "attach\ndetach\n");
  EXPECT_FALSE(FreeLibrary(by_name));
  EXPECT_EQ(GetModuleHandleW(u"testmod_attach.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Modules, FailuresAndPlainModules) {
  const std::string bin = PAGORY_BIN_DIR;
  HMODULE plain = LoadLibraryW(u"modtests\\testmod_plain.dll");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(reinterpret_cast<AnswerProc>(GetProcAddress(plain, "TestModuleAnswer"))(), 7);
  EXPECT_TRUE(FreeLibrary(plain));

  {
    std::ofstream text(bin + "/modtests/notalibrary.so");
    text << "this is text\n";
  }
  struct Case {
    const char16_t* name;
    DWORD error;
  };
  const Case cases[] = {
      {u"modtests\\missing.dll", ERROR_MOD_NOT_FOUND},
      {u"modtests\\notalibrary.dll", ERROR_BAD_EXE_FORMAT},
      {u"testmod_refuse.dll", ERROR_DLL_INIT_FAILED},
      {u"uxtheme.dll", ERROR_MOD_NOT_FOUND},
      {u"dwmapi.dll", ERROR_MOD_NOT_FOUND},
      {u"winhlp32.exe", ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  WCHAR system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_EQ(LoadLibraryW((std::u16string(system) + u"\\UxTheme.dll").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  WCHAR windows[MAX_PATH];
  GetWindowsDirectoryW(windows, MAX_PATH);
  EXPECT_EQ(LoadLibraryW((std::u16string(windows) + u"\\winhlp32.exe").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// A library in a folder named in bytes that are not UTF-8 (Latin-1 "\xe9")
// loads by its wide name and gives that name back, not the replacement
// character's spelling, which names no file.
TEST(Modules, ALibraryInAFolderNamedInBytesThatAreNotUtf8LoadsAndKeepsItsName) {
  char base[] = "/tmp/plat-modules-XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  const std::string folder = std::string(base) + "/m\xe9";
  const std::string copy = folder + "/testmod_plain.so";
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(std::string(PAGORY_BIN_DIR) + "/modtests/testmod_plain.so", copy);
  HMODULE module = LoadLibraryW(plat::FileNameToUtf16(copy).c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  auto answer = reinterpret_cast<AnswerProc>(GetProcAddress(module, "TestModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 7);
  WCHAR path[512];
  const DWORD n = GetModuleFileNameW(module, path, 512);
  EXPECT_EQ(plat::PosixPath(std::u16string(path, n).c_str()), copy);
  EXPECT_EQ(GetModuleHandleW(plat::FileNameToUtf16(copy).c_str()), module);
  EXPECT_TRUE(FreeLibrary(module));
  std::filesystem::remove_all(base);
}

// A library the process opened itself becomes a module when asked for by
// one of its addresses; its functions are found in it, not elsewhere (the
// attach test module exports a function of the same name).
TEST(Modules, LibraryLoadedByOtherMeansAnswersItsOwnFunctions) {
  const std::string path = std::string(PAGORY_BIN_DIR) + "/modtests/testmod_plain.so";
  HMODULE attach = LoadLibraryW(u"testmod_attach.dll");
  ASSERT_NE(attach, nullptr);
  void* opened = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(opened, nullptr) << dlerror();
  auto own = reinterpret_cast<AnswerProc>(dlsym(opened, "TestModuleAnswer"));
  ASSERT_NE(own, nullptr);
  HMODULE by_address = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                 reinterpret_cast<LPCWSTR>(own), &by_address));
  EXPECT_NE(by_address, attach);
  for (int pass = 0; pass < 2; ++pass) {
    auto answer = reinterpret_cast<AnswerProc>(GetProcAddress(by_address, "TestModuleAnswer"));
    ASSERT_NE(answer, nullptr) << pass;
    EXPECT_EQ(answer, own) << pass;
    EXPECT_EQ(answer(), 7) << pass;
    EXPECT_EQ(GetProcAddress(by_address, "NoSuchFunction"), nullptr) << pass;
  }
  HMODULE again = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                 reinterpret_cast<LPCWSTR>(own), &again));
  EXPECT_EQ(again, by_address);
  EXPECT_TRUE(FreeLibrary(attach));
  dlclose(opened);
}

TEST(Modules, PseudoModulesAnswerTheLayersFunctions) {
  HMODULE kernel = LoadLibraryW(u"KERNEL32.DLL");
  ASSERT_NE(kernel, nullptr);
  WCHAR system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_EQ(LoadLibraryW((std::u16string(system) + u"\\kernel32.dll").c_str()), kernel);
  EXPECT_EQ(GetModuleHandleW(u"kernel32"), kernel);
  using AttachProc = BOOL (*)(DWORD);
  auto attach = reinterpret_cast<AttachProc>(GetProcAddress(kernel, "AttachConsole"));
  ASSERT_NE(attach, nullptr);
  EXPECT_FALSE(attach(static_cast<DWORD>(-1)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(kernel, "GetTickCount")),
            reinterpret_cast<void*>(&GetTickCount));
  EXPECT_EQ(GetProcAddress(kernel, "NoSuchKernelFunction"), nullptr);
  EXPECT_TRUE(FreeLibrary(kernel));
  EXPECT_NE(GetModuleHandleW(u"kernel32.dll"), nullptr);  // always loaded

  HMODULE user = LoadLibraryW(u"User32.DLL");
  ASSERT_NE(user, nullptr);
  // The window layer's layered-window call is found by any case of the name.
  EXPECT_NE(GetProcAddress(user, "SetLayeredWindowAttributes"), nullptr);
  EXPECT_EQ(GetProcAddress(user, "NoSuchUserFunction"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  for (const char16_t* name :
       {u"advapi32.dll", u"GDIPLUS.DLL", u"crypt32.dll", u"cryptui.dll", u"MAPI32.DLL"}) {
    EXPECT_NE(LoadLibraryW(name), nullptr);
  }
  WCHAR path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(kernel, path, MAX_PATH);
  EXPECT_EQ(std::u16string(path, n), std::u16string(system) + u"/kernel32.dll");
  // The program: its own path.
  const DWORD m = GetModuleFileNameW(nullptr, path, MAX_PATH);
  EXPECT_NE(std::u16string(path, m).find(u"platform_system_tests"), std::u16string::npos);
  EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleW(nullptr));
}

}  // namespace
