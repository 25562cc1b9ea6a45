// The recent-file list: adding and removing, the settings round trip,
// display names, the default menu update and the application's commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_recent_file_list.h"
#include "platform/framework/tests/fw_doc_test_classes.h"
#include "platform/settings/settings_store.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win_menu.h"

namespace fwmru {
namespace {

std::u16string S(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

std::vector<std::u16string> Entries(const FwRecentFileList& list) {
  std::vector<std::u16string> out;
  for (int i = 0; i < list.GetSize(); ++i) out.push_back(S(list[i]));
  return out;
}

std::u16string Cwd() {
  char buffer[4096] = {};
  EXPECT_NE(getcwd(buffer, sizeof buffer), nullptr);
  return S(CKL_WideString::FromUTF8(buffer));
}

TEST(FwRecentFileList, AddKeepsTheNewestFirstAndDropsTheOldest) {
  const std::u16string cwd = Cwd();
  struct Case {
    std::vector<const char16_t*> adds;
    std::vector<std::u16string> expected;
  } cases[] = {
      {{u"/a.pdf", u"/b.pdf"}, {u"/b.pdf", u"/a.pdf", u"", u""}},
      {{u"/a.pdf", u"/b.pdf", u"/a.pdf"}, {u"/a.pdf", u"/b.pdf", u"", u""}},
      {{u"/a.pdf", u"/A.pdf"}, {u"/A.pdf", u"/a.pdf", u"", u""}},  // case matters
      {{u"/1", u"/2", u"/3", u"/4", u"/5"}, {u"/5", u"/4", u"/3", u"/2"}},
      {{u"/1", u"/2", u"/3", u"/4", u"/2"}, {u"/2", u"/4", u"/3", u"/1"}},
      {{u"/x", u"", nullptr}, {u"/x", u"", u"", u""}},
      {{u"/d/./e/../f.pdf", u"//d//f.pdf"}, {u"/d/f.pdf", u"", u"", u""}},
      {{u"rel/x.pdf"}, {cwd + u"/rel/x.pdf", u"", u"", u""}},
      {{u"C:\\dir\\x.pdf"}, {cwd + u"/C:/dir/x.pdf", u"", u"", u""}},
  };
  for (const auto& c : cases) {
    FwRecentFileList list(ID_FILE_MRU_FILE1, u"S", u"File%d", 4, 30);
    for (const char16_t* path : c.adds) list.Add(path);
    EXPECT_EQ(Entries(list), c.expected) << static_cast<int>(&c - cases);
  }
}

TEST(FwRecentFileList, RemoveAndIndexOutsideTheListAreHarmless) {
  FwRecentFileList list(ID_FILE_MRU_FILE1, u"S", u"File%d", 3, 30);
  for (const char16_t* p : {u"/1", u"/2", u"/3"}) list.Add(p);
  EXPECT_EQ(S(list[-1]), u"");
  EXPECT_EQ(S(list[3]), u"");
  EXPECT_EQ(S(list[15]), u"");
  list.Remove(3);
  list.Remove(-1);
  list.Remove(99);
  EXPECT_EQ(Entries(list), (std::vector<std::u16string>{u"/3", u"/2", u"/1"}));
  list.Remove(1);
  EXPECT_EQ(Entries(list), (std::vector<std::u16string>{u"/3", u"/1", u""}));
  // Sizes are clamped to 1..16.
  EXPECT_EQ(FwRecentFileList(1, u"S", u"F%d", 0, 30).GetSize(), 1);
  EXPECT_EQ(FwRecentFileList(1, u"S", u"F%d", 40, 30).GetSize(), 16);
}

TEST(FwRecentFileList, DisplayNames) {
  struct Case {
    const char16_t* path;
    const char16_t* folder;
    int limit;
    std::u16string expected;
  } cases[] = {
      {u"/home/u/a.pdf", nullptr, 30, u"/home/u/a.pdf"},
      {u"/home/u/docs/a.pdf", u"/home/u", 30, u"docs/a.pdf"},
      {u"/home/u/docs/a.pdf", u"/home/u/", 30, u"docs/a.pdf"},
      {u"/home/user/a.pdf", u"/home/u", 30, u"/home/user/a.pdf"},  // not under it
      {u"/home/user/projects/reports/2026/q4/final.pdf", nullptr, 30,
       u"/home/.../2026/q4/final.pdf"},
      {u"/home/user/projects/reports/2026/q4/final.pdf", nullptr, 22, u"/home/.../q4/final.pdf"},
      {u"/home/user/projects/reports/2026/q4/final.pdf", nullptr, 19, u"/home/.../final.pdf"},
      {u"/home/user/projects/a-very-long-file-name-indeed.pdf", nullptr, 20,
       u"a-very-long-file-name-indeed.pdf"},
      {u"/x/A&B.pdf", nullptr, 30, u"/x/A&B.pdf"},  // ampersands as they are
      // A name's byte that is not UTF-8 shows as U+FFFD, as no font draws it.
      {u"/x/caf\xDCE9.pdf", nullptr, 30, u"/x/caf\uFFFD.pdf"},
  };
  for (const auto& c : cases) {
    FwRecentFileList list(ID_FILE_MRU_FILE1, u"S", u"File%d", 4, c.limit);
    list.Add(c.path);
    CKL_WideString out;
    ASSERT_TRUE(list.GetDisplayName(out, 0, c.folder));
    EXPECT_EQ(S(out), c.expected) << static_cast<int>(&c - cases);
  }
  FwRecentFileList list(ID_FILE_MRU_FILE1, u"S", u"File%d", 4, 30);
  CKL_WideString out;
  EXPECT_FALSE(list.GetDisplayName(out, 0, nullptr));
  EXPECT_FALSE(list.GetDisplayName(out, 7, nullptr));
}

class RecentAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fwdoc::EnsurePack();
    fwdoc::Live::docs = fwdoc::Live::views = fwdoc::Live::frames = 0;
    app.SetRegistryKey(u"Pagory Tests");
  }
  void TearDown() override {
    app.CloseAllDocuments(FALSE);
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    ui.RunUntilIdle();
  }
  plat::test::UiSession ui;
  fwdoc::DocApp app;
};

TEST_F(RecentAppTest, WriteAndReadThroughTheSettings) {
  struct Case {
    const char16_t* section;
    const char16_t* format;
    int size;
    const char* first_value;
    const char* empty_value;
  } cases[] = {
      {u"Recent File List", u"File%d", 4, "\"File1\"=sz:\"/docs/two.pdf\"", "File3"},
      {u"Find", u"File #%d", 6, "\"File #1\"=sz:\"/docs/two.pdf\"", "File #3"},
  };
  for (const auto& c : cases) {
    FwRecentFileList list(ID_FILE_MRU_FILE1, c.section, c.format, c.size, 30);
    list.Add(u"/docs/one.pdf");
    list.Add(u"/docs/two.pdf");
    list.WriteList();
    const std::string dump = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
    const std::string section = plat::Utf16ToUtf8(c.section);
    EXPECT_NE(dump.find(section), std::string::npos) << dump;
    EXPECT_NE(dump.find(c.first_value), std::string::npos) << dump;
    EXPECT_EQ(dump.find(c.empty_value), std::string::npos) << dump;

    FwRecentFileList again(ID_FILE_MRU_FILE1, c.section, c.format, c.size, 30);
    again.ReadList();
    EXPECT_EQ(Entries(again), Entries(list));
    // A removed entry's value goes at the next write.
    again.Remove(0);
    again.WriteList();
    EXPECT_EQ(ui.Settings().Dump(plat::SettingsRoot::kCurrentUser).find(c.first_value),
              std::string::npos);
  }
  // An oversized value is not a path this list wrote.
  app.WriteProfileString(u"Recent File List", u"File2", std::u16string(40000, u'x').c_str());
  FwRecentFileList list(ID_FILE_MRU_FILE1, u"Recent File List", u"File%d", 4, 30);
  list.ReadList();
  EXPECT_EQ(S(list[1]), u"");
}

TEST_F(RecentAppTest, DefaultMenuUpdateNumbersTheEntries) {
  auto* frame = new fwdoc::PlainFrame;
  ASSERT_TRUE(frame->LoadFrame(fwdoc::kMainId, WS_OVERLAPPEDWINDOW));
  app.m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOW);
  app.LoadStdProfileSettings(4);
  ASSERT_NE(app.m_pRecentFileList, nullptr);

  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 57601, u"&Open...");
  AppendMenuW(menu, MF_STRING, ID_FILE_MRU_FILE1, u"Recent File");
  AppendMenuW(menu, MF_STRING, ID_APP_EXIT, u"E&xit");
  auto track = [&] {
    ui.AnswerMenuCancel();
    TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, frame->m_hWnd, nullptr);
    return plat::test::UiSession::MenuText(ui.Menus().back());
  };
  EXPECT_EQ(track(),
            "&Open... [57601] grayed\n"
            "Recent File [57616] grayed\n"
            "E&xit [57665]\n");
  app.m_pRecentFileList->Add(u"/docs/a.pdf");
  app.m_pRecentFileList->Add(u"/docs/b&c.pdf");
  EXPECT_EQ(track(),
            "&Open... [57601] grayed\n"
            "&1 /docs/b&c.pdf [57616]\n"
            "&2 /docs/a.pdf [57617]\n"
            "E&xit [57665]\n");
  // Shrinking the list takes the extra items out again.
  app.m_pRecentFileList->Remove(0);
  EXPECT_EQ(track(),
            "&Open... [57601] grayed\n"
            "&1 /docs/a.pdf [57616]\n"
            "E&xit [57665]\n");
  DestroyMenu(menu);
}

