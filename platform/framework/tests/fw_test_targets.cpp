#include "fw_test_targets.h"

#include "platform/win/win_menu.h"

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
    FwOnUpdate<&TestView::OnUpdateRadio>(kRadio),
    FwOnUpdate<&TestView::OnUpdateRecent>(ID_FILE_MRU_FILE1),
    FwOnCommandRange<&TestView::OnRecent>(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16),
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

void TestView::OnUpdateRecent(FwCmdUI* ui) {
  ++recent_updates;
  HMENU menu = ui->m_hMenu;
  for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id) {
    DeleteMenu(menu, id, MF_BYCOMMAND);
  }
  for (int j = 0; j < recent_count; ++j) {
    const std::u16string text =
        u"&" + std::u16string(1, static_cast<char16_t>(u'1' + j)) + u" file";
    InsertMenuW(menu, ui->m_nIndex + static_cast<UINT>(j), MF_BYPOSITION | MF_STRING,
                ID_FILE_MRU_FILE1 + static_cast<UINT>(j), text.c_str());
  }
  ui->m_nIndexMax = static_cast<UINT>(GetMenuItemCount(menu));
  ui->m_bEnableChanged = TRUE;
}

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
