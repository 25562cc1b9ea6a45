#include "print/tests/print_test_util.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "print/job/reader_printstrings.h"

namespace print_test {

namespace {

std::mutex g_log_mutex;
std::vector<std::u16string>* g_log = nullptr;

int32_t RecordMessage(const CKL_WideString& text) {
  std::lock_guard<std::mutex> lock(g_log_mutex);
  if (g_log) g_log->push_back(std::u16string(static_cast<const char16_t*>(text)));
  return 1;
}

class FakeDocumentRef : public CReader_DocumentRef {
 public:
  explicit FakeDocumentRef(CPDF_Document* document)
      : CReader_DocumentRef(nullptr), document_(document) {}
  CPDF_Document* GetPDFDocument() override { return document_; }

 private:
  CPDF_Document* document_;
};

}  // namespace

// Only the outermost core of nested ones sets the modules up and takes them
// back: an inner one must not swap the modules under the outer one's
// documents.
int g_core_depth = 0;

PrintCore::PrintCore() {
  if (g_core_depth++ > 0) return;
  created_registry_ = !CPDF_ModuleRegistry::Instance();
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  modules_ = CKL_CodecModules::New();
  registry->SetCodecModules(modules_);
  registry->InitPageModule(new CPDF_PageDataModule);
  registry->GetFontGlobals();
  KL_InitGraphicsEngine();
  KL_SetGraphicsCodecModules(modules_);
  KL_InitWindowsDevices(false);
  registry->InitRenderModule(new CPDF_PageRenderModule);
}

PrintCore::~PrintCore() {
  if (--g_core_depth > 0) return;
  if (CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance()) {
    registry->InitRenderModule(new CPDF_RenderModule);
    registry->InitPageModule(new CPDF_PageModule);
    registry->SetCodecModules(nullptr);
  }
  KL_DestroyGraphicsEngine();
  if (created_registry_) CPDF_ModuleRegistry::DestroyInstance();
  CKL_CodecModules::Delete(modules_);
}

void WritePdf(const std::string& path, const std::vector<PageSpec>& pages,
              const std::string& catalog_extra) {
  std::vector<std::string> bodies;
  const size_t first_page = 4;
  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(first_page + 2 * i) + " 0 R ";
  bodies.push_back("<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>");
  bodies.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                   " >>");
  bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (size_t i = 0; i < pages.size(); ++i) {
    const size_t content = first_page + 2 * i + 1;
    bodies.push_back("<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> " +
                     pages[i].entries + " /Contents " + std::to_string(content) + " 0 R >>");
    bodies.push_back("<< /Length " + std::to_string(pages[i].content.size()) + " >>\nstream\n" +
                     pages[i].content + "\nendstream");
  }
  std::string file = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t xref = file.size();
  file += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    file += line;
  }
  file += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  std::ofstream(path, std::ios::binary) << file;
}

TempDir::TempDir() {
  std::random_device random;
  dir_ = std::filesystem::temp_directory_path() /
         ("print_test_" + std::to_string(getpid()) + "_" + std::to_string(random()));
  std::filesystem::create_directories(dir_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

MessageLog::MessageLog() {
  std::lock_guard<std::mutex> lock(g_log_mutex);
  g_log = new std::vector<std::u16string>;
  Print_SetMessageHook(RecordMessage);
}

MessageLog::~MessageLog() {
  Print_SetMessageHook(nullptr);
  std::lock_guard<std::mutex> lock(g_log_mutex);
  delete g_log;
  g_log = nullptr;
}

std::vector<std::u16string> MessageLog::Texts() const {
  std::lock_guard<std::mutex> lock(g_log_mutex);
  return g_log ? *g_log : std::vector<std::u16string>();
}

void MessageLog::Clear() {
  std::lock_guard<std::mutex> lock(g_log_mutex);
  if (g_log) g_log->clear();
}

std::string Shell(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  std::array<char, 4096> buffer;
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

bool HaveTool(const std::string& tool) {
  int status = 0;
  Shell("command -v " + tool, &status);
  return status == 0;
}

std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

CReader_DocumentRef* FakePrintSource::OpenDocumentRef() { return new FakeDocumentRef(document_); }

CommaLanguage::CommaLanguage() {
  static int serial = 0;
  dir_ = std::filesystem::temp_directory_path() /
         ("print_lang_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
  std::filesystem::create_directories(dir_ / "lang");
  Reader_SetProgramFolder(CKL_WideString::FromUTF8((dir_.string() + "/").c_str()));
  Reader_SetLanguageFileRequestHook(nullptr);
  constexpr int kFrench = 49014;
  const CKL_WideString name = Reader_GetLanguageFileName(static_cast<KL_UINT16>(kFrench));
  std::ofstream(dir_ / "lang" / static_cast<const char*>(name.UTF8Encode()))
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n"
      << "  </Strings>\n</Language>\n";
  std::ofstream(dir_ / "LocalConfig.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <LangId value=\"" << kFrench
      << "\"/>\n  <KeyLang value=\"k\"/>\n</Config>\n";
  Reader_InitLanguage();
  app_ = std::make_unique<CReader_App>();
  Reader_SetApp(app_.get());
}

CommaLanguage::~CommaLanguage() {
  Reader_SetApp(nullptr);
  app_.reset();
  Reader_SelectLanguage(kReaderBuiltinLanguage);
  Reader_SetProgramFolder({});
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace print_test