TEST_F(RecentAppTest, OpeningAnEntryThatFailsRemovesItAndIdsPastTheListDoNothing) {
  app.AddDocTemplate(new fwdoc::DocTemplate(fwdoc::kDocId, &fwdoc::TextDoc::kClass,
                                            &fwdoc::ChildFrame::kClass, &fwdoc::TextView::kClass));
  app.LoadStdProfileSettings(4);
  const std::string gone = ui.SessionFolder() + "/gone.txt";
  const std::u16string gone16 = plat::Utf8ToUtf16(gone);
  app.m_pRecentFileList->Add(u"/docs/kept.txt");
  app.m_pRecentFileList->Add(gone16.c_str());
  plat::test::AnswerMessageBox(ui, plat::test::WindowMatch{}, IDOK);
  EXPECT_TRUE(app.OnOpenRecentFile(ID_FILE_MRU_FILE1));
  ui.RunUntilIdle();
  EXPECT_EQ(Entries(*app.m_pRecentFileList),
            (std::vector<std::u16string>{u"/docs/kept.txt", u"", u"", u""}));
  // Beyond the list's four entries, and an empty slot inside it.
  for (UINT id : {ID_FILE_MRU_FILE1 + 2, ID_FILE_MRU_FILE1 + 4, ID_FILE_MRU_FILE16}) {
    EXPECT_TRUE(app.OnOpenRecentFile(id));
    EXPECT_EQ(S((*app.m_pRecentFileList)[0]), u"/docs/kept.txt");
  }
  EXPECT_EQ(fwdoc::Live::docs, 0);
}

}  // namespace
}  // namespace fwmru
