// The test module's command targets: a frame, an MDI frame, a view, a
// document, a template and a dialog, each with a small command table and
// the routing step its kind adds, all writing what ran into one log.
#ifndef PLATFORM_FRAMEWORK_TESTS_FW_TEST_TARGETS_H_
#define PLATFORM_FRAMEWORK_TESTS_FW_TEST_TARGETS_H_

#include <string>
#include <vector>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_wnd.h"

namespace fwtest {

// Ids: each handled where its comment says.
inline constexpr UINT kViewAndFrame = 100;  // view and frame: the view wins
inline constexpr UINT kFrameOnly = 101;
inline constexpr UINT kDocOnly = 102;
inline constexpr UINT kTemplateOnly = 103;
inline constexpr UINT kAppOnly = 104;
inline constexpr UINT kViewPassesOn =
    105;  // the view's BOOL handler answers FALSE; the frame takes it
inline constexpr UINT kNobody = 106;
inline constexpr UINT kContinued = 107;  // the view's update handler continues routing to the frame
inline constexpr UINT kRangeFirst = 45401, kRangeLast = 45410;  // the view's range
inline constexpr UINT kControl = 300;    // the frame: EN_CHANGE and NM_CLICK from it
inline constexpr UINT kChildOnly = 110;  // an MDI child frame's own command
inline constexpr UINT kMdiOnly = 111;    // the MDI frame's own command
inline constexpr UINT kRadio = 120;      // the view shows it as a radio item

std::vector<std::string>& Log();

class TestTemplate : public FwCmdTarget {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnTemplateOnly() { Log().push_back("template"); }
  void OnUpdateTemplateOnly(FwCmdUI* ui) { Log().push_back("template:update"), ui->Enable(FALSE); }
};

class TestDoc : public FwCmdTarget {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    if (FwCmdTarget::OnCmdMsg(id, code, extra, info)) return TRUE;
    return templ && templ->OnCmdMsg(id, code, extra, info);
  }
  void OnDocOnly() { Log().push_back("doc"); }
  void OnRangeZero(UINT id) { Log().push_back("doc:zero-range:" + std::to_string(id)); }
  TestTemplate* templ = nullptr;
};

class TestView : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    if (FwWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
    return doc && doc->OnCmdMsg(id, code, extra, info);
  }
  void OnViewAndFrame() { Log().push_back("view"); }
  BOOL OnViewPassesOn(UINT id) {
    Log().push_back("view:pass:" + std::to_string(id));
    return FALSE;
  }
  void OnRange(UINT id) { Log().push_back("view:range:" + std::to_string(id)); }
  void OnUpdateViewAndFrame(FwCmdUI* ui) { Log().push_back("view:update"), ui->SetCheck(1); }
  void OnUpdateContinued(FwCmdUI* ui) {
    Log().push_back("view:update:continue"), ui->ContinueRouting();
  }
  void OnUpdateRadio(FwCmdUI* ui) { ui->SetRadio(TRUE); }
  // Rebuilds the recent-file items in place, as a recent-file list does.
  void OnUpdateRecent(FwCmdUI* ui);
  void OnRecent(UINT id) { Log().push_back("view:recent:" + std::to_string(id)); }
  TestDoc* doc = nullptr;
  int recent_updates = 0;
  int recent_count = 3;
};

class TestFrame : public FwWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  // The frame's order: its active view, itself, the application.
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    if (view && view->OnCmdMsg(id, code, extra, info)) return TRUE;
    if (FwWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
    FwApp* app = FwGetApp();
    return app && app->OnCmdMsg(id, code, extra, info);
  }
  void OnViewAndFrame() { Log().push_back("frame:100"); }
  void OnFrameOnly() { Log().push_back("frame"); }
  void OnViewPassesOn() { Log().push_back("frame:105"); }
  void OnUpdateFrameOnly(FwCmdUI* ui) { Log().push_back("frame:update"), ui->Enable(TRUE); }
  void OnUpdateContinued(FwCmdUI* ui) {
    Log().push_back("frame:update:continued"), ui->Enable(FALSE);
  }
  void OnChildOnly() { Log().push_back("child"); }
  void OnEditChange() { Log().push_back("frame:en-change"); }
  void OnClick(NMHDR* header, LRESULT* result) {
    Log().push_back("frame:nm-click:" + std::to_string(header ? header->idFrom : 0));
    *result = 42;
  }
  TestView* view = nullptr;
};

// An MDI frame: its active child frame first, then itself, then the
// application.
class TestMdiFrame : public FwWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    if (child && child->OnCmdMsg(id, code, extra, info)) return TRUE;
    if (FwWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
    FwApp* app = FwGetApp();
    return app && app->OnCmdMsg(id, code, extra, info);
  }
  void OnMdiOnly() { Log().push_back("mdi"); }
  void OnFrameOnly() { Log().push_back("mdi:101"); }
  TestFrame* child = nullptr;
};

class TestDialog : public FwWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    return FwRouteDialogCommand(this, id, code, extra, info);
  }
  void OnDocOnly() { Log().push_back("dialog:102"); }
};

class TestRoutingApp : public FwApp {
 public:
  TestRoutingApp() : FwApp(u"RoutingApp") {}
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnAppOnly() { Log().push_back("app"); }
  void OnUpdateAppOnly(FwCmdUI* ui) { Log().push_back("app:update"), ui->SetText(u"From the app"); }
};

}  // namespace fwtest

#endif  // PLATFORM_FRAMEWORK_TESTS_FW_TEST_TARGETS_H_
