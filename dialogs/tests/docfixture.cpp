#include "dialogs/tests/docfixture.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/core/resources/reader_resources.h"
#include "app/objects/document/creader_document.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace dialogs_docfixture {

bool DocFixtureTest::created_registry_ = false;
bool DocFixtureTest::started_engine_ = false;
CKL_CodecModules* DocFixtureTest::codecs_ = nullptr;

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("docprops_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

std::string WritePdf(const std::string& name, const std::vector<std::string>& objects,
                     const std::string& trailer_extra) {
  std::string pdf = "%PDF-1.6\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " +
         trailer_extra + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  const std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << pdf;
  return path;
}

std::string Stream(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

void DocFixtureTest::SetUpTestSuite() {
  created_registry_ = !CPDF_ModuleRegistry::Instance();
  ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  // Compressed streams (embedded font programs) decode through them.
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules()) {
    codecs_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(codecs_);
  }
  started_engine_ = !KL_GetGraphicsModule() && KL_InitGraphicsEngine();
}

void DocFixtureTest::TearDownTestSuite() {
  // Stock fonts hold faces of the engine's font manager: they go first.
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageModule);
  if (started_engine_) KL_DestroyGraphicsEngine();
  if (codecs_) {
    CPDF_ModuleRegistry::Instance()->SetCodecModules(nullptr);
    CKL_CodecModules::Delete(codecs_);
    codecs_ = nullptr;
  }
  if (created_registry_) CPDF_ModuleRegistry::DestroyInstance();
}

void DocFixtureTest::SetUp() {
  Reader_RegisterProgramResources();
  Reader_SetApp(&reader);
}

void DocFixtureTest::TearDown() {
  Reader_SetApp(nullptr);
  for (const std::string& path : written) std::filesystem::remove(path);
}

std::unique_ptr<CReader_PDFDoc> DocFixtureTest::OpenDoc(const std::string& path) {
  written.push_back(path);
  auto doc = std::make_unique<CReader_PDFDoc>();
  doc->SetDocumentObject(std::make_unique<CReader_Document>(doc.get()));
  const CKL_WideString wide = CKL_WideString::FromUTF8(path.c_str());
  doc->SetFilePath(wide);
  if (doc->Open(static_cast<const char16_t*>(wide), 1) != 1) return nullptr;
  doc->HandOverToDocumentObject();
  return doc;
}

}  // namespace dialogs_docfixture
