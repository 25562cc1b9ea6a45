#include "platform/framework/tests/fw_doc_test_classes.h"

#include <mutex>

#include "fwdoctest_ids.h"
#include "platform/framework/fw_archive.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"

namespace fwdoc {

int Live::docs = 0, Live::views = 0, Live::frames = 0;

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

void EnsurePack() {
  static std::once_flag once;
  std::call_once(
      once, [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), fwdoctest_pack()); });
}

void TextDoc::Serialize(FwArchive& archive) {
  if (archive.IsLoading()) {
    text.clear();
    char buffer[300];
    UINT n;
    while ((n = archive.Read(buffer, sizeof buffer)) > 0) text.append(buffer, n);
  } else {
    archive.Write(text.data(), static_cast<UINT>(text.size()));
  }
}

void TextDoc::OnDocCommand() {
  std::string title;
  for (char16_t c : std::u16string(GetTitle())) title += static_cast<char>(c);
  Log().push_back("doc:" + title);
}
void TextView::OnViewCommand() { Log().push_back("view"); }
void PlainFrame::OnFrameCommand() { Log().push_back("frame"); }
void ChildFrame::OnChildCommand() { Log().push_back("child"); }
void MainFrame::OnMainCommand() { Log().push_back("main"); }
void DocTemplate::OnTemplateCommand() { Log().push_back("template"); }
void DocApp::OnAppCommand() { Log().push_back("app"); }

void DocApp::AddToRecentFileList(LPCWSTR path) { recent.emplace_back(path); }

namespace {

constexpr FwCmdEntry kDocCommands[] = {FwOnCommand<&TextDoc::OnDocCommand>(kDocCmd)};
constexpr FwCmdEntry kViewCommands[] = {FwOnCommand<&TextView::OnViewCommand>(kViewCmd)};
constexpr FwCmdEntry kFrameCommands[] = {FwOnCommand<&PlainFrame::OnFrameCommand>(kChildCmd)};
constexpr FwCmdEntry kChildCommands[] = {FwOnCommand<&ChildFrame::OnChildCommand>(kChildCmd)};
constexpr FwCmdEntry kMainCommands[] = {FwOnCommand<&MainFrame::OnMainCommand>(kMainCmd)};
constexpr FwCmdEntry kTemplateCommands[] = {
    FwOnCommand<&DocTemplate::OnTemplateCommand>(kTemplateCmd)};
constexpr FwCmdEntry kAppCommands[] = {FwOnCommand<&DocApp::OnAppCommand>(kAppCmd)};

}  // namespace

const FwRuntimeClass TextDoc::kClass = FwRuntimeClassOf<TextDoc, FwDocument>("TextDoc");
const FwCmdMap TextDoc::kCommandMap{&FwDocument::kCommandMap, kDocCommands};
const FwRuntimeClass TextView::kClass = FwRuntimeClassOf<TextView, FwView>("TextView");
const FwCmdMap TextView::kCommandMap{&FwView::kCommandMap, kViewCommands};
const FwRuntimeClass PlainFrame::kClass = FwRuntimeClassOf<PlainFrame, FwFrameWnd>("PlainFrame");
const FwCmdMap PlainFrame::kCommandMap{&FwFrameWnd::kCommandMap, kFrameCommands};
const FwRuntimeClass PrefixFrame::kClass = FwRuntimeClassOf<PrefixFrame, PlainFrame>("PrefixFrame");
const FwRuntimeClass FailingFrame::kClass =
    FwRuntimeClassOf<FailingFrame, PlainFrame>("FailingFrame");
const FwRuntimeClass ChildFrame::kClass = FwRuntimeClassOf<ChildFrame, FwMDIChildWnd>("ChildFrame");
const FwCmdMap ChildFrame::kCommandMap{&FwFrameWnd::kCommandMap, kChildCommands};
const FwRuntimeClass MainFrame::kClass = FwRuntimeClassOf<MainFrame, FwMDIFrameWnd>("MainFrame");
const FwCmdMap MainFrame::kCommandMap{&FwMDIFrameWnd::kCommandMap, kMainCommands};
const FwCmdMap DocTemplate::kCommandMap{&FwCmdTarget::kCommandMap, kTemplateCommands};
const FwCmdMap DocApp::kCommandMap{&FwApp::kCommandMap, kAppCommands};

}  // namespace fwdoc
