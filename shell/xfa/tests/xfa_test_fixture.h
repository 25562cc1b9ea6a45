// A started reader for the XFA host tests, with documents opened from
// written PDFs into tabs of the main frame.
#ifndef SHELL_XFA_TESTS_XFA_TEST_FIXTURE_H_
#define SHELL_XFA_TESTS_XFA_TEST_FIXTURE_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_runtimestate.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

namespace xfa_test {

// `count` pages of 612 x 792 points with an Info dictionary; extra goes
// into the catalog.
inline std::string MakePdf(int count, const std::string& extra = std::string(),
                           const std::string& info = "<< /Producer (test) >>") {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R" + extra + " >>", "", info};
  std::string kids;
  for (int i = 0; i < count; ++i) {
    kids += std::to_string(objects.size() + 1) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>";
  return pdfview_test::WritePdfObjects(objects, " /Info 3 0 R");
}

inline void EnsureCoreModules() { pdfview_test::EnsureModules(); }

class ReaderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)Reader_GetRuntimeState();
    ui_ = std::make_unique<plat::test::UiSession>();
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    EnsureCoreModules();
    CPDFView::SetViewMode(0);
    dir_ = std::filesystem::temp_directory_path() /
           ("xfa_host_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (Main() && IsWindow(Main()->m_hWnd)) DestroyWindow(Main()->m_hWnd);
    if (app_) app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
    ui_.reset();
    std::filesystem::remove_all(dir_);
  }
  // The application class the test starts.
  virtual std::unique_ptr<CReaderWinApp> MakeApp() { return std::make_unique<CReaderWinApp>(); }
  void Start() {
    const char* args[] = {"kelstreader"};
    plat::SetCommandLineArguments(1, args);
    app_ = MakeApp();
    ASSERT_TRUE(app_->InitInstance());
    ASSERT_NE(Main(), nullptr);
    ui_->Settle();
    Reader_RegisterDocumentWindowClasses();
  }
  CMainFrame* Main() const { return app_ ? app_->GetMainFrame() : nullptr; }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The view of the PDF opened in a tab of the main frame, or null.
  CPDFView* Open(const std::string& path) {
    const std::u16string wide(path.begin(), path.end());
    FwDocument* doc = Main()->OpenPDFDocument(CKL_WideString(wide.c_str()));
    ui_->Settle();
    if (!doc) return nullptr;
    KL_POSITION pos = doc->GetFirstViewPosition();
    return pos ? FwDynamicDowncast<CPDFView>(doc->GetNextView(pos)) : nullptr;
  }

  std::unique_ptr<plat::test::UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
  std::filesystem::path dir_;
};

}  // namespace xfa_test

#endif  // SHELL_XFA_TESTS_XFA_TEST_FIXTURE_H_
