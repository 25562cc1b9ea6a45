// The application category's entries over an application object with fake
// hosts: every entry without an application, the tool name table, tools
// that are not available, file type specs, the command line's switches,
// the account, covers and open books by extension, the log taken
// literally; the extended handler and listener adapters by field position;
// and the application's copies of short plug-in records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/hft/hft_counts.h"
#include "app/hft/hft_table_app.h"
#include "app/hft/hft_table_bytestring.h"
#include "app/hft/hft_table_widestring.h"
#include "app/hft/hft_tables.h"
#include "app/hft/tests/hft_guardpage.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_epubmodule.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/application/reader_pluginrecord.h"
#include "app/objects/tools/creader_tool.h"
#include "platform/system/win_types.h"
#include "shell/hft/creader_pluginappadapters.h"
#include "shell/hft/hft_app_tables.h"

namespace hft_app_test {

class FakeAppHost : public IReader_AppHost {
 public:
  CKL_WideString GetAppDataFolder() override { return u"/data/TVreader/client/"; }
  int32_t GetSwitchValueCount(const CKL_WideString& name) override {
    const auto found = switches.find(std::u16string(static_cast<const char16_t*>(name)));
    return found == switches.end() ? -1 : static_cast<int32_t>(found->second.size());
  }
  bool GetSwitchValue(const CKL_WideString& name, int32_t index, CKL_WideString& value) override {
    const auto found = switches.find(std::u16string(static_cast<const char16_t*>(name)));
    if (found == switches.end() || index < 0 || index >= static_cast<int32_t>(found->second.size()))
      return false;
    value = CKL_WideString(found->second[static_cast<size_t>(index)].c_str());
    return true;
  }
  std::map<std::u16string, std::vector<std::u16string>> switches;
};

class FakeFrameHost : public IReader_FrameHost {
 public:
  void SwitchTool(CReader_Tool* tool, intptr_t) override { switched.push_back(tool); }
  void PostToolSwitch(CReader_Tool* tool, intptr_t) override { posted.push_back(tool); }
  int32_t IsSignedIn() override { return signed_in; }
  void GetAccountNames(CKL_WideString& first, CKL_WideString& second) override {
    first = u"reader";
    second = u"token-1";
  }
  int32_t LogIn(int32_t flag) override {
    logins.push_back(flag);
    return 1;
  }
  std::vector<CReader_Tool*> switched, posted;
  std::vector<int32_t> logins;
  int32_t signed_in = 0;
};

class NamedTool : public CReader_Tool {
 public:
  NamedTool(const char* name, int32_t available) : name_(name), available_(available) {}
  CKL_ByteString GetName() override { return name_; }
  void Activate(intptr_t) override {}
  int32_t IsAvailable() override { return available_; }
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }

 private:
  CKL_ByteString name_;
  int32_t available_;
};

class FakeEPUBModule : public CReader_EPUBModule {
 public:
  bool RenderCover(const CKL_WideString& book, const CKL_WideString& cover) override {
    covers.push_back(std::u16string(static_cast<const char16_t*>(book)) + u">" +
                     static_cast<const char16_t*>(cover));
    return true;
  }
  bool IsBookOpen(const CKL_WideString& path) override {
    return path.CompareNoCase(u"/books/Open.EPUB") == 0;
  }
  std::vector<std::u16string> covers;
};

// An application object with the fake hosts, published for the entries.
class HFTAppEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.SetAppHost(&app_host_);
    app_.SetFrameHost(&frame_);
    Reader_SetApp(&app_);
  }
  void TearDown() override {
    Reader_SetApp(nullptr);
    app_.SetFrameHost(nullptr);
    app_.SetAppHost(nullptr);
  }
  CReader_App app_;
  FakeAppHost app_host_;
  FakeFrameHost frame_;
};

