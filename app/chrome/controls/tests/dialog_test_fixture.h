// A fixture for the controls' tests that host their controls in a dialog
// made from a template: the template is kept while the dialog lives, and
// the dialog goes at the end of each test, its last messages run.
#ifndef APP_CHROME_CONTROLS_TESTS_DIALOG_TEST_FIXTURE_H_
#define APP_CHROME_CONTROLS_TESTS_DIALOG_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/dialog_template_writer.h"
#include "platform/framework/fw_dialog.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace chrome_test {

class DialogTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseDialog(); }

  // Keeps the template for a dialog made later.
  void KeepTemplate(const plat::DialogTemplateWriter& writer) {
    writer_ = std::make_unique<plat::DialogTemplateWriter>(writer);
  }
  // Keeps the template and makes the dialog from it; called through
  // ASSERT_NO_FATAL_FAILURE.
  void CreateDialog(const plat::DialogTemplateWriter& writer) {
    KeepTemplate(writer);
    ASSERT_TRUE(dialog_.CreateIndirect(writer_->Get()));
  }
  void CloseDialog() {
    if (dialog_.m_hWnd) dialog_.DestroyWindow();
    ui.RunUntilIdle();
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  std::unique_ptr<plat::DialogTemplateWriter> writer_;
  FwDialog dialog_;
};

}  // namespace chrome_test

#endif  // APP_CHROME_CONTROLS_TESTS_DIALOG_TEST_FIXTURE_H_
