#include "forms/tests/widget_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/objects/document/creader_page.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace widget_test {

std::string DataPath(const std::string& name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

std::string TempPath(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("forms_widget_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

std::string Shell(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return output;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int rc = pclose(pipe);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return output;
}

bool HasTool(const char* tool) {
  int status = 0;
  Shell(std::string("command -v ") + tool, &status);
  return status == 0;
}

WidgetDoc::WidgetDoc(const std::string& fixture, int32_t xfa_kind) {
  // Fonts and images load through the process-wide registry; the first
  // document of a test makes it when no one else has.
  if (!CPDF_ModuleRegistry::Instance()) {
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    codecs_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(codecs_);
  }
  parser = std::make_unique<CPDF_Parser>();
  const std::string path = DataPath(fixture);
  if (parser->OpenFile(CKL_ByteStringView(path.c_str()), false) != CPDF_Parser::kSuccess) {
    ADD_FAILURE() << "cannot open " << path;
    return;
  }
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser->GetDocument());
  document->SetXFAFormDocument(&xfa);
  form = std::make_unique<CReader_InterForm>(document.get(), &service, nullptr);
  CReader_Page* page = document->GetPage(0);
  if (!page || !page->GetCorePage() || !page->GetAnnotList()) {
    ADD_FAILURE() << "no page 0 in " << path;
    return;
  }
  CPDF_AnnotList* list = page->GetAnnotList();
  for (KL_INT32 i = 0; i < list->Count(); ++i) {
    CPDF_Annotation* annot = list->GetAt(i);
    if (!annot || annot->GetSubtype() != "Widget") continue;
    widgets.push_back(std::make_unique<CReader_Widget>(annot, page, form.get(), &service));
  }
  // The kind is the owner's answer from now on (pages were laid out as a
  // plain PDF's).
  owner.xfa_kind = xfa_kind;
  ok_ = true;
}

WidgetDoc::~WidgetDoc() {
  widgets.clear();
  form.reset();
  document.reset();
  parser.reset();
  if (codecs_) {
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(codecs_);
  }
}

CReader_Widget* WidgetDoc::Widget(const std::string& name) {
  for (auto& widget : widgets) {
    const CKL_ByteString full = widget->GetFullName().UTF8Encode();
    const CKL_ByteString nm = widget->GetAnnotName().UTF8Encode();
    if (std::string(full, full.GetLength()) == name || std::string(nm, nm.GetLength()) == name)
      return widget.get();
  }
  ADD_FAILURE() << "no widget " << name;
  return nullptr;
}

bool WidgetDoc::Save(const std::string& path) {
  CPDF_FileWriter writer(parser->GetDocument());
  return writer.BeginFileA(CKL_ByteStringView(path.c_str()), 0);
}

}  // namespace widget_test
