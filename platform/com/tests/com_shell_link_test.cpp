// The shell link object, made through the class registry as programs make it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/com/com_shell_link.h"
#include "platform/com/ole_api.h"
#include "platform/system/utf8_text.h"

namespace {

class ShellLinkObject : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pagory_link_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::ofstream(dir_ + "/book \xc3\xa9t\xc3\xa9.pdf") << "%PDF-1.4\n";
    ASSERT_EQ(symlink((dir_ + "/book \xc3\xa9t\xc3\xa9.pdf").c_str(), (dir_ + "/sym").c_str()), 0);
    std::ofstream(dir_ + "/book.desktop") << "[Desktop Entry]\nType=Link\nName=Book\nURL=file://"
                                          << dir_ << "/book%20%C3%A9t%C3%A9.pdf\n";
    std::ofstream(dir_ + "/app.desktop") << "[Desktop Entry]\nType=Application\nExec=true\n";
    std::ofstream(dir_ + "/old.lnk") << std::string("L\0\0\0\x01\x14\x02\0", 8);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  void TearDown() override {
    CoUninitialize();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::u16string Path(const std::string& name) const {
    return plat::Utf8ToUtf16(dir_ + "/" + name);
  }

  std::string dir_;
};

TEST_F(ShellLinkObject, LoadsLinksAndAnswersTheirTargets) {
  plat::ComPtr<IShellLinkW> link;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             link.PutVoid()),
            S_OK);
  plat::ComPtr<IPersistFile> file = link.As<IPersistFile>();
  ASSERT_TRUE(file);
  CLSID clsid{};
  EXPECT_EQ(file->GetClassID(&clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_ShellLink));
  EXPECT_EQ(file->IsDirty(), S_FALSE);

  WCHAR buffer[1024];
  buffer[0] = u'x';
  EXPECT_EQ(link->GetPath(buffer, 1024, nullptr, SLGP_UNCPRIORITY), S_FALSE);  // nothing loaded
  EXPECT_EQ(buffer[0], 0);

  const std::u16string target = Path("book \u00e9t\u00e9.pdf");
  for (const char* name : {"sym", "book.desktop"}) {
    ASSERT_EQ(file->Load(Path(name).c_str(), STGM_READ), S_OK) << name;
    ASSERT_EQ(link->GetPath(buffer, 1024, nullptr, SLGP_UNCPRIORITY), S_OK) << name;
    EXPECT_EQ(std::u16string(buffer), target) << name;
    WIN32_FIND_DATAW found{};
    ASSERT_EQ(link->GetPath(buffer, 1024, &found, 0), S_OK) << name;
    EXPECT_EQ(std::u16string(found.cFileName), u"book \u00e9t\u00e9.pdf") << name;
    EXPECT_EQ(found.nFileSizeLow, 9u) << name;
    LPOLESTR current = nullptr;
    ASSERT_EQ(file->GetCurFile(&current), S_OK);
    EXPECT_EQ(std::u16string(current), Path(name));
    CoTaskMemFree(current);
  }
  // A short buffer gets the start of the target and a terminator.
  ASSERT_EQ(link->GetPath(buffer, 3, nullptr, 0), S_OK);
  EXPECT_EQ(std::u16string(buffer), target.substr(0, 2));

  struct Failure {
    const char* name;
    HRESULT expected;
  };
  for (const Failure& f : {Failure{"old.lnk", E_FAIL}, Failure{"app.desktop", E_FAIL},
                           Failure{"missing.lnk", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)}}) {
    EXPECT_EQ(file->Load(Path(f.name).c_str(), STGM_READ), f.expected) << f.name;
    EXPECT_EQ(link->GetPath(buffer, 1024, nullptr, 0), S_FALSE) << f.name;
  }

  // Links are only read.
  EXPECT_EQ(link->SetPath(u"/tmp/x"), E_NOTIMPL);
  EXPECT_EQ(link->SetDescription(u"x"), E_NOTIMPL);
  EXPECT_EQ(link->SetArguments(u"x"), E_NOTIMPL);
  EXPECT_EQ(link->SetWorkingDirectory(u"x"), E_NOTIMPL);
  EXPECT_EQ(link->SetIconLocation(u"x", 0), E_NOTIMPL);
  EXPECT_EQ(link->SetHotkey(0), E_NOTIMPL);
  EXPECT_EQ(link->SetShowCmd(SW_SHOW), E_NOTIMPL);
  EXPECT_EQ(link->SetRelativePath(u"x", 0), E_NOTIMPL);
  EXPECT_EQ(link->SetIDList(nullptr), E_NOTIMPL);
  EXPECT_EQ(link->Resolve(nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(file->Save(Path("sym").c_str(), TRUE), E_NOTIMPL);
  EXPECT_EQ(file->SaveCompleted(Path("sym").c_str()), E_NOTIMPL);
  EXPECT_EQ(link->GetArguments(buffer, 1024), S_OK);
  EXPECT_EQ(buffer[0], 0);
}

// A link and its target named in bytes that are not UTF-8 (Latin-1 "\xe9"):
// the target comes back carrying those bytes, whether a symbolic link or a
// file URL names it, so that it names that file again.
TEST_F(ShellLinkObject, TargetsNamedInBytesThatAreNotUtf8KeepThem) {
  std::ofstream(dir_ + "/caf\xe9.pdf") << "%PDF-1.4\n";
  ASSERT_EQ(symlink((dir_ + "/caf\xe9.pdf").c_str(), (dir_ + "/l\xe9").c_str()), 0);
  ASSERT_EQ(symlink("caf\xe9.pdf", (dir_ + "/relative").c_str()), 0);
  std::ofstream(dir_ + "/caf.desktop")
      << "[Desktop Entry]\nType=Link\nURL=file://" << dir_ << "/caf%E9.pdf\n";
  plat::ComPtr<IShellLinkW> link;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             link.PutVoid()),
            S_OK);
  plat::ComPtr<IPersistFile> file = link.As<IPersistFile>();
  ASSERT_TRUE(file);
  const std::u16string target = plat::FileNameToUtf16(dir_ + "/caf\xe9.pdf");
  for (const char* name : {"l\xe9", "relative", "caf.desktop"}) {
    ASSERT_EQ(file->Load(plat::FileNameToUtf16(dir_ + "/" + name).c_str(), STGM_READ), S_OK)
        << name;
    WCHAR buffer[1024];
    WIN32_FIND_DATAW found{};
    ASSERT_EQ(link->GetPath(buffer, 1024, &found, 0), S_OK) << name;
    EXPECT_EQ(std::u16string(buffer), target) << name;
    EXPECT_EQ(std::u16string(found.cFileName), u"caf\xDCE9.pdf") << name;
    EXPECT_EQ(found.nFileSizeLow, 9u) << name;
  }
}

}  // namespace