TEST(HFTAppWithoutApplication, EveryEntryAnswersNothing) {
  Reader_SetApp(nullptr);
  EXPECT_EQ(HFT_App_GetUserDataFolder(nullptr), 0);
  EXPECT_EQ(HFT_App_GetToolbarCount(), 0);
  EXPECT_EQ(HFT_App_GetToolbar(0), nullptr);
  EXPECT_EQ(HFT_App_FindToolbar("File"), nullptr);
  EXPECT_EQ(HFT_App_GetMenuBar(), nullptr);
  EXPECT_EQ(HFT_App_ShowMenuBar(1), 0);
  EXPECT_EQ(HFT_App_FindTool("Hand"), nullptr);
  EXPECT_EQ(HFT_App_GetToolCount(), 0);
  EXPECT_EQ(HFT_App_GetDocumentCount(), 0);
  EXPECT_EQ(HFT_App_GetDocument(0), nullptr);
  EXPECT_EQ(HFT_App_IsFullScreen(), 0);
  EXPECT_EQ(HFT_App_EnterFullScreen(), 0);
  EXPECT_EQ(HFT_App_LeaveFullScreen(), 0);
  EXPECT_EQ(HFT_App_IsMainFrameEnabled(), 0);
  EXPECT_EQ(HFT_App_GetMainFrameWnd(), nullptr);
  EXPECT_EQ(HFT_App_WriteSettingInt(u"S", u"k", 1), 0);
  EXPECT_EQ(HFT_App_GetSettingInt(u"S", u"k"), 0);
  EXPECT_EQ(HFT_App_GetSwitchValueCount(u"file"), -1);
  EXPECT_EQ(HFT_App_AddTaskPanePage(nullptr), 0);
  EXPECT_EQ(HFT_App_RegisterExtendedCallbacks(nullptr), 0);
  EXPECT_EQ(HFT_App_RegisterListenerCallbacks(nullptr), 0);
  EXPECT_EQ(HFT_App_GetAccount(nullptr, nullptr), 0);
  EXPECT_EQ(HFT_App_LogIn(0), 0);
  EXPECT_EQ(HFT_App_SetPluginMainWnd(nullptr), 0);
  EXPECT_EQ(HFT_App_SetTitleLookup(nullptr), 0);
  EXPECT_EQ(HFT_App_RenderBookCover(u"a.pdf", u"c.png"), 0);
  EXPECT_EQ(HFT_App_IsEbookOpen(u"a.epub"), 0);
  HFT_App_Log(nullptr);
  HFT_App_AddUndoStep(u"x", nullptr, 0, nullptr);
  HFT_App_ClearRecentFiles();
  EXPECT_EQ(HFT_App_CanClose(), 1);
}

