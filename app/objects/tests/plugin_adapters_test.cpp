// The adapters between plug-in callback records and the application's own
// interfaces: short records answer the fixed values, full records reach
// their callbacks with the user data first and points as two numbers.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/application/creader_pluginadapters.h"
#include "app/objects/tests/app_test_fakes.h"

namespace {

using app_test::AppFixture;
using Strings = std::vector<std::string>;

Strings& Calls() {
  static Strings calls;
  return calls;
}

void Note(void* user_data, const std::string& what) {
  Calls().push_back(std::string(static_cast<const char*>(user_data)) + " " + what);
}

char kUser[] = "u";

template <typename Record>
Record Bare() {
  Record record;
  std::memset(&record, 0xAB, sizeof(record));  // beyond size must not count
  record.size = offsetof(Record, user_data) + sizeof(void*);
  record.user_data = kUser;
  return record;
}

TEST(PluginAdapters, RecordsWithOnlySizeAndUserDataAnswerTheFixedValues) {
  Calls().clear();
  const POINT point = {3, 4};
  auto* page_view = reinterpret_cast<CReader_PageView*>(0x10);
  auto* doc = reinterpret_cast<IReader_Document*>(0x20);

  CReader_PluginTool tool(Bare<Reader_PluginToolRecord>(), "Bare");
  tool.Attach(nullptr);
  tool.OnShutdown();
  tool.Activate(1);
  tool.Deactivate();
  tool.OnPageViewLeave(page_view);
  EXPECT_EQ(tool.GetName(), "Bare");
  EXPECT_TRUE(tool.GetTitle().IsEmpty());
  const int32_t tool_answers[] = {
      tool.OnKeyDown(1, 2),
      tool.OnKeyUp(1, 2),
      tool.OnChar(1, 2),
      tool.KeepOnDocumentSwitch(),
      tool.IsCapturing(),
      tool.KeepsCapture(),
      tool.Reserved2(1, 2, 3),
      tool.OnHover(page_view, &point),
      tool.OnLButtonDown(page_view, 0, &point),
      tool.OnLButtonUp(page_view, 0, &point),
      tool.OnLButtonDblClk(page_view, 0, &point),
      tool.OnMouseMove(page_view, 0, &point),
      tool.OnRButtonDown(page_view, 0, &point),
      tool.OnRButtonUp(page_view, 0, &point),
      tool.OnRButtonDblClk(page_view, 0, &point),
      tool.OnMouseWheel(page_view, 0, 120, &point),
      tool.OnDraw(nullptr, nullptr, nullptr, 0),
  };
  for (int32_t answer : tool_answers) EXPECT_EQ(answer, 0);
  EXPECT_EQ(tool.GetSelectionHandler(), nullptr);
  EXPECT_EQ(tool.GetInputHandler(), nullptr);

  CReader_PluginSelectionHandler selection(Bare<Reader_PluginSelectionRecord>());
  EXPECT_TRUE(selection.GetName().IsEmpty());
  selection.SelectAll(doc, nullptr);
  selection.DeleteSelection(doc, nullptr);
  selection.CopySelection(doc, nullptr);
  selection.Cut(doc, nullptr);
  selection.Paste(doc);
  selection.OnDeselect(doc, nullptr, 1);
  selection.OnSelect(doc, nullptr);
  selection.NotifySelection(doc, nullptr);
  selection.DeselectAll(doc, nullptr);
  const int32_t selection_answers[] = {
      selection.CanSelectAll(doc, nullptr),
      selection.CanDelete(doc, nullptr),
      selection.CanCopy(doc, nullptr),
      selection.CanCut(doc, nullptr),
      selection.CanPaste(doc),
      selection.KeyDown(doc, nullptr, 1, 2),
      selection.KeyUp(doc, nullptr, 1, 2),
      selection.Char(doc, nullptr, 1, 2),
      selection.MouseWheel(page_view, nullptr, 1, &point),
      selection.CanDeselectAll(doc, nullptr),
  };
  for (int32_t answer : selection_answers) EXPECT_EQ(answer, 0);
  EXPECT_EQ(selection.ChangeSelectionData(doc, nullptr, 1), nullptr);
  EXPECT_EQ(selection.ChangeSelectionDataEx(doc, nullptr, 1), nullptr);
  EXPECT_EQ(selection.SharesPaste(doc), 1);

  CReader_PluginCaptureHandler capture(Bare<Reader_PluginCaptureRecord>());
  EXPECT_TRUE(capture.GetName().IsEmpty());
  capture.OnCaptureReleased(doc, nullptr);
  capture.OnCaptureSet(doc, nullptr);
  const int32_t capture_answers[] = {
      capture.OnLButtonDown(page_view, nullptr, 0, &point),
      capture.OnLButtonUp(page_view, nullptr, 0, &point),
      capture.OnLButtonDblClk(page_view, nullptr, 0, &point),
      capture.OnMouseMove(page_view, nullptr, 0, &point),
      capture.OnRButtonDown(page_view, nullptr, 0, &point),
      capture.OnRButtonUp(page_view, nullptr, 0, &point),
      capture.OnRButtonDblClk(page_view, nullptr, 0, &point),
  };
  for (int32_t answer : capture_answers) EXPECT_EQ(answer, 0);

  CReader_PluginDocSource source(Bare<Reader_PluginDocSourceRecord>());
  KL_FILESIZE size = 7;
  float width = 0, height = 0;
  char buffer[4];
  source.OnDocumentClose(nullptr);
  EXPECT_EQ(source.Claim(nullptr, CKL_WideString(u"/x.pdf"), 0), 0);
  EXPECT_EQ(source.GetPermissions(nullptr, 4), 0xFFFFFFFFu);
  EXPECT_EQ(source.GetSize(nullptr, &size), 0);
  EXPECT_EQ(source.ReadBlock(nullptr, 0, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(source.CanLoadPage(nullptr, 0), 1);
  EXPECT_EQ(source.GetPageSize(nullptr, 0, &width, &height), 0);
  EXPECT_EQ(source.StopPasswordRetries(), 0);
  const intptr_t slots[] = {source.Slot5(1, 2, 3, 4),
                            source.Slot7(1, 2, 3, 4),
                            source.Slot8(1, 2, 3),
                            source.Slot9(1, 2, 3, 4),
                            source.Slot12(1, 2, 3, 4, 5, 6, 7),
                            source.Slot13(1),
                            source.Slot14(1),
                            source.Slot16(1),
                            source.Slot17(1),
                            source.Slot18(1)};
  const intptr_t expected_slots[] = {0, -1, -1, -1, 0, 0, 1, 1, 1, 1};
  for (size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(slots[i], expected_slots[i]) << i;
  EXPECT_TRUE(Calls().empty());
}

std::string Mouse(const char* name, void* page_view, uint32_t flags, int32_t x, int32_t y) {
  return std::string(name) + " " + std::to_string(reinterpret_cast<intptr_t>(page_view)) + " " +
         std::to_string(flags) + " " + std::to_string(x) + "," + std::to_string(y);
}

TEST(PluginAdapters, ToolCallbacksGetTheUserDataAndThePointAsTwoNumbers) {
  Calls().clear();
  Reader_PluginToolRecord record = {};
  record.size = sizeof(record);
  record.user_data = kUser;
  record.deactivate = [](void* u) { Note(u, "deactivate"); };
  record.l_button_down = [](void* u, void* pv, uint32_t flags, int32_t x, int32_t y) {
    Note(u, Mouse("down", pv, flags, x, y));
    return int32_t{5};
  };
  record.mouse_wheel = [](void* u, void* pv, uint32_t flags, int32_t delta, int32_t x, int32_t y) {
    Note(u, Mouse("wheel", pv, flags, x, y) + " " + std::to_string(delta));
    return int32_t{1};
  };
  record.keep_on_document_switch = [](void*) { return int32_t{1}; };
  record.draw = [](void* u, const Reader_PluginDrawTarget* target, intptr_t reserved) {
    Note(u, "draw " + std::to_string(reinterpret_cast<intptr_t>(target->page_window)) + " " +
                std::to_string(reinterpret_cast<intptr_t>(target->dc)) + " " +
                std::to_string(reserved));
    return int32_t{1};
  };
  CReader_PluginTool tool(record, "Mine");
  const POINT point = {-3, 40};
  auto* page_view = reinterpret_cast<CReader_PageView*>(0x10);
  tool.Deactivate();  // also without an activation callback
  EXPECT_EQ(tool.OnLButtonDown(page_view, 9, &point), 5);
  EXPECT_EQ(tool.OnMouseWheel(page_view, 2, -120, &point), 1);
  EXPECT_EQ(tool.OnDraw(nullptr, reinterpret_cast<HDC>(0x30), nullptr, 0), 1);
  EXPECT_EQ(tool.KeepOnDocumentSwitch(), 1);
  EXPECT_EQ(tool.IsCapturing(), 0);
  EXPECT_EQ(tool.KeepsCapture(), 0);
  EXPECT_EQ(Calls(), (Strings{"u deactivate", "u down 16 9 -3,40", "u wheel 16 2 -3,40 -120",
                              "u draw 0 48 0"}));
}

TEST(PluginAdapters, SelectionHandlerKeepsTheRecordsCrossedDeselectPair) {
  Calls().clear();
  Reader_PluginSelectionRecord record = {};
  record.size = sizeof(record);
  record.user_data = kUser;
  record.get_name = [](void*, intptr_t zero) { return zero == 0 ? "Plug Sel" : "bad"; };
  record.can_deselect_all = [](void* u, void*, void*) {
    Note(u, "can deselect all");
    return int32_t{0};
  };
  record.deselect_all = [](void* u, void*, void*) {
    Note(u, "deselect all");
    return int32_t{0};
  };
  record.on_deselect = [](void* u, void*, void* data) {
    Note(u, "deselect " + std::string(static_cast<const char*>(data)));
    return int32_t{0};
  };
  CReader_PluginSelectionHandler handler(record);
  char data[] = "d";
  EXPECT_EQ(handler.GetName(), "Plug Sel");
  EXPECT_EQ(handler.CanDeselectAll(nullptr, data), 0);
  handler.DeselectAll(nullptr, data);
  handler.OnDeselect(nullptr, data, 1);
  EXPECT_EQ(Calls(), (Strings{"u can deselect all", "u deselect all", "u deselect d"}));
}

TEST(PluginAdapters, CreationAndRegistration) {
  AppFixture f;
  Reader_PluginToolRecord tool_record = {};
  tool_record.size = sizeof(tool_record);
  CReader_PluginTool* tool = Reader_CreatePluginTool(&f.app, "Mine", &tool_record);
  ASSERT_NE(tool, nullptr);
  std::unique_ptr<CReader_PluginTool> owned(tool);
  EXPECT_EQ(f.app.RegisterTool(tool), 1);
  EXPECT_EQ(Reader_CreatePluginTool(&f.app, "mine", &tool_record), nullptr);
  EXPECT_EQ(Reader_CreatePluginTool(&f.app, nullptr, &tool_record), nullptr);

  Reader_PluginSelectionRecord selection = {};
  selection.size = sizeof(selection);
  selection.get_name = [](void*, intptr_t) { return "Plug Sel"; };
  EXPECT_EQ(Reader_RegisterPluginSelectionHandler(&f.app, &selection), 1);
  CReader_SelectionHandler* found = f.app.FindSelectionHandler("Plug Sel");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetName(), "Plug Sel");

  Reader_PluginCaptureRecord capture = {};
  capture.size = sizeof(capture);
  capture.get_name = [](void*, intptr_t) { return "Plug Cap"; };
  EXPECT_EQ(Reader_RegisterPluginCaptureHandler(&f.app, &capture), 1);
  EXPECT_NE(f.app.FindCaptureHandler("Plug Cap"), nullptr);
}

// A document's bytes from memory.
struct MemorySource {
  std::string bytes;
  int stops = 0;
};

TEST(PluginAdapters, DocumentSourceForwardsEveryOperationItHas) {
  MemorySource memory{"%PDF-1.4 body", 0};
  Reader_PluginDocSourceRecord record = {};
  record.size = sizeof(record);
  record.user_data = &memory;
  using GetSize = int32_t (*)(void*, CReader_Document*, KL_FILESIZE*);
  using ReadBlock = int32_t (*)(void*, CReader_Document*, KL_FILESIZE, void*, size_t);
  using Stop = int32_t (*)(void*);
  record.operations[2] = reinterpret_cast<Reader_PluginSourceProc>(
      static_cast<GetSize>([](void* u, CReader_Document*, KL_FILESIZE* size) {
        *size = static_cast<KL_FILESIZE>(static_cast<MemorySource*>(u)->bytes.size());
        return int32_t{1};
      }));
  record.operations[3] = reinterpret_cast<Reader_PluginSourceProc>(static_cast<ReadBlock>(
      [](void* u, CReader_Document*, KL_FILESIZE offset, void* buffer, size_t size) {
        const std::string& bytes = static_cast<MemorySource*>(u)->bytes;
        if (offset < 0 || static_cast<size_t>(offset) + size > bytes.size()) return int32_t{0};
        std::memcpy(buffer, bytes.data() + offset, size);
        return int32_t{1};
      }));
  record.operations[14] = reinterpret_cast<Reader_PluginSourceProc>(static_cast<Stop>([](void* u) {
    ++static_cast<MemorySource*>(u)->stops;
    return int32_t{1};
  }));
  CReader_PluginDocSource source(record);
  KL_FILESIZE size = 0;
  ASSERT_EQ(source.GetSize(nullptr, &size), 1);
  EXPECT_EQ(size, 13);
  char head[5] = {};
  EXPECT_EQ(source.ReadBlock(nullptr, 1, head, 4), 1);
  EXPECT_STREQ(head, "PDF-");
  EXPECT_EQ(source.ReadBlock(nullptr, 10, head, 4), 0);
  EXPECT_EQ(source.StopPasswordRetries(), 1);
  EXPECT_EQ(memory.stops, 1);
  // Still the fixed answers for the rest.
  EXPECT_EQ(source.GetPermissions(nullptr, 0), 0xFFFFFFFFu);
  EXPECT_EQ(source.CanLoadPage(nullptr, 2), 1);

  AppFixture f;
  EXPECT_EQ(f.app.AddPluginDocSourceRecord(&record), 1);
  EXPECT_EQ(f.app.AddPluginDocSourceRecord(nullptr), 0);
}

TEST(PluginAdapters, DocumentPanel) {
  Calls().clear();
  // Size and user data only: the fixed answers, no view.
  const Reader_PluginDocPanelRecord bare = Bare<Reader_PluginDocPanelRecord>();
  Reader_PluginDocPanelRecord empty = {};
  std::memcpy(&empty, &bare, bare.size);
  CReader_PluginDocPanel none(&empty);
  EXPECT_TRUE(none.GetName().IsEmpty());
  EXPECT_TRUE(none.GetTitle().IsEmpty());
  EXPECT_EQ(none.CreateView(nullptr, 1), nullptr);
  EXPECT_EQ(none.OnDocumentClose(nullptr), 0);
  EXPECT_EQ(none.GetViewOption(), 0);
  EXPECT_TRUE(none.GetText2().IsEmpty());
  EXPECT_TRUE(none.GetText3().IsEmpty());
  EXPECT_EQ(none.GetIcon(), 0);
  EXPECT_EQ(none.OnNotify(nullptr, 1), 0);

  Reader_PluginDocPanelRecord record = {};
  record.size = sizeof(record);
  record.user_data = kUser;
  record.get_name = [](void*) { return "Panel"; };
  record.get_title = [](void*) { return reinterpret_cast<const uint16_t*>(u"Title"); };
  record.create_view = [](void* u, void*, intptr_t kind) -> void* {
    Note(u, "create " + std::to_string(kind));
    return nullptr;
  };
  record.on_document_close = [](void* u, void* view, void*) -> intptr_t {
    Note(u, view ? "close with view" : "close without view");
    return 7;
  };
  record.get_text2 = [](void*, const uint16_t** text) {
    *text = reinterpret_cast<const uint16_t*>(u"two");
  };
  record.get_text3 = [](void*, const uint16_t** text) {
    *text = reinterpret_cast<const uint16_t*>(u"three");
  };
  record.get_icon = [](void* u) {
    Note(u, "icon");
    return int32_t{42};
  };
  record.on_notify = [](void* u, void*, intptr_t value) {
    Note(u, "notify " + std::to_string(value));
  };
  CReader_PluginDocPanel panel(&record);
  EXPECT_EQ(panel.GetName(), "Panel");
  EXPECT_EQ(panel.GetTitle(), CKL_WideString(u"Title"));
  EXPECT_EQ(panel.CreateView(nullptr, 3), nullptr);
  EXPECT_EQ(panel.CreateView(nullptr, 3), nullptr);  // not asked again
  EXPECT_EQ(panel.OnDocumentClose(nullptr), 7);
  EXPECT_EQ(panel.GetText2(), CKL_WideString(u"two"));
  EXPECT_EQ(panel.GetText3(), CKL_WideString(u"three"));
  EXPECT_EQ(panel.GetIcon(), 42);
  EXPECT_EQ(panel.GetIcon(), 42);
  EXPECT_EQ(panel.OnNotify(nullptr, 5), 1);
  EXPECT_EQ(Calls(), (Strings{"u create 3", "u close without view", "u icon", "u notify 5"}));

  // A view handle is wrapped once and kept.
  Calls().clear();
  static int handle = 0;
  record.create_view = [](void* u, void*, intptr_t) -> void* {
    Note(u, "create");
    return &handle;
  };
  record.get_view_option = [](void*) { return int32_t{9}; };
  CReader_PluginDocPanel with_view(&record);
  CReader_PanelView* view = with_view.CreateView(nullptr, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(with_view.CreateView(nullptr, 0), view);
  EXPECT_EQ(view->GetViewHandle(), &handle);
  EXPECT_EQ(view->GetViewOption(), 9);
  EXPECT_EQ(view->Slot1(), 0);
  EXPECT_EQ(view->Slot2(0, 0, {1, 2}, 0, 0, 0, 0), 1);
  EXPECT_EQ(view->Slot3(0), 1);
  with_view.OnDocumentClose(nullptr);
  EXPECT_EQ(Calls(), (Strings{"u create", "u close with view"}));
}

}  // namespace
