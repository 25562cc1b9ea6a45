// A setup for the comment property bar tests: the application with the
// program's UI manager, a kit frame that routes the dynamic command range
// as the main frame does, the "Toolbar" module loaded from the module
// table, and sinks that record what reaches them.
#ifndef MARKUP_BASE_TESTS_TOOLBAR_TEST_SUPPORT_H_
#define MARKUP_BASE_TESTS_TOOLBAR_TEST_SUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "app/objects/tests/ui_test_support.h"
#include "markup/base/toolbar/creader_textformatstate.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/testing/ui_session.h"

class KitTabbedToolbar;
class KitToolbarComboBoxButton;

namespace toolbar_test {

class BarsHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  int32_t IsTabbedToolbar() override { return tabbed; }
  KitTabbedToolbar* GetTabbedToolbar() override { return tabbed_bar; }
  int32_t tabbed = 0;
  KitTabbedToolbar* tabbed_bar = nullptr;
};

// Runs the dynamic command range through the UI manager, and asks the
// buttons' toolbar handlers for their update, as the main frame does.
class RoutingFrame : public KitFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
};

class TextSink : public CReader_TextFormatSink {
 public:
  void FontName(CKL_WideString name, CKL_WideString second) override;
  void FontSize(float size) override;
  void TextColor(uint32_t color) override;
  void BorderColor(uint32_t color, int32_t none) override;
  void FillColor(uint32_t color, int32_t none) override;
  void Bold(int32_t bold, int32_t known) override;
  void Italic(int32_t italic, int32_t known) override;
  void Alignment(int32_t alignment) override;
  void CharSpacing(float spacing) override;
  void HorzScale(int32_t percent) override;
  void LineLeading(float leading) override;
  std::vector<std::string> calls;
};

class PropertySink : public CReader_CommentPropertySink {
 public:
  void Color(uint32_t color) override;
  void Opacity(int32_t percent) override;
  void OpacityEditBegin() override { calls.push_back("edit begin"); }
  void OpacityEditEnd() override { calls.push_back("edit end"); }
  std::vector<std::string> calls;
};

// What an update pass told a button.
class RecordingCmdUI : public FwCmdUI {
 public:
  explicit RecordingCmdUI(UINT id) { m_nID = id; }
  void Enable(BOOL on) override { enabled = on ? 1 : 0; }
  void SetCheck(int state) override { checked = state; }
  int enabled = -1;  // -1: not told
  int checked = -1;
};

struct ToolbarSetup : app_test::UiFixture {
  // With `module`, the module table's "Toolbar" entry runs.
  explicit ToolbarSetup(plat::test::UiSession& session, bool tabbed = false, bool module = true);
  ~ToolbarSetup();

  CReader_ToolbarModule* Module() { return Reader_GetToolbarModule(&app); }
  CReader_Toolbar* FormatBar() { return Module()->GetFormatBar(); }
  CReader_Toolbar* PropertyBar() { return Module()->GetPropertyBar(); }
  CReader_TextFormatState* Text() { return Reader_GetToolbarModuleObject(&app); }
  CReader_CommentPropertyState* Property() { return Reader_GetCommentPropertyState(&app); }
  KitToolbarComboBoxButton* Box(int32_t id);
  // The button's update through the Format or Property handler.
  RecordingCmdUI Update(int32_t id);

  plat::test::UiSession& ui_session;
  FwApp program{u"Pagory"};
  BarsHost bars{&app};
  RoutingFrame* frame = nullptr;
};

std::string Hex(uint32_t color);

}  // namespace toolbar_test

#endif  // MARKUP_BASE_TESTS_TOOLBAR_TEST_SUPPORT_H_