TEST_F(HFTAppEntries, ToolNamesLongAndShortInAnyCase) {
  NamedTool hand("Hand", 1), attach("AddFileAttachment", 1), file_attachment("File Attachment", 1),
      magnifier("Magnifier", 1);
  for (CReader_Tool* tool :
       {static_cast<CReader_Tool*>(&hand), static_cast<CReader_Tool*>(&attach),
        static_cast<CReader_Tool*>(&file_attachment), static_cast<CReader_Tool*>(&magnifier)})
    ASSERT_EQ(HFT_App_RegisterTool(reinterpret_cast<HFT_Tool>(tool)), 1);
  const struct {
    const char* given;
    CReader_Tool* found;
  } cases[] = {
      {"Hand Tool", &hand},
      {"hand tool", &hand},
      {"HAND", &hand},
      {"Attach a file", &attach},
      {"attach A FILE", &attach},
      {"FileAttachment Tool", &file_attachment},
      {"File Attachment", &file_attachment},
      {"magnifier", &magnifier},
      {"Hand Tool ", nullptr},
      {"Loupe Tool", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reinterpret_cast<CReader_Tool*>(HFT_App_FindTool(c.given)), c.found) << c.given;
  EXPECT_EQ(HFT_App_FindTool(nullptr), nullptr);
  const int32_t count = HFT_App_GetToolCount();
  EXPECT_EQ(count, 4);
  EXPECT_EQ(HFT_App_GetTool(-1), nullptr);
  EXPECT_EQ(HFT_App_GetTool(count), nullptr);
  EXPECT_EQ(reinterpret_cast<CReader_Tool*>(HFT_App_GetTool(count - 1)), &magnifier);
}

TEST_F(HFTAppEntries, AnUnavailableToolIsRefusedAndAnAvailableOneSwitchesAtOnce) {
  NamedTool ready("Ready", 1), busy("Busy", 0);
  EXPECT_EQ(HFT_App_SetCurrentTool(reinterpret_cast<HFT_Tool>(&busy), nullptr), 0);
  EXPECT_TRUE(frame_.switched.empty());
  EXPECT_EQ(HFT_App_SetCurrentTool(reinterpret_cast<HFT_Tool>(&ready), nullptr), 1);
  EXPECT_EQ(frame_.switched, std::vector<CReader_Tool*>{&ready});
  EXPECT_TRUE(frame_.posted.empty());
  EXPECT_EQ(HFT_App_SetCurrentTool(nullptr, nullptr), 0);
}

TEST_F(HFTAppEntries, FileTypeSpecsSplitAtTheFirstTwoBars) {
  const struct {
    const char16_t* spec;
    bool added;
    const char16_t* extension;
  } cases[] = {
      {u"epub", false, nullptr},
      {u"epub|Book", false, nullptr},
      {u"epub|EPUB books|icon|more", true, u"epub"},
      {u"txt||", true, u"txt"},
  };
  for (const auto& c : cases) {
    const size_t before = app_.GetFileTypeFilters().size();
    HFT_WideString spec = HFT_WideString_NewFromText(c.spec, -1);
    EXPECT_EQ(HFT_App_AddFileTypeEx(spec, u"", 1, 0), c.added ? 1 : 0);
    HFT_WideString_Release(spec);
    ASSERT_EQ(app_.GetFileTypeFilters().size(), before + (c.added ? 1 : 0));
    if (c.added) {
      EXPECT_TRUE(app_.GetFileTypeFilters().back().extension == c.extension);
    }
  }
}

TEST_F(HFTAppEntries, SwitchesCountValuesAndFallBack) {
  app_host_.switches[u"file"] = {u"a.pdf", u"b.pdf"};
  app_host_.switches[u"Embedding"] = {};
  HFT_WideString out = HFT_WideString_New();
  EXPECT_EQ(HFT_App_GetSwitchValueCount(u"file"), 2);
  EXPECT_EQ(HFT_App_GetSwitchValueCount(u"missing"), -1);
  EXPECT_EQ(HFT_App_HasSwitch(u"file"), 1);
  EXPECT_EQ(HFT_App_HasSwitch(u"missing"), 0);
  EXPECT_EQ(HFT_App_IsEmbedded(), 1);
  HFT_App_GetSwitchValue(u"file", 1, &out);
  EXPECT_EQ(std::u16string(HFT_WideString_GetBuffer(out)), u"b.pdf");
  HFT_App_GetSwitchValueOr(u"file", 2, u"none", &out);
  EXPECT_EQ(std::u16string(HFT_WideString_GetBuffer(out)), u"none");
  HFT_App_GetSwitchValueOr(u"missing", 0, u"fallback", &out);
  EXPECT_EQ(std::u16string(HFT_WideString_GetBuffer(out)), u"fallback");
  HFT_App_GetSwitchValue(u"missing", 0, &out);
  EXPECT_EQ(HFT_WideString_GetLength(out), 0);
  HFT_WideString_Release(out);
}

TEST_F(HFTAppEntries, TheAccountAndSignIn) {
  HFT_WideString user = HFT_WideString_NewFromText(u"old", -1);
  HFT_WideString token = HFT_WideString_NewFromText(u"old", -1);
  EXPECT_EQ(HFT_App_GetAccount(&user, &token), 0);
  EXPECT_EQ(HFT_WideString_GetLength(user), 0);
  EXPECT_EQ(HFT_WideString_GetLength(token), 0);
  EXPECT_EQ(HFT_App_LogIn(0), 1);
  EXPECT_EQ(frame_.logins, std::vector<int32_t>{0});
  frame_.signed_in = 1;
  EXPECT_EQ(HFT_App_GetAccount(&user, &token), 1);
  EXPECT_EQ(std::u16string(HFT_WideString_GetBuffer(user)), u"reader");
  EXPECT_EQ(std::u16string(HFT_WideString_GetBuffer(token)), u"token-1");
  // Signed in: no sign-in for 0, a new one for 1.
  EXPECT_EQ(HFT_App_LogIn(0), 1);
  EXPECT_EQ(HFT_App_LogIn(1), 1);
  EXPECT_EQ(frame_.logins, (std::vector<int32_t>{0, 1}));
  HFT_WideString_Release(user);
  HFT_WideString_Release(token);
}

TEST_F(HFTAppEntries, CoversAndOpenBooksByExtension) {
  EXPECT_EQ(HFT_App_RenderBookCover(u"/books/a.epub", u"/c.png"), 0);  // no module yet
  FakeEPUBModule module;
  app_.SetEPUBModule(&module);
  const struct {
    const char16_t* book;
    const char16_t* cover;
    KL_BOOL result;
  } cases[] = {
      {u"/books/a.EPUB", u"/c.png", 1},
      {u"/books/b.txt", u"/d.png", 1},
      {u"/books/c.doc", u"/e.png", 0},
      {u"/books/d.epub", u"", 0},
      {u"", u"/f.png", 0},
      {u"/books/e.pdf", u"/g.png", 0},  // no main frame
  };
  for (const auto& c : cases)
    EXPECT_EQ(HFT_App_RenderBookCover(c.book, c.cover), c.result)
        << std::string(c.book, c.book + std::char_traits<char16_t>::length(c.book));
  EXPECT_EQ(module.covers,
            (std::vector<std::u16string>{u"/books/a.EPUB>/c.png", u"/books/b.txt>/d.png"}));
  EXPECT_EQ(HFT_App_IsEbookOpen(u"/BOOKS/open.epub"), 1);
  EXPECT_EQ(HFT_App_IsEbookOpen(u"/books/other.epub"), 0);
  EXPECT_EQ(HFT_App_IsEbookOpen(u"/books/Open.pdf"), 0);
  app_.SetEPUBModule(nullptr);
  EXPECT_EQ(HFT_App_IsEbookOpen(u"/BOOKS/open.epub"), 0);
}

TEST_F(HFTAppEntries, ServiceQueryProxyAndFolder) {
  HFT_WideString out = HFT_WideString_New();
  HFT_App_BuildServiceQuery(&out, u"getBuyBookList", u"json");
  EXPECT_EQ(std::u16string(HFT_WideString_GetBuffer(out)),
            u"action=getBuyBookList&returnType=json");
  EXPECT_EQ(HFT_App_GetUserDataFolder(&out), 1);
  EXPECT_EQ(std::u16string(HFT_WideString_GetBuffer(out)), u"/data/TVreader/client/");
  HFT_WideString_Release(out);
  HFT_ByteString server = HFT_ByteString_New();
  HFT_ByteString_SetText(server, "stale");
  EXPECT_EQ(HFT_App_GetProxySettings(&server, nullptr, nullptr), 0);
  EXPECT_EQ(HFT_ByteString_GetLength(server), 0);
  HFT_ByteString_Release(server);
}

// The extended handler: a record cut before each callback, or inside it,
// leaves that callback and the later ones out, with the defaults (1 for
// the second operation, an empty text and untouched values for the fifth).
std::vector<std::string>* g_calls = nullptr;
intptr_t X1(void*, intptr_t v) { return g_calls->push_back("x1"), v + 1; }
intptr_t X2(void*, intptr_t a, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
            intptr_t, intptr_t, intptr_t, intptr_t, intptr_t m) {
  return g_calls->push_back("x2"), a + m;
}
intptr_t X3(void*, intptr_t a, intptr_t b) { return g_calls->push_back("x3"), a - b; }
intptr_t X4(void*, intptr_t a, intptr_t b) { return g_calls->push_back("x4"), a * b; }
const char* X5(void*, intptr_t a, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
               intptr_t, intptr_t, intptr_t, intptr_t, intptr_t l, int32_t* out) {
  g_calls->push_back("x5");
  for (int i = 0; i < 6; ++i) out[i] = static_cast<int32_t>(a + l + i);
  return "five";
}
intptr_t X6(void*, intptr_t a, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
            intptr_t, intptr_t j, int32_t* out) {
  g_calls->push_back("x6");
  out[5] = 66;
  return a + j;
}

TEST(PluginExtendedHandler, EachCutOfTheRecordAndTheDefaults) {
  const Reader_PluginExtendedRecord full = {
      sizeof(Reader_PluginExtendedRecord), nullptr, X1, X2, X3, X4, X5, X6};
  const size_t first = offsetof(Reader_PluginExtendedRecord, x1);
  for (size_t kept = 0; kept <= 6; ++kept) {
    for (const size_t extra : {size_t{0}, size_t{4}}) {
      Reader_PluginExtendedRecord record = full;
      record.size = static_cast<uint32_t>(first + kept * sizeof(void*) + extra);
      SCOPED_TRACE(record.size);
      std::vector<std::string> calls;
      g_calls = &calls;
      CReader_PluginExtendedHandler handler(&record);
      const intptr_t thirteen[13] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12};
      const intptr_t twelve[12] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
      const intptr_t ten[10] = {4, 0, 0, 0, 0, 0, 0, 0, 0, 5};
      int32_t out5[6] = {-1, -1, -1, -1, -1, -1}, out6[6] = {-1, -1, -1, -1, -1, -1};
      EXPECT_EQ(handler.Op1(9), kept >= 1 ? 10 : 0);
      EXPECT_EQ(handler.Op2(thirteen), kept >= 2 ? 13 : 1);
      EXPECT_EQ(handler.Op3(7, 2), kept >= 3 ? 5 : 0);
      EXPECT_EQ(handler.Op4(7, 2), kept >= 4 ? 14 : 0);
      const CKL_ByteString text = handler.Op5(twelve, out5);
      EXPECT_EQ(text == "five", kept >= 5);
      EXPECT_EQ(out5[5], kept >= 5 ? 10 : -1);
      EXPECT_EQ(handler.Op6(ten, out6), kept >= 6 ? 9 : 0);
      EXPECT_EQ(out6[5], kept >= 6 ? 66 : -1);
      EXPECT_EQ(calls.size(), kept);
      g_calls = nullptr;
    }
  }
}

