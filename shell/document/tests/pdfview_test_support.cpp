#include "shell/document/tests/pdfview_test_support.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/core/config/creader_runtimestate.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"

namespace pdfview_test {

std::string MakePdf(int count, const std::string& extra) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R" + extra + " >>", ""};
  std::string kids;
  for (int i = 0; i < count; ++i) {
    const int page = static_cast<int>(objects.size()) + 1;
    kids += std::to_string(page) + " 0 R ";
    const std::string content = "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj ET";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                      std::to_string(page + 1) +
                      " 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
                      "/BaseFont /Helvetica >> >> >> >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>";
  return WritePdfObjects(objects);
}

std::string WritePdfObjects(const std::vector<std::string>& objects,
                            const std::string& trailer_extra) {
  std::string out = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R" +
         trailer_extra + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// The core's modules that pages need, made once for the process.
void EnsureModules() {
  static const bool ready = [] {
    if (!CPDF_ModuleRegistry::Instance()) CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->InitRenderModule(new CPDF_PageRenderModule);
    registry->SetCodecModules(CKL_CodecModules::New());
    if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
    return true;
  }();
  (void)ready;
}

void PDFViewFixture::SetUp() {
  // The run-time state lives for the process with its text-view font;
  // made before the session, the font is not counted as this test's.
  (void)Reader_GetRuntimeState();
  ui_ = std::make_unique<plat::test::UiSession>();
  plat::RegisterSystemControls();
  KL_InitWindowsDevices(false);
  EnsureModules();
  CPDFView::SetViewMode(0);
  dir_ = std::filesystem::temp_directory_path() /
         ("pdfview_test_" + std::to_string(::getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir_);
}

void PDFViewFixture::TearDown() {
  templates_.clear();
  if (Main() && IsWindow(Main()->m_hWnd)) DestroyWindow(Main()->m_hWnd);
  if (app_) app_->ExitInstance();
  app_.reset();
  ui_->RunUntilIdle();
  // Gone before a next SetUp makes its own, so each session restores what
  // it found.
  ui_.reset();
  CPDFView::SetViewMode(0);
  std::filesystem::remove_all(dir_);
}

void PDFViewFixture::Start(std::vector<const char*> args) {
  args.insert(args.begin(), "kelstreader");
  plat::SetCommandLineArguments(static_cast<int>(args.size()), args.data());
  app_ = std::make_unique<CReaderWinApp>();
  ASSERT_TRUE(app_->InitInstance());
  ASSERT_NE(Main(), nullptr);
  ui_->Settle();
  Reader_RegisterDocumentWindowClasses();
}

std::string PDFViewFixture::Write(const std::string& name, const std::string& bytes) {
  const std::string path = (dir_ / name).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

CPDFView* PDFViewFixture::Open(const std::string& path) {
  templates_.push_back(std::make_unique<CKelstMultiDocTemplate>(
      kReaderPDFTemplateId, &CPDFDoc::kClass, &CPDFChildFrame::kClass, &CPDFView::kClass));
  const std::u16string wide(path.begin(), path.end());
  FwDocument* doc =
      templates_.back()->OpenDocumentFile(reinterpret_cast<LPCWSTR>(wide.c_str()), TRUE);
  ui_->Settle();
  if (!doc) return nullptr;
  KL_POSITION pos = doc->GetFirstViewPosition();
  return pos ? FwDynamicDowncast<CPDFView>(doc->GetNextView(pos)) : nullptr;
}

void PDFViewFixture::WaitForPageList(CPDFView* view) {
  for (int i = 0; i < 500 && view->IsPageListWorkerRunning(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ui_->RunUntilIdle();
  }
  ui_->Settle();
}

std::vector<std::u16string> PDFViewFixture::Strings(CPDFView* view) {
  std::vector<std::u16string> out;
  if (const auto* strings = view->GetPageNumberStrings())
    for (const CKL_WideString& s : *strings) out.emplace_back(static_cast<const char16_t*>(s));
  return out;
}

}  // namespace pdfview_test
