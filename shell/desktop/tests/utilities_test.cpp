// The application utilities: units, unit names, the product name, the data
// folder and the tool switch.
#include "shell/desktop/reader_utilities.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/tools/ireader_textselecttool.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/ui_session.h"

namespace {

std::u16string Text(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

TEST(ReaderUnits, ConvertsThroughInches) {
  const struct {
    float value;
    int from;
    int to;
    float expected;
  } cases[] = {
      {72.0f, 0, 1, 1.0f}, {1.0f, 1, 2, 2.54f}, {12.0f, 0, 3, 1.0f},  {2.54f, 2, 1, 1.0f},
      {1.0f, 3, 0, 12.0f}, {1.0f, 1, 0, 72.0f}, {123.0f, 7, 0, 0.0f}, {5.0f, -1, 1, 0.0f},
      {1.0f, 1, 9, 1.0f},  {36.0f, 0, 9, 0.5f}, {0.0f, 2, 0, 0.0f},   {-6.0f, 3, 1, -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " " << c.from << "->" << c.to);
    EXPECT_FLOAT_EQ(c.expected, Reader_ConvertUnits(c.value, c.from, c.to));
  }
  // The single-precision factors still give exact round numbers.
  EXPECT_EQ(1.0f, Reader_ConvertUnits(72.0f, 0, 1));
  EXPECT_EQ(1.0f, Reader_ConvertUnits(12.0f, 0, 3));
}

TEST(ReaderUnits, NamesAndProductNameComeFromTheProgramStrings) {
  const struct {
    int unit;
    const char16_t* name;
  } cases[] = {{0, u"points"}, {1, u"inch"}, {2, u"cm"}, {3, u"pc"}, {4, u""}, {-1, u""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    CKL_WideString name(u"stale");
    EXPECT_EQ(c.name, Text(Reader_GetUnitName(c.unit, name)));
  }
  CKL_WideString product;
  EXPECT_EQ(u"Tanvik\u8bfb\u4e66\u5ba2\u6237\u7aef", Text(Reader_GetProductName(product)));
}

TEST(ReaderDataFolder, CreatesBothLevelsUnderTheDataHome) {
  plat::test::UiSession ui;
  const std::string home = ui.SessionFolder() + "/datahome";
  ASSERT_EQ(0, ::mkdir(home.c_str(), 0700));
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);

  CKL_WideString path;
  Reader_GetAppDataFolder(path);
  CKL_WideString again;
  Reader_GetAppDataFolder(again);
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");

  const std::string utf8 = plat::Utf16ToUtf8(Text(path));
  ASSERT_EQ(0u, utf8.rfind(home + "/TVreader/", 0)) << utf8;
  ASSERT_EQ('/', utf8.back());
  EXPECT_EQ(Text(path), Text(again));  // the same folder on every call
  struct stat st {};
  EXPECT_EQ(0, ::stat((home + "/TVreader").c_str(), &st));
  EXPECT_EQ(0, ::stat(utf8.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The last name is the product's legacy bytes as the system code page
  // reads them, not string 62021.
  CKL_WideString product;
  EXPECT_EQ(std::string::npos, utf8.find(plat::Utf16ToUtf8(Text(Reader_GetProductName(product)))));
}

std::vector<std::string> g_log;

class LoggingTool : public CReader_Tool {
 public:
  explicit LoggingTool(const char* name) : name_(name) {}
  CKL_ByteString GetName() override { return name_.c_str(); }
  void Activate(intptr_t value) override {
    g_log.push_back(name_ + ":activate " + std::to_string(value));
  }
  void Deactivate() override { g_log.push_back(name_ + ":deactivate"); }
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
  std::string name_;
};

struct ToolListener : CReader_AppEventHandler {
  void OnCurrentToolChanged(CReader_Tool* previous, CReader_Tool* current) override {
    auto name = [](CReader_Tool* t) {
      return t ? std::string(static_cast<const char*>(t->GetName())) : std::string("none");
    };
    g_log.push_back("changed " + name(previous) + "->" + name(current));
  }
};

TEST(ReaderToolSwitch, DeactivatesActivatesAndNotifiesOnce) {
  plat::test::UiSession ui;
  CReader_App app;
  Reader_SetApp(&app);
  ToolListener listener;
  app.RegisterAppEventHandler(&listener);
  LoggingTool hand("Hand"), select("Select Text");
  g_log.clear();

  Reader_SetCurrentTool(&hand, 0);
  Reader_SetCurrentTool(&select, 7);
  EXPECT_EQ(&select, Reader_GetCurrentToolPointer());
  EXPECT_EQ(&hand, Reader_GetPreviousTool());
  EXPECT_EQ((std::vector<std::string>{"Hand:activate 0", "changed none->Hand", "Hand:deactivate",
                                      "Select Text:activate 7", "changed Hand->Select Text"}),
            g_log);

  // The same tool again: nothing is sent, only the previous tool moves.
  g_log.clear();
  Reader_SetCurrentTool(&select, 3);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(&select, Reader_GetCurrentToolPointer());
  EXPECT_EQ(&select, Reader_GetPreviousTool());

  // No tool at all.
  Reader_SetCurrentTool(nullptr, 0);
  EXPECT_EQ((std::vector<std::string>{"Select Text:deactivate", "changed Select Text->none"}),
            g_log);
  EXPECT_EQ(nullptr, Reader_GetCurrentToolPointer());
  app.UnregisterAppEventHandler(&listener);
  Reader_SetCurrentTool(nullptr, 0);
  Reader_SetApp(nullptr);
}

// A document and a selection popup that log what the switch asks of them.
struct LoggingDocument : IReader_Document {
  void ClearSelection(int32_t notify) override {
    g_log.push_back("clear selection " + std::to_string(notify));
  }
};
struct LoggingPopup : IReader_SelectionPopup {
  void Hide() override { g_log.push_back("popup hide"); }
  void Show(const CKL_WideString&, int32_t) override { g_log.push_back("popup show"); }
};

TEST(ReaderToolSwitch, AChangeOfToolEndsTheActiveDocumentsSelectionAndHidesItsPopup) {
  plat::test::UiSession ui;
  CReader_App app;
  Reader_SetApp(&app);
  LoggingTool hand("Hand"), select("Select Text");
  LoggingPopup popup;
  app.SetTransientWindow(&popup);
  Reader_SetCurrentTool(&hand, 0);  // no document: nothing to end
  LoggingDocument document;
  app.SetActiveDocument(&document);
  g_log.clear();

  Reader_SetCurrentTool(&select, 1);
  EXPECT_EQ((std::vector<std::string>{"clear selection 1", "popup hide", "Hand:deactivate",
                                      "Select Text:activate 1"}),
            g_log);
  // The tool already current keeps the selection.
  g_log.clear();
  Reader_SetCurrentTool(&select, 1);
  EXPECT_TRUE(g_log.empty());
  // Without a popup the selection still ends.
  app.SetTransientWindow(nullptr);
  Reader_SetCurrentTool(&hand, 0);
  EXPECT_EQ(
      (std::vector<std::string>{"clear selection 1", "Select Text:deactivate", "Hand:activate 0"}),
      g_log);

  app.SetActiveDocument(nullptr);
  Reader_SetCurrentTool(nullptr, 0);
  Reader_SetApp(nullptr);
}

TEST(ReaderToolSwitch, ViewingToolsAreAllButTheAuthoringTools) {
  const struct {
    const char* name;  // null: no current tool
    int viewing;
  } cases[] = {
      {nullptr, 1},
      {"Hand", 1},
      {"Select Text", 1},
      {"Annot", 0},
      {"Push Button", 0},
      {"Check Box", 0},
      {"Radio Button", 0},
      {"Combo Box", 0},
      {"List Box", 0},
      {"Text Field", 0},
      {"Quadrilateral Link", 0},
      {"Rectangle Link", 0},
      {"Movie", 0},
      {"Sound", 0},
      {"Image", 0},
      {"annot", 1},
      {"Image ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "none");
    LoggingTool tool(c.name ? c.name : "");
    Reader_SetCurrentToolPointer(c.name ? &tool : nullptr);
    EXPECT_EQ(c.viewing, Reader_IsViewingTool());
  }
  Reader_SetCurrentToolPointer(nullptr);
}

}  // namespace
