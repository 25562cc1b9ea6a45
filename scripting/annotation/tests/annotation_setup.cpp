#include "scripting/annotation/tests/annotation_setup.h"

#include <iterator>

#include "app/objects/document/creader_page.h"
#include "js/api/cjs_classdef.h"
#include "markup/base/creader_markupannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "scripting/annotation/cjs_annotation.h"
#include "scripting/annotation/jsannot_writers.h"
#include "scripting/document/cjs_readerdocument.h"

namespace annotation_setup {

int g_reset_count = 0;

namespace {

class RecordingMarkup : public CReader_MarkupAnnot {
 public:
  using CReader_MarkupAnnot::CReader_MarkupAnnot;
  void ResetAppearance() override { ++g_reset_count; }
};

class RecordingBase : public CReader_BaseAnnot {
 public:
  using CReader_BaseAnnot::CReader_BaseAnnot;
  void ResetAppearance() override { ++g_reset_count; }
};

// Markup subtypes get markup objects (with their popup parts); links,
// popups and the lower-case circle plain ones.
class AnnotMaker : public router_test::TestHandler {
 public:
  AnnotMaker(const char* type, bool markup, std::vector<std::string>* log)
      : TestHandler(type, log), markup_(markup) {}
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override {
    CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
    if (!core) return nullptr;
    if (!markup_) return new RecordingBase(core, page);
    auto* annot = new RecordingMarkup(core, page);
    annot->LoadPopup();
    return annot;
  }
  void ReleaseAnnot(CReader_Annot* annot) override { delete annot; }

 private:
  bool markup_;
};

constexpr const char* kMarkupTypes[] = {"Caret",     "Circle",    "FileAttachment", "FreeText",
                                        "Highlight", "Ink",       "Line",           "Polygon",
                                        "PolyLine",  "Sound",     "Square",         "Squiggly",
                                        "Stamp",     "StrikeOut", "Text",           "Underline"};
constexpr const char* kPlainTypes[] = {"Link", "Popup", "circle"};

class TestDocumentImpl : public CJS_ReaderDocumentImpl {
 public:
  using CJS_ReaderDocumentImpl::CJS_ReaderDocumentImpl;
  bool bindAnnot(CJS_ContextKey* context_key, const CJS_ArgumentList& arguments,
                 CJS_TypedValue& result, CKL_WideString&) {
    CReader_Document* document = GetReaderDocument();
    if (!document || arguments.GetSize() < 2) return false;
    CReader_Page* page = document->GetPage(arguments.GetAt(0).ToInteger());
    if (!page) return false;
    const CKL_WideString nm = arguments.GetAt(1).ToWideString();
    for (int32_t i = 0; i < page->CountAnnots(); ++i) {
      CReader_Annot* annot = page->GetAnnot(i);
      CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
      if (!dict || dict->GetWideText("NM") != nm) continue;
      if (nm.IsEmpty() && dict->GetString("Subtype") == "Popup") continue;
      return JSApi_NewAnnotationObject(context_key, this, annot, result);
    }
    return false;
  }
};

std::vector<CJS_MethodSpec>& TestMethods() {
  static std::vector<CJS_MethodSpec> methods = [] {
    auto base = CJS_ReaderDocumentImpl::GetMethodTable();
    std::vector<CJS_MethodSpec> all(base.begin(), base.end());
    all.push_back(JSAPI_METHOD(TestDocumentImpl, bindAnnot, 2));
    return all;
  }();
  return methods;
}

std::span<const CJS_MethodSpec> TestMethodTable() { return TestMethods(); }

int DefineTestDocument(JSRuntimeKey* key, int object_type) {
  return JSApi_DefineClass(key, CJS_ReaderDocumentImpl::kClassName, object_type,
                           JSApi_ConstructObject<CJS_Document, TestDocumentImpl>,
                           JSApi_DestructObject, {}, CJS_ReaderDocumentImpl::GetPropertyTable(),
                           TestMethodTable());
}

}  // namespace

void InstallTestClasses() {
  JSApi_InstallFieldClasses();
  JSApi_InstallDocumentClasses();
  JSApi_InstallAnnotationClasses();
  JSAnnot_SetPopupOpener(Reader_OpenMarkupPopup);
  JSApi_InstallClassStep(kJSStepDocument,
                         {DefineTestDocument, CJS_Document::GetConstantTable,
                          CJS_ReaderDocumentImpl::GetPropertyTable, TestMethodTable, nullptr});
}

AnnotMakers::AnnotMakers() {
  for (const char* type : kMarkupTypes)
    makers.push_back(std::make_unique<AnnotMaker>(type, true, &maker_log));
  for (const char* type : kPlainTypes)
    makers.push_back(std::make_unique<AnnotMaker>(type, false, &maker_log));
}

AnnotMakers::~AnnotMakers() = default;

AnnotSetup::AnnotSetup(const char* file) : FieldSetup(file) {
  for (auto& maker : makers) router.RegisterHandler(maker.get());
}

CReader_Annot* AnnotSetup::Find(int32_t page_index, const char* nm) {
  CReader_Page* page = document ? document->GetPage(page_index) : nullptr;
  if (!page) return nullptr;
  for (int32_t i = 0; i < page->CountAnnots(); ++i) {
    CPDF_Dictionary* dict = JSAnnot_GetDict(page->GetAnnot(i));
    if (dict && forms_test::Utf8(dict->GetWideText("NM")) == nm) return page->GetAnnot(i);
  }
  return nullptr;
}

std::string AnnotSetup::Run(const std::string& script) {
  engine_provider.host.console.clear();
  CKL_WideString info;
  const bool ok =
      field_setup::RunDocumentScript(document.get(), forms_test::Wide(script.c_str()), info);
  std::string out;
  for (const std::string& line : engine_provider.host.console)
    out += (out.empty() ? "" : "\n") + line;
  if (!ok) {
    std::string message = forms_test::Utf8(info);
    const size_t start = message.find("] : ");
    if (start != std::string::npos) message = message.substr(start + 4);
    out += (out.empty() ? "" : "\n") + std::string("error: ") + message;
  }
  return out;
}

}  // namespace annotation_setup
