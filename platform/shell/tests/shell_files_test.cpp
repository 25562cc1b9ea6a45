#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_image.h"
#include "platform/settings/reg_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/shell_session.h"
#include "platform/testing/ui_session.h"

namespace {

using plat::Utf16ToUtf8;
using plat::Utf8ToUtf16;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct ProgressLog {
  std::vector<std::string> calls;
  DWORD answer_at_chunk = 0;  // the chunk that answers `answer` (1-based; 0: never)
  DWORD answer = PROGRESS_CONTINUE;
  BOOL* cancel_flag = nullptr;
  int chunks = 0;
};

DWORD CALLBACK_Record(LARGE_INTEGER total, LARGE_INTEGER done, LARGE_INTEGER, LARGE_INTEGER,
                      DWORD stream, DWORD reason, HANDLE, HANDLE, LPVOID data) {
  auto* log = static_cast<ProgressLog*>(data);
  log->calls.push_back((reason == CALLBACK_STREAM_SWITCH ? "switch " : "chunk ") +
                       std::to_string(done.QuadPart) + "/" + std::to_string(total.QuadPart) +
                       " stream " + std::to_string(stream));
  if (reason == CALLBACK_CHUNK_FINISHED &&
      ++log->chunks == static_cast<int>(log->answer_at_chunk)) {
    if (log->cancel_flag) {
      *log->cancel_flag = TRUE;
      return PROGRESS_CONTINUE;
    }
    return log->answer;
  }
  return PROGRESS_CONTINUE;
}

class ShellFilesTest : public ::testing::Test {
 protected:
  plat::test::PrivateHome home_;
  std::string Make(const std::string& relative, size_t bytes) {
    const std::string path = home_.Path(relative);
    std::ofstream out(path, std::ios::binary);
    std::string block(bytes, 'x');
    for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<char>('a' + i % 26);
    out << block;
    return path;
  }
};

TEST_F(ShellFilesTest, CopyReportsProgressInOrderAndKeepsTheWriteTime) {
  const std::string from = Make("big.pdf", 2'500'000);
  struct timespec times[2] = {{0, UTIME_OMIT}, {1'300'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, from.c_str(), times, 0), 0);
  ProgressLog log;
  ASSERT_TRUE(CopyFileExW(Utf8ToUtf16(from).c_str(), Utf8ToUtf16(home_.Path("copy.pdf")).c_str(),
                          CALLBACK_Record, &log, nullptr, 0));
  EXPECT_EQ(log.calls, (std::vector<std::string>{
                           "switch 0/2500000 stream 1", "chunk 1048576/2500000 stream 1",
                           "chunk 2097152/2500000 stream 1", "chunk 2500000/2500000 stream 1"}));
  EXPECT_EQ(ReadAll(home_.Path("copy.pdf")), ReadAll(from));
  struct stat st {};
  ASSERT_EQ(stat(home_.Path("copy.pdf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1'300'000'000);
}

TEST_F(ShellFilesTest, CancelStopAndFailuresLeaveNoTargetAndNoTemporaryFile) {
  const std::string from = Make("big.pdf", 3'000'000);
  const std::u16string source = Utf8ToUtf16(from);
  const std::u16string target = Utf8ToUtf16(home_.Path("out.pdf"));
  for (DWORD answer : {PROGRESS_CANCEL, PROGRESS_STOP}) {
    ProgressLog log;
    log.answer_at_chunk = 1;
    log.answer = answer;
    EXPECT_FALSE(CopyFileExW(source.c_str(), target.c_str(), CALLBACK_Record, &log, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
  }
  BOOL cancel = FALSE;
  ProgressLog log;
  log.answer_at_chunk = 2;
  log.cancel_flag = &cancel;
  EXPECT_FALSE(CopyFileExW(source.c_str(), target.c_str(), CALLBACK_Record, &log, &cancel, 0));
  EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
  // PROGRESS_QUIET stops the calls and the copy goes on.
  ProgressLog quiet;
  quiet.answer_at_chunk = 1;
  quiet.answer = PROGRESS_QUIET;
  ASSERT_TRUE(CopyFileExW(source.c_str(), Utf8ToUtf16(home_.Path("quiet.pdf")).c_str(),
                          CALLBACK_Record, &quiet, nullptr, 0));
  EXPECT_EQ(quiet.calls.size(), 2u);

  EXPECT_FALSE(CopyFileExW(source.c_str(), Utf8ToUtf16(home_.Path("quiet.pdf")).c_str(), nullptr,
                           nullptr, nullptr, COPY_FILE_FAIL_IF_EXISTS));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_FALSE(CopyFileW(Utf8ToUtf16(home_.Path("missing")).c_str(), target.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  if (geteuid() != 0) {
    chmod(from.c_str(), 0);
    EXPECT_FALSE(CopyFileW(source.c_str(), target.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    chmod(from.c_str(), 0644);
  }
  EXPECT_EQ(FolderNames(home_.Home()),
            (std::vector<std::string>{".config", "big.pdf", "quiet.pdf", "tmp"}));
  // A plain copy replaces an existing target.
  ASSERT_TRUE(CopyFileW(source.c_str(), Utf8ToUtf16(home_.Path("quiet.pdf")).c_str(), FALSE));
}

TEST_F(ShellFilesTest, TempPathIsPrivateAndTempNamesAreClaimedExclusively) {
  char16_t folder[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, folder);
  ASSERT_GT(n, 0u);
  const std::string path = Utf16ToUtf8(folder);
  EXPECT_EQ(path, home_.Path("tmp/kelstreader-tmp-" + std::to_string(getuid()) + "/"));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  char16_t small[4];
  EXPECT_EQ(GetTempPathW(4, small), n + 1);

  // A folder of that name open to others is never used.
  const std::string open_name = home_.Path("tmp/kelstreader-tmp-" + std::to_string(getuid()));
  chmod(open_name.c_str(), 0777);
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  EXPECT_NE(Utf16ToUtf8(folder), path);
  chmod(open_name.c_str(), 0700);

  // Eight threads racing for one prefix never share a name.
  std::mutex mutex;
  std::set<std::string> names;
  std::vector<std::thread> threads;
  const std::u16string where = Utf8ToUtf16(path);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        char16_t name[MAX_PATH];
        const UINT unique = GetTempFileNameW(where.c_str(), u"KLRxyz", 0, name);
        ASSERT_NE(unique, 0u);
        std::lock_guard<std::mutex> lock(mutex);
        names.insert(Utf16ToUtf8(name));
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(names.size(), 400u);
  const std::string one = *names.begin();
  EXPECT_EQ(one.rfind(path + "KLR", 0), 0u);
  EXPECT_EQ(one.substr(one.size() - 4), ".tmp");
  ASSERT_EQ(stat(one.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A given number creates nothing.
  char16_t given[MAX_PATH];
  EXPECT_EQ(GetTempFileNameW(u"/nonexistent/", u"$yrd_", 0x1A2, given), 0x1A2u);
  EXPECT_EQ(Utf16ToUtf8(given), "/nonexistent/$yr1A2.tmp");
}

TEST_F(ShellFilesTest, SpecialFoldersFromUserDirsWithHostileLinesIgnored) {
  struct Case {
    int csidl;
    std::string expected;
  };
  auto check = [](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      char16_t path[MAX_PATH];
      ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, c.csidl, FALSE)) << c.csidl;
      EXPECT_EQ(Utf16ToUtf8(path), c.expected) << c.csidl;
    }
  };
  // Without user-dirs.dirs: the conventional folders when they exist,
  // else home.
  home_.MakeFolder("Documents");
  check({{CSIDL_PERSONAL, home_.Path("Documents")},
         {CSIDL_DESKTOPDIRECTORY, home_.Home()},
         {CSIDL_PROFILE, home_.Home()},
         {CSIDL_APPDATA, home_.Path(".local/share")},
         {CSIDL_LOCAL_APPDATA, home_.Path(".local/share")},
         {CSIDL_INTERNET_CACHE, home_.Path(".cache")}});
  home_.WriteUserDirs(
      "# written by the desktop\n"
      "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
      "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n"
      "XDG_PICTURES_DIR=\"$(touch /tmp/pwned)\"\n"
      "XDG_MUSIC_DIR=relative/music\n"
      "XDG_VIDEOS_DIR=\"$HOME/../../etc\"\n"
      "XDG_TEMPLATES_DIR=\"$HOMEX/t\"\n");
  check({{CSIDL_DESKTOPDIRECTORY, home_.Path("Schreibtisch")},
         {CSIDL_DESKTOP, home_.Path("Schreibtisch")},
         {CSIDL_PERSONAL, "/srv/docs"},
         {CSIDL_MYPICTURES, home_.Home()},
         {CSIDL_MYMUSIC, home_.Home()},
         {CSIDL_MYVIDEO, home_.Home()},
         {CSIDL_TEMPLATES, home_.Home()}});

  // CSIDL_FLAG_CREATE makes a missing folder, private under the data home.
  char16_t path[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  struct stat st {};
  ASSERT_EQ(stat(home_.Path(".local/share").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7F, nullptr, 0, path), E_FAIL);
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, 0x7F, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_FONTS, FALSE));
  EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_WINDOWS, FALSE));
}

TEST_F(ShellFilesTest, IdListsRoundTripAndTheComputerHasNoPath) {
  PIDLIST_ABSOLUTE pidl = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, &pidl), S_OK);
  char16_t path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListW(pidl, path));
  EXPECT_EQ(Utf16ToUtf8(path), home_.Path(".local/share"));
  PIDLIST_ABSOLUTE clone = ILClone(pidl);
  EXPECT_TRUE(ILIsEqual(pidl, clone));
  EXPECT_EQ(ILGetSize(pidl), 2 + 1 + 2 * (home_.Path(".local/share").size()) + 2);
  ILFree(clone);
  PIDLIST_ABSOLUTE parsed = nullptr;
  ASSERT_EQ(SHParseDisplayName(Utf8ToUtf16(home_.Path(".local\\share\\")).c_str(), nullptr, &parsed,
                               0, nullptr),
            S_OK);
  EXPECT_TRUE(ILIsEqual(pidl, parsed));
  ILFree(parsed);
  ILFree(pidl);
  EXPECT_NE(SHParseDisplayName(u"/no/such/thing", nullptr, &parsed, 0, nullptr), S_OK);

  ASSERT_EQ(SHGetFolderLocation(nullptr, CSIDL_DRIVES, nullptr, 0, &pidl), S_OK);
  EXPECT_FALSE(SHGetPathFromIDListW(pidl, path));
  EXPECT_EQ(path[0], 0);
  CoTaskMemFree(pidl);

  // Hostile lists: wrong kinds, items shorter than their header, odd path
  // lengths, two items.
  const std::vector<std::vector<BYTE>> hostile = {
      {0x02, 0x00},                                        // cb 2: shorter than an item
      {0x05, 0x00, 0x07, 'a', 0, 0x00, 0x00},              // unknown kind
      {0x04, 0x00, 0x01, '/', 0x00, 0x00},                 // odd path length
      {0x05, 0x00, 0x01, '/', 0, 0x03, 0x00, 0x02, 0, 0},  // two items
  };
  for (const std::vector<BYTE>& bytes : hostile) {
    const auto* list = reinterpret_cast<PCIDLIST_ABSOLUTE>(bytes.data());
    EXPECT_EQ(ILGetSize(list), 0u);
    EXPECT_EQ(ILClone(list), nullptr);
    EXPECT_FALSE(SHGetPathFromIDListW(list, path));
  }
}

// A home folder and names in bytes that are not UTF-8 (Latin-1 "\xe9"):
// the special folder, its id list, a file's id list and the shell's look at
// them name those bytes, not the replacement character's; display names
// show U+FFFD.
TEST_F(ShellFilesTest, AHomeAndNamesThatAreNotUtf8AreFoundByTheirBytes) {
  home_.MakeFolder("h\xe9");
  const std::string folder = home_.Path("h\xe9");
  const std::string file = Make("h\xe9/d\xe9.pdf", 3);
  setenv("HOME", folder.c_str(), 1);  // the private home restores it
  char16_t path[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, 0, path), S_OK);
  EXPECT_EQ(plat::PosixPath(path), folder);
  PIDLIST_ABSOLUTE pidl = nullptr;
  ASSERT_EQ(SHGetFolderLocation(nullptr, CSIDL_PROFILE, nullptr, 0, &pidl), S_OK);
  ASSERT_TRUE(SHGetPathFromIDListW(pidl, path));
  EXPECT_EQ(plat::PosixPath(path), folder);
  SHFILEINFOW info{};
  ASSERT_NE(SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_DISPLAYNAME),
            0u);
  EXPECT_EQ(std::u16string(info.szDisplayName), u"Home");
  ILFree(pidl);

  ASSERT_EQ(SHParseDisplayName(plat::FileNameToUtf16(file).c_str(), nullptr, &pidl, 0, nullptr),
            S_OK);
  ASSERT_TRUE(SHGetPathFromIDListW(pidl, path));
  EXPECT_EQ(plat::PosixPath(path), file);
  ASSERT_NE(SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_TYPENAME),
            0u);
  EXPECT_EQ(std::u16string(info.szDisplayName), u"d\uFFFD.pdf");
  EXPECT_EQ(std::u16string(info.szTypeName), u"PDF File");
  ILFree(pidl);

