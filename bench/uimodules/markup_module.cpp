// The "MarkupProbe" module of uiprobe's --markup-module: handlers over the
// markup handler base for "Square", "Circle" and "Text" that move whole
// annotations, so the base runs in the program before the type handlers
// exist. Installed after the test modules, so its "Square" handler replaces
// the "AnnotProbe" one when both are given.
#include "annot/annots/creader_annotcapture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_module.h"
#include "bench/uimodules/uimodules.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuphandler.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace markup_module {

// A markup object that answers its dictionary's subtype.
class ProbeAnnot final : public CReader_MarkupAnnot {
 public:
  using CReader_MarkupAnnot::CReader_MarkupAnnot;
  CKL_ByteString GetSubtype() override {
    CPDF_Dictionary* dict = GetAnnotDict();
    return dict ? dict->GetString("Subtype") : CKL_ByteString();
  }
};

class ProbeHandler final : public CReader_MarkupHandler {
 public:
  ProbeHandler(CReader_App* app, const char* type) : CReader_MarkupHandler(app), type_(type) {}
  ~ProbeHandler() override = default;

  int32_t CanHandle(CReader_Annot*) override { return 1; }
  int32_t IsSelectable(const CKL_ByteString&) override { return 1; }
  int32_t CanResize(const CKL_ByteString&) override { return 1; }
  int32_t CanMove(const CKL_ByteString&) override { return 1; }
  CKL_ByteString GetType() override { return CKL_ByteString(type_); }
  CKL_ByteString GetName() override { return CKL_ByteString("MarkupProbe") + type_; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override {
    CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
    return core ? new ProbeAnnot(core, page) : nullptr;
  }
  void ReleaseAnnot(CReader_Annot* annot) override { delete annot; }
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return 1; }
  CKL_WideString GetKindTitle(const CKL_ByteString&) override { return CKL_WideString(u"Markup"); }

 private:
  const char* type_;
};

class MarkupModule final : public CReader_Module {
 public:
  explicit MarkupModule(CReader_App* app)
      : square_(app, "Square"), circle_(app, "Circle"), text_(app, "Text") {
    if (CReader_AnnotCapture* router = CReader_AnnotCapture::FromApp(app))
      for (ProbeHandler* handler : {&square_, &circle_, &text_}) router->RegisterHandler(handler);
  }
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("MarkupProbe"); }

 private:
  ProbeHandler square_;
  ProbeHandler circle_;
  ProbeHandler text_;
};

CReader_Module* MakeMarkupModule(HINSTANCE, CReader_App* app) { return new MarkupModule(app); }

}  // namespace markup_module

void UiModules_InstallMarkupModule() {
  Reader_AddTestModuleFactory(markup_module::MakeMarkupModule);
}