// The listener: operation n calls the callback the adapter maps it to,
// with the user data first; operation 8 drops its first value.
std::vector<std::string>* g_heard = nullptr;
int g_listener_user;
void Heard(void* user, const std::string& what) {
  g_heard->push_back(user == &g_listener_user ? what : what + " (wrong user)");
}
void Y1(void* u) { Heard(u, "y1"); }
void Y2(void* u) { Heard(u, "y2"); }
void Y3(void* u, intptr_t v) { Heard(u, "y3 " + std::to_string(v)); }
void Y4(void* u) { Heard(u, "y4"); }
void Y5(void* u) { Heard(u, "y5"); }
int32_t Y6(void* u) { return Heard(u, "y6"), 6; }
void Y7(void* u) { Heard(u, "y7"); }
void Y8(void* u, intptr_t v) { Heard(u, "y8 " + std::to_string(v)); }
int32_t Y9(void* u, intptr_t v) { return Heard(u, "y9 " + std::to_string(v)), 9; }

TEST(PluginListener, OperationsReachTheirCallbacksThroughTheHolder) {
  const Reader_PluginListenerRecord record = {
      sizeof(Reader_PluginListenerRecord), &g_listener_user, Y1, Y2, Y3, Y4, Y5, Y6, Y7, Y8, Y9};
  std::vector<std::string> heard;
  g_heard = &heard;
  CReader_ListenerHolder holder;
  EXPECT_EQ(holder.Add(nullptr), 0);
  EXPECT_EQ(holder.Add(new CReader_PluginListener(&record)), 1);
  Reader_PluginListenerRecord short_record = record;
  short_record.size = static_cast<uint32_t>(offsetof(Reader_PluginListenerRecord, y2));
  EXPECT_EQ(holder.Add(new CReader_PluginListener(&short_record)), 1);
  EXPECT_EQ(holder.GetCount(), 2);
  holder.Raise1();
  holder.Raise2();
  holder.Raise3();
  holder.Raise4(4);
  holder.Raise5();
  EXPECT_EQ(holder.Raise6(), 6);
  holder.Raise7();
  holder.Raise8(100, 8);
  EXPECT_EQ(holder.Raise9(9), 9);
  EXPECT_EQ(heard, (std::vector<std::string>{"y1", "y1", "y2", "y5", "y3 4", "y4", "y6", "y7",
                                             "y8 8", "y9 9"}));
  // The short listener alone answers 0 where the full one answered.
  EXPECT_EQ(holder.GetAt(1)->Op6(), 0);
  EXPECT_EQ(holder.GetAt(1)->Op9(1), 0);
  EXPECT_EQ(holder.GetAt(2), nullptr);
  g_heard = nullptr;
}