  // Temporary files are made in the folder TMPDIR names.
  setenv("TMPDIR", folder.c_str(), 1);
  const std::string temp = folder + "/kelstreader-tmp-" + std::to_string(getuid()) + "/";
  ASSERT_GT(GetTempPathW(MAX_PATH, path), 0u);
  EXPECT_EQ(plat::PosixPath(path), temp);
  char16_t name[MAX_PATH];
  ASSERT_NE(GetTempFileNameW(path, u"KLR", 0, name), 0u);
  const std::string made = plat::PosixPath(name);
  EXPECT_EQ(made.rfind(temp + "KLR", 0), 0u) << made;
  struct stat st {};
  EXPECT_EQ(stat(made.c_str(), &st), 0) << made;
}

TEST(ShellVolumes, DriveTypesFollowTheMountThatHoldsThePath) {
  plat::test::PrivateHome home;
  for (const char* d : {"vol/nfs", "vol/ram", "vol/cd", "vol/usb", "vol/disk", "vol/disk/inner",
                        "sys/dev/block/8:17", "sys/dev/block/8:1"}) {
    home.MakeFolder(d);
  }
  std::ofstream(home.Path("sys/dev/block/8:17/removable")) << "1\n";
  std::ofstream(home.Path("sys/dev/block/8:1/removable")) << "0\n";
  const std::string v = home.Path("vol");
  // The mountinfo format, with the octal escape of a space in one point.
  std::string text =
      "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "30 21 0:50 / " +
      v +
      "/nfs rw - nfs4 server:/export rw\n"
      "31 21 0:51 / " +
      v +
      "/ram rw shared:5 - tmpfs tmpfs rw\n"
      "32 21 11:0 / " +
      v +
      "/cd ro - iso9660 /dev/sr0 ro\n"
      "33 21 8:17 / " +
      v +
      "/usb rw - vfat /dev/sdb1 rw\n"
      "34 21 8:1 / " +
      v +
      "/disk rw - ext4 /dev/sda1 rw\n"
      "garbage line\n"
      "35 21 0:52 / /with\\040space rw - ext4 /dev/sdc1 rw\n";
  const std::vector<plat::MountEntry> mounts = plat::ParseMountInfo(text);
  ASSERT_EQ(mounts.size(), 7u);
  EXPECT_EQ(mounts[6].mount_point, "/with space");
  struct Case {
    std::string path;
    UINT type;
  };
  const Case cases[] = {
      {v + "/nfs", DRIVE_REMOTE},
      {v + "/ram", DRIVE_RAMDISK},
      {v + "/cd", DRIVE_CDROM},
      {v + "/usb", DRIVE_REMOVABLE},
      {v + "/disk/inner", DRIVE_FIXED},
      {"/", DRIVE_FIXED},
      {v + "/missing", DRIVE_NO_ROOT_DIR},
      {"C:\\", DRIVE_NO_ROOT_DIR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::DriveTypeOf(c.path, mounts, home.Path("sys")), c.type) << c.path;
  }
  // The real system.
  EXPECT_NE(GetDriveTypeW(u"/"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  EXPECT_EQ(GetDriveTypeW(u"D:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  EXPECT_EQ(GetDriveTypeW(u"/no/such/folder"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  char16_t drives[4096];
  const DWORD n = GetLogicalDriveStringsW(4096, drives);
  ASSERT_GE(n, 2u);
  EXPECT_EQ(std::u16string(drives, 2), std::u16string(u"/\0", 2));
  EXPECT_EQ(drives[n], 0);
  EXPECT_EQ(GetLogicalDriveStringsW(1, drives), n + 1);
}

TEST(ShellFileInfo, NamesTypesAttributesAndSystemIndexes) {
  // The system image lists live as long as the process: made before the
  // session counts image lists.
  SHFILEINFOW first{};
  SHGetFileInfoW(u"a", FILE_ATTRIBUTE_NORMAL, &first, sizeof first,
                 SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
  plat::test::UiSession ui;
  plat::test::PrivateHome home;
  home.MakeFolder("Documents");
  home.MakeFolder("Desktop");
  std::ofstream(home.Path("Documents/a.pdf")) << "x";
  std::ofstream(home.Path("Documents/.hidden.txt")) << "x";
  std::ofstream(home.Path("Documents/notes.xyz")) << "x";
  symlink("a.pdf", home.Path("Documents/link.pdf").c_str());
  struct Case {
    std::string path;
    const char* display;
    const char* type;
    DWORD attributes;
  };
  const DWORD fs = SFGAO_FILESYSTEM;
  const Case cases[] = {
      {home.Home(), "Home", "File folder", fs | SFGAO_FOLDER},
      {home.Path("Desktop"), "Desktop", "File folder", fs | SFGAO_FOLDER},
      {home.Path("Documents"), "Documents", "File folder", fs | SFGAO_FOLDER},
      {"/", "File System", "File folder", fs | SFGAO_FOLDER},
      {home.Path("Documents/a.pdf"), "a.pdf", "PDF File", fs},
      {home.Path("Documents/.hidden.txt"), ".hidden.txt", "TXT File", fs | SFGAO_HIDDEN},
      {home.Path("Documents/notes.xyz"), "notes.xyz", "XYZ File", fs},
      {home.Path("Documents/link.pdf"), "link.pdf", "PDF File", fs | SFGAO_LINK},
  };
  for (const Case& c : cases) {
    SHFILEINFOW info{};
    ASSERT_NE(SHGetFileInfoW(Utf8ToUtf16(c.path).c_str(), 0, &info, sizeof info,
                             SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES),
              0u)
        << c.path;
    EXPECT_EQ(Utf16ToUtf8(info.szDisplayName), c.display) << c.path;
    EXPECT_EQ(Utf16ToUtf8(info.szTypeName), c.type) << c.path;
    EXPECT_EQ(info.dwAttributes, c.attributes) << c.path;
  }
  // A type registered in the settings store gives its title.
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Classes\\.pdf", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char16_t prog[] = u"KelstReader.Document";
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(prog), sizeof prog);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Classes\\KelstReader.Document", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char16_t title[] = u"PDF Document";
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(title), sizeof title);
  RegCloseKey(key);
  SHFILEINFOW info{};
  ASSERT_NE(SHGetFileInfoW(u"x.PDF", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                           SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES),
            0u);
  EXPECT_EQ(Utf16ToUtf8(info.szTypeName), "PDF Document");

  // The computer and the system image list's fixed indexes.
  PIDLIST_ABSOLUTE computer = nullptr;
  ASSERT_EQ(SHGetFolderLocation(nullptr, CSIDL_DRIVES, nullptr, 0, &computer), S_OK);
  ASSERT_NE(SHGetFileInfoW(reinterpret_cast<LPCWSTR>(computer), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
            0u);
  EXPECT_EQ(Utf16ToUtf8(info.szDisplayName), "Computer");
  const int computer_icon = info.iIcon;
  ILFree(computer);
  const DWORD_PTR small_list =
      SHGetFileInfoW(u"a.pdf", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  const int pdf_icon = info.iIcon;
  SHGetFileInfoW(u"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                 SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);
  const int open_folder = info.iIcon;
  const DWORD_PTR large_list =
      SHGetFileInfoW(u"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
  EXPECT_NE(small_list, 0u);
  EXPECT_NE(large_list, small_list);
  EXPECT_EQ(std::set<int>({computer_icon, pdf_icon, open_folder, info.iIcon}).size(), 4u);
  EXPECT_EQ(SHGetFileInfoW(u"/no/such/file", 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u);
  // Both lists hold every picture; an icon of one comes back owned.
  const auto small = reinterpret_cast<HIMAGELIST>(small_list);
  EXPECT_EQ(ImageList_GetImageCount(small), 15);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(large_list), &cx, &cy);
  EXPECT_EQ(cx, 32);
  // Nobody owns the system lists: destroying one fails and leaves it whole.
  EXPECT_FALSE(ImageList_Destroy(small));
  EXPECT_FALSE(ImageList_Destroy(reinterpret_cast<HIMAGELIST>(large_list)));
  EXPECT_EQ(ImageList_GetImageCount(small), 15);
  ASSERT_NE(SHGetFileInfoW(u"a.pdf", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                           SHGFI_USEFILEATTRIBUTES | SHGFI_ICON | SHGFI_SMALLICON),
            0u);
  ASSERT_NE(info.hIcon, nullptr);
  EXPECT_TRUE(DestroyIcon(info.hIcon));
}

}  // namespace
