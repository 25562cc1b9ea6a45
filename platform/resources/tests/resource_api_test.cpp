// The Win32 resource calls over the compiled test pack (registered for the
// program), a hand-made pack, the layer's own pack under "user32.dll" and a
// module that registers its pack when it is loaded.
#include "platform/resources/resource_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/resources/resource_pack.h"
#include "platform/resources/tests/pack_builder.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "restest_ids.h"

namespace {

void RegisterTestPack() {
  static std::once_flag once;
  std::call_once(once, [] { plat::RegisterModuleResources(nullptr, restest_pack()); });
}

std::string FileBytes(const char* name) {
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC r = FindResourceW(module, name, type);
  if (!r) return "<missing>";
  HGLOBAL g = LoadResource(module, r);
  const DWORD size = SizeofResource(module, r);
  const char* p = static_cast<const char*>(LockResource(g));
  return p ? std::string(p, size) : "<unloaded>";
}

TEST(ResourceApi, FindsProgramResourcesByNumberNameAndNamedType) {
  RegisterTestPack();
  EXPECT_EQ(ResourceBytes(nullptr, MAKEINTRESOURCEW(1131), u"XML"), FileBytes("deploy.xml"));
  EXPECT_EQ(ResourceBytes(nullptr, u"#1131", u"xml"), FileBytes("deploy.xml"));
  EXPECT_EQ(ResourceBytes(nullptr, MAKEINTRESOURCEW(954), u"CONFIGRES"), FileBytes("raw.bin"));
  EXPECT_EQ(ResourceBytes(nullptr, MAKEINTRESOURCEW(500), RT_RCDATA), FileBytes("rgb.png"));
  EXPECT_EQ(ResourceBytes(nullptr, MAKEINTRESOURCEW(500), u"#10"), FileBytes("rgb.png"));
  // Packs have one language: any language finds the entry.
  HRSRC r = FindResourceExW(nullptr, u"XML", MAKEINTRESOURCEW(1131), 2052);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, r), FileBytes("deploy.xml").size());
  EXPECT_EQ(FreeResource(LoadResource(nullptr, r)), FALSE);
}