// The application's own copies: never half a field, never past the size.
struct ThreePointers {
  uint32_t size;
  void* a;
  void* b;
  void* c;
};

TEST(PluginRecordCopy, SizesKeepWholeFieldsOnly) {
  int x, y, z;
  const struct {
    int32_t size;
    int kept;  // pointers kept
  } cases[] = {
      {-8, 0}, {0, 0},  {3, 0},  {4, 0},  {7, 0},  {8, 0},  {12, 0},
      {15, 0}, {16, 1}, {20, 1}, {24, 2}, {31, 2}, {32, 3}, {64, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    ThreePointers record = {0, &x, &y, &z};
    std::memcpy(&record.size, &c.size, sizeof(c.size));
    const ThreePointers copy = Reader_CopyPluginRecord(&record);
    EXPECT_EQ(copy.size, record.size);
    EXPECT_EQ(copy.a, c.kept >= 1 ? &x : nullptr);
    EXPECT_EQ(copy.b, c.kept >= 2 ? &y : nullptr);
    EXPECT_EQ(copy.c, c.kept >= 3 ? &z : nullptr);
  }
  EXPECT_EQ(Reader_CopyPluginRecord<ThreePointers>(nullptr).a, nullptr);
}

int32_t g_filtered = 0;
int32_t Filter(void*, void*) { return ++g_filtered, 1; }

TEST(PluginRecordCopy, AShortRecordAtTheEndOfAPageIsReadNoFurther) {
  const hft_test::GuardedRecord guarded;
  ASSERT_NE(guarded.As<char>(), nullptr);
  CReader_App app;
  app.AddMessageFilter(guarded.As<Reader_PluginMessageFilterRecord>());
  app.AddPluginDocEventRecord(guarded.As<Reader_PluginDocEventRecord>());
  app.AddPluginPropertiesRecord(guarded.As<Reader_PluginDialogRecord>());
  app.AddExtendedHandler(
      new CReader_PluginExtendedHandler(guarded.As<Reader_PluginExtendedRecord>()));
  EXPECT_EQ(app.GetListenerHolder()->Add(
                new CReader_PluginListener(guarded.As<Reader_PluginListenerRecord>())),
            1);
  MSG message = {};
  EXPECT_EQ(app.PreTranslateMessage(&message), 0);
  app.FirePropertiesOK();
  app.GetListenerHolder()->Raise1();
  // A whole filter record still works and ends the walk.
  const Reader_PluginMessageFilterRecord whole = {sizeof(whole), nullptr, Filter};
  app.AddMessageFilter(&whole);
  app.AddMessageFilter(&whole);
  EXPECT_EQ(app.PreTranslateMessage(&message), 1);
  EXPECT_EQ(g_filtered, 1);
}

TEST(HFTAppTables, TheApplicationBuilderFillsItsCategoriesWhole) {
  HFT_InstallCoreBuilders();
  HFT_InstallAppBuilders();
  HFT_BuildTables();
  std::vector<int32_t> categories;
  for (const HFT_GeneratedCount& count : kHFTGeneratedCounts) {
    if (std::string(count.library) != "shell_hft") continue;
    categories.push_back(count.category);
    int32_t filled = 0;
    for (int32_t index = 0; index < count.rows; ++index)
      if (HFT_GetEntry(count.category, index)) ++filled;
    EXPECT_EQ(filled, count.rows - count.reserved) << count.category;
    EXPECT_EQ(HFT_GetEntry(count.category, count.rows), nullptr);
  }
  // The application, its interface, its documents and their views.
  for (int32_t category : {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33})
    EXPECT_NE(std::find(categories.begin(), categories.end(), category), categories.end())
        << category;
  for (int32_t reserved : {77, 81, 82, 85, 86}) EXPECT_EQ(HFT_GetEntry(20, reserved), nullptr);
  EXPECT_EQ(HFT_GetEntry(20, 4), reinterpret_cast<void*>(&HFT_App_CanClose));
  EXPECT_EQ(HFT_GetEntry(20, 90), reinterpret_cast<void*>(&HFT_App_IsEbookOpen));
  HFT_ShutdownTables();
}

}  // namespace hft_app_test
