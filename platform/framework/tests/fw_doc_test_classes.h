// The document tests' classes: a text document, its view, frames of the
// plain, title-prefix, failing and MDI kinds, and an application that
// counts its recent-file calls. Live-object counts show what a life cycle
// left behind.
#ifndef PLATFORM_FRAMEWORK_TESTS_FW_DOC_TEST_CLASSES_H_
#define PLATFORM_FRAMEWORK_TESTS_FW_DOC_TEST_CLASSES_H_

#include <string>
#include <vector>

#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_mdi.h"
#include "platform/framework/fw_view.h"
#include "platform/testing/framework_session.h"

namespace fwdoc {

inline constexpr UINT kMainId = 100, kDocId = 200, kNoteId = 201, kQuietId = 202;
inline constexpr UINT kBarTemplate = 210, kBarOn = 211, kBarOff = 212, kPrompt = 300;

// Registers the tests' pack with the program once.
void EnsurePack();

struct Live {
  static int docs, views, frames;
};

// Holds the file's bytes as text; Serialize reads or writes them whole.
class TextDoc : public FwDocument {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  TextDoc() { ++Live::docs; }
  ~TextDoc() override { --Live::docs; }
  void Serialize(FwArchive& archive) override;
  void OnDocCommand();
  std::string text;
};

class TextView : public FwView {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  TextView() { ++Live::views; }
  ~TextView() override { --Live::views; }
  void OnInitialUpdate() override {
    ++initial_updates;
    FwView::OnInitialUpdate();
  }
  void OnViewCommand();
  int initial_updates = 0;
};

class PlainFrame : public FwFrameWnd {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  PlainFrame() { ++Live::frames; }
  ~PlainFrame() override { --Live::frames; }
  void OnFrameCommand();
};

// "document - App" titles.
class PrefixFrame : public PlainFrame {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override {
    cs.style |= FWS_PREFIXTITLE;
    return PlainFrame::PreCreateWindow(cs);
  }
};

// Makes its view, then refuses its client area.
class FailingFrame : public PlainFrame {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  BOOL OnCreateClient(CREATESTRUCTW* cs, FwCreateContext* context) override {
    PlainFrame::OnCreateClient(cs, context);
    return FALSE;
  }
};

class ChildFrame : public FwMDIChildWnd {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  ChildFrame() { ++Live::frames; }
  ~ChildFrame() override { --Live::frames; }
  void OnChildCommand();
};

class MainFrame : public FwMDIFrameWnd {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  MainFrame() { ++Live::frames; }
  ~MainFrame() override { --Live::frames; }
  void OnMainCommand();
};

class DocTemplate : public FwMultiDocTemplate {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  using FwMultiDocTemplate::FwMultiDocTemplate;
  void OnTemplateCommand();
};

class DocApp : public plat::test::TestApp {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  DocApp() : plat::test::TestApp(u"App") {}
  void AddToRecentFileList(LPCWSTR path) override;
  void OnAppCommand();
  std::vector<std::u16string> recent;
};

// What ran, in order.
std::vector<std::string>& Log();

// The routing ids: each class handles its own.
inline constexpr UINT kViewCmd = 400, kDocCmd = 401, kTemplateCmd = 402, kChildCmd = 403,
                      kMainCmd = 404, kAppCmd = 405;

}  // namespace fwdoc

#endif  // PLATFORM_FRAMEWORK_TESTS_FW_DOC_TEST_CLASSES_H_
