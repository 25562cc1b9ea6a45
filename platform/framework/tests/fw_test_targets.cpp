#include "fw_test_targets.h"

namespace fwtest {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

namespace {

constexpr FwCmdEntry kTemplateCommands[] = {
    FwOnCommand<&TestTemplate::OnTemplateOnly>(kTemplateOnly),
    FwOnUpdate<&TestTemplate::OnUpdateTemplateOnly>(kTemplateOnly),
};
constexpr FwCmdEntry kDocCommands[] = {
    FwOnCommand<&TestDoc::OnDocOnly>(kDocOnly),
    FwOnCommandRange<&TestDoc::OnRangeZero>(0, 10),
};
constexpr FwCmdEntry kViewCommands[] = {
    FwOnCommand<&TestView::OnViewAndFrame>(kViewAndFrame),
    FwOnCommandEx<&TestView::OnViewPassesOn>(kViewPassesOn, kViewPassesOn),
    FwOnCommandRange<&TestView::OnRange>(kRangeFirst, kRangeLast),
    FwOnUpdate<&TestView::OnUpdateViewAndFrame>(kViewAndFrame),
    FwOnUpdate<&TestView::OnUpdateContinued>(kContinued),
};
constexpr FwCmdEntry kFrameCommands[] = {
    FwOnCommand<&TestFrame::OnViewAndFrame>(kViewAndFrame),
    FwOnCommand<&TestFrame::OnFrameOnly>(kFrameOnly),
    FwOnCommand<&TestFrame::OnViewPassesOn>(kViewPassesOn),
    FwOnCommand<&TestFrame::OnChildOnly>(kChildOnly),
    FwOnUpdate<&TestFrame::OnUpdateFrameOnly>(kFrameOnly),
    FwOnUpdate<&TestFrame::OnUpdateContinued>(kContinued),
    FwOnControl<&TestFrame::OnEditChange>(EN_CHANGE, kControl),
    FwOnNotify<&TestFrame::OnClick>(NM_CLICK, kControl, kControl + 9),
};
constexpr FwCmdEntry kMdiCommands[] = {
    FwOnCommand<&TestMdiFrame::OnMdiOnly>(kMdiOnly),
    FwOnCommand<&TestMdiFrame::OnFrameOnly>(kFrameOnly),
};
constexpr FwCmdEntry kDialogCommands[] = {
    FwOnCommand<&TestDialog::OnDocOnly>(kDocOnly),
};
constexpr FwCmdEntry kAppCommands[] = {
    FwOnCommand<&TestRoutingApp::OnAppOnly>(kAppOnly),
    FwOnUpdate<&TestRoutingApp::OnUpdateAppOnly>(kAppOnly),
};

}  // namespace

const FwCmdMap TestTemplate::kCommandMap{&FwCmdTarget::kCommandMap, kTemplateCommands};
const FwCmdMap TestDoc::kCommandMap{&FwCmdTarget::kCommandMap, kDocCommands};
const FwRuntimeClass TestView::kClass = FwRuntimeClassOf<TestView, FwWnd>("CPDFView");
const FwCmdMap TestView::kCommandMap{&FwWnd::kCommandMap, kViewCommands};
const FwCmdMap TestFrame::kCommandMap{&FwWnd::kCommandMap, kFrameCommands};
const FwCmdMap TestMdiFrame::kCommandMap{&FwWnd::kCommandMap, kMdiCommands};
const FwCmdMap TestDialog::kCommandMap{&FwWnd::kCommandMap, kDialogCommands};
// The application's own entries come before the framework's (ID_APP_EXIT).
const FwCmdMap TestRoutingApp::kCommandMap{&FwApp::kCommandMap, kAppCommands};

}  // namespace fwtest