TEST(ResourceApi, MissesReportWin32Errors) {
  RegisterTestPack();
  struct Case {
    LPCWSTR name;
    LPCWSTR type;
    DWORD error;
  } cases[] = {
      {MAKEINTRESOURCEW(9999), RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEW(500), MAKEINTRESOURCEW(77), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {u"SOMENAME", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEW(1131), u"JPEG", ERROR_RESOURCE_NAME_NOT_FOUND},
      {u"#12x", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindResourceW(nullptr, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

TEST(ResourceApi, LoadStringBufferRules) {
  RegisterTestPack();
  struct Case {
    UINT id;
    int size;
    int result;
    std::u16string_view text;
  } cases[] = {
      {1, 100, 3, u"One"},
      {1, 4, 3, u"One"},  // exact
      {1, 3, 2, u"On"},   // truncated, terminated
      {1, 1, 0, u""},     // room for the terminator only
      {15, 100, 7, u"Fifteen"},
      {16, 100, 27, u"Sixteen, \"quoted\"\tand\\slash"},
      {35, 100, 23, u"Thirty-five\nsecond line"},
      {65535, 100, 7, u"Last \u4E2D\u6587"},
      {0, 100, 0, u""},  // block present, string empty
      {2, 100, 0, u""},
      {17, 100, 0, u""},
      {4000, 100, 0, u""},  // block missing (no text to copy from, under UBSan too)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    WCHAR buffer[100];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    SetLastError(0);
    EXPECT_EQ(LoadStringW(nullptr, c.id, buffer, c.size), c.result);
    EXPECT_EQ(std::u16string_view(buffer), c.text);
    if (c.result == 0) {
      EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    }
  }
  // Size 0: a read-only pointer into the cached block, not terminated.
  const WCHAR* text = nullptr;
  EXPECT_EQ(LoadStringW(nullptr, 35, reinterpret_cast<LPWSTR>(&text), 0), 23);
  EXPECT_EQ(std::u16string_view(text, 23), u"Thirty-five\nsecond line");
  const WCHAR* again = nullptr;
  LoadStringW(nullptr, 35, reinterpret_cast<LPWSTR>(&again), 0);
  EXPECT_EQ(text, again);
  EXPECT_EQ(LoadStringW(nullptr, 2, reinterpret_cast<LPWSTR>(&text), 0), 0);
}

BOOL CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
  auto* names = reinterpret_cast<std::vector<std::u16string>*>(param);
  if (IS_INTRESOURCE(name)) {
    const std::string id = std::to_string(reinterpret_cast<ULONG_PTR>(name));
    names->push_back(std::u16string(id.begin(), id.end()));
  } else {
    names->push_back(name);
  }
  return names->size() < 2;
}

BOOL CollectType(HMODULE, LPWSTR type, LONG_PTR param) {
  reinterpret_cast<std::vector<ULONG_PTR>*>(param)->push_back(reinterpret_cast<ULONG_PTR>(type));
  return TRUE;
}

TEST(ResourceApi, HandMadePackOnAModule) {
  // A hand-made pack on a pseudo-module: ids shared across types, a size-0
  // entry ahead of a good one, an id beyond 16 bits.
  static plat_test::PackBuilder b;
  b.AddText(7, 10, "data seven").AddText(7, 0xF001, "png seven").AddEntry(8, 10, 0, 0);
  b.AddText(8, 10, "never reached").AddText(3242032, 10, "wide id");
  b.AddText(3242032, 10, "second of the shared id");
  static auto pack = b.Build();
  HMODULE module = GetModuleHandleW(u"mapi32.dll");
  ASSERT_NE(module, nullptr);
  plat::RegisterModuleResources(module, *pack);
  EXPECT_EQ(ResourceBytes(module, MAKEINTRESOURCEW(7), RT_RCDATA), "data seven");
  EXPECT_EQ(ResourceBytes(module, MAKEINTRESOURCEW(7), u"png"), "png seven");
  SetLastError(0);
  EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(8), RT_RCDATA), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(ResourceBytes(module, u"#3242032", RT_RCDATA), "wide id");
  // A handle of this module is no handle of another.
  HRSRC r = FindResourceW(module, MAKEINTRESOURCEW(7), RT_RCDATA);
  EXPECT_EQ(LoadResource(GetModuleHandleW(u"kernel32.dll"), r), nullptr);

  std::vector<std::u16string> names;
  EXPECT_EQ(EnumResourceNamesW(module, RT_RCDATA, CollectName, reinterpret_cast<LONG_PTR>(&names)),
            FALSE);  // the callback stops after two
  EXPECT_EQ(names, (std::vector<std::u16string>{u"7", u"8"}));
  std::vector<ULONG_PTR> types;
  EXPECT_EQ(EnumResourceTypesW(module, CollectType, reinterpret_cast<LONG_PTR>(&types)), TRUE);
  EXPECT_EQ(types, (std::vector<ULONG_PTR>{10, 0xF001}));
}

// Two packs of one module with strings in the same block of 16: each
// string is found in whichever pack holds it.
TEST(ResourceApi, StringsOfOneBlockComeFromEveryPackOfTheModule) {
  static plat_test::PackBuilder first, second;
  first.AddStrings(2146 / 16 + 1, {u"", u"", u"first's 2146"});
  second.AddStrings(2146 / 16 + 1, {u"", u"", u"", u"", u"", u"", u"", u"second's 2151"});
  static auto first_pack = first.Build();
  static auto second_pack = second.Build();
  HMODULE module = GetModuleHandleW(u"mapi32.dll");
  ASSERT_NE(module, nullptr);
  plat::RegisterModuleResources(module, *first_pack);
  plat::RegisterModuleResources(module, *second_pack);
  WCHAR buffer[64];
  EXPECT_EQ(LoadStringW(module, 2146, buffer, 64), 12);
  EXPECT_EQ(std::u16string_view(buffer), u"first's 2146");
  EXPECT_EQ(LoadStringW(module, 2151, buffer, 64), 13);
  EXPECT_EQ(std::u16string_view(buffer), u"second's 2151");
  EXPECT_EQ(LoadStringW(module, 2150, buffer, 64), 0);
}

TEST(ResourceApi, EnumeratesTheProgramPack) {
  RegisterTestPack();
  std::vector<ULONG_PTR> bitmaps;
  auto collect = [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) -> BOOL {
    reinterpret_cast<std::vector<ULONG_PTR>*>(param)->push_back(reinterpret_cast<ULONG_PTR>(name));
    return TRUE;
  };
  EXPECT_EQ(EnumResourceNamesW(nullptr, RT_BITMAP, collect, reinterpret_cast<LONG_PTR>(&bitmaps)),
            TRUE);
  EXPECT_EQ(bitmaps, (std::vector<ULONG_PTR>{400, 401, 402}));
  // Registering the pack again (a second caller making sure of it) lists
  // nothing twice.
  plat::RegisterModuleResources(nullptr, restest_pack());
  bitmaps.clear();
  EnumResourceNamesW(nullptr, RT_BITMAP, collect, reinterpret_cast<LONG_PTR>(&bitmaps));
  EXPECT_EQ(bitmaps, (std::vector<ULONG_PTR>{400, 401, 402}));
  std::vector<ULONG_PTR> none;
  EXPECT_EQ(
      EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(77), collect, reinterpret_cast<LONG_PTR>(&none)),
      FALSE);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
}

std::u16string ProgramPath() {
  WCHAR path[1024];
  const DWORD n = GetModuleFileNameW(nullptr, path, 1024);
  return std::u16string(path, n);
}

TEST(ResourceApi, VersionQueries) {
  RegisterTestPack();
  const std::u16string program = ProgramPath();
  DWORD handle = 99;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  ASSERT_GT(size, 92u);
  std::vector<uint8_t> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof(fixed));
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileOS, 0x40004u);
  EXPECT_EQ(fixed.dwFileType, 1u);

  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  uint16_t pair[2];
  std::memcpy(pair, value, 4);
  EXPECT_EQ(pair[0], 0x409);
  EXPECT_EQ(pair[1], 1200);

  ASSERT_TRUE(
      VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\companyname", &value, &length));
  EXPECT_EQ(length, 7u);  // characters, the terminator included
  EXPECT_EQ(std::u16string_view(static_cast<const char16_t*>(value)), u"Tanvik");
  ASSERT_TRUE(
      VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\FileVersion", &value, &length));
  char version[32];
  std::snprintf(version, sizeof(version), "%u.%u.%u.%u", fixed.dwFileVersionMS >> 16,
                fixed.dwFileVersionMS & 0xFFFF, fixed.dwFileVersionLS >> 16,
                fixed.dwFileVersionLS & 0xFFFF);
  const std::string expected = version;
  EXPECT_EQ(std::u16string_view(static_cast<const char16_t*>(value)),
            std::u16string(expected.begin(), expected.end()));
  EXPECT_FALSE(
      VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\Missing", &value, &length));

  // The first 256 bytes are enough for the fixed part, and queries stay
  // inside them.
  std::vector<uint8_t> head(256, 0xEE);
  ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, 256, head.data()));
  ASSERT_TRUE(VerQueryValueW(head.data(), u"\\", &value, &length));
  EXPECT_EQ(std::memcmp(value, &fixed, sizeof(fixed)), 0);

  SetLastError(0);
  EXPECT_EQ(GetFileVersionInfoSizeW(u"notloaded.dll", &handle), 0u);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
}

TEST(ResourceApi, LayerStringsUnderUser32) {
  HMODULE user32 = GetModuleHandleW(u"user32.dll");
  ASSERT_NE(user32, nullptr);
  struct Case {
    UINT id;
    std::u16string_view text;
  } cases[] = {{800, u"OK"},      {801, u"Cancel"},     {802, u"&Abort"},   {803, u"&Retry"},
               {804, u"&Ignore"}, {805, u"&Yes"},       {806, u"&No"},      {807, u"&Close"},
               {808, u"Help"},    {809, u"&Try Again"}, {810, u"&Continue"}};
  for (const Case& c : cases) {
    WCHAR buffer[255];
    EXPECT_EQ(LoadStringW(user32, c.id, buffer, 255), static_cast<int>(c.text.size()));
    EXPECT_EQ(std::u16string_view(buffer), c.text);
  }
  // The message box reads the raw block, asking in the user's language.
  HRSRC block = FindResourceExW(user32, RT_STRING, MAKEINTRESOURCEW(806 / 16 + 1), 0x0804);
  ASSERT_NE(block, nullptr);
  EXPECT_GT(SizeofResource(user32, block), 32u);
}

TEST(ResourceApi, ModulePackFoundAfterLoadAndGoneAfterFree) {
  HMODULE module = LoadLibraryW(u"testmod_res.dll");
  ASSERT_NE(module, nullptr) << GetLastError();
  EXPECT_EQ(ResourceBytes(module, MAKEINTRESOURCEW(1110), RT_RCDATA), FileBytes("raw.bin"));
  WCHAR buffer[64];
  EXPECT_EQ(LoadStringW(module, 1, buffer, 64), 13);
  EXPECT_EQ(std::u16string_view(buffer), u"Module string");
  EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1001), RT_GROUP_CURSOR), nullptr);
  const DWORD size = GetFileVersionInfoSizeW(u"testmod_res.dll", nullptr);
  ASSERT_GT(size, 0u);
  std::vector<uint8_t> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(u"testmod_res.dll", 0, size, block.data()));
  void* value;
  UINT length;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof(fixed));
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00020003u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00040005u);

  ASSERT_TRUE(FreeLibrary(module));
  EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(1110), RT_RCDATA), nullptr);
  EXPECT_EQ(LoadStringW(module, 1, buffer, 64), 0);
  EXPECT_EQ(GetFileVersionInfoSizeW(u"testmod_res.dll", nullptr), 0u);
}

}  // namespace

namespace {

TEST(ResourceApi, PseudoModulesExportTheCalls) {
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(u"user32.dll"), "LoadStringW")),
            reinterpret_cast<void*>(&LoadStringW));
  HMODULE kernel32 = GetModuleHandleW(u"kernel32.dll");
  for (const char* name : {"FindResourceW", "FindResourceExW", "LoadResource", "LockResource",
                           "SizeofResource", "FreeResource", "EnumResourceNamesW"}) {
    EXPECT_NE(GetProcAddress(kernel32, name), nullptr) << name;
  }
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(kernel32, "FindResourceW")),
            reinterpret_cast<void*>(&FindResourceW));
}

}  // namespace
