#include "markup/drawing/tests/drawing_fakes.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/annots/creader_squareannot.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace drawing_test {

CoreModules::CoreModules() {
  if (!CPDF_ModuleRegistry::Instance() && CPDF_ModuleRegistry::CreateInstance()) {
    made_registry_ = true;
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    CKL_CodecModules* codecs = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(codecs);
    codecs_ = codecs;
  }
  if (!KL_GetGraphicsModule()) started_engine_ = KL_InitGraphicsEngine();
}

CoreModules::~CoreModules() {
  // Stock fonts hold faces of the engine's font manager: they go first.
  if (made_registry_) CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  if (started_engine_) KL_DestroyGraphicsEngine();
  if (made_registry_) {
    CPDF_ModuleRegistry::Instance()->SetCodecModules(nullptr);
    CKL_CodecModules::Delete(static_cast<CKL_CodecModules*>(codecs_));
    CPDF_ModuleRegistry::DestroyInstance();
  }
}

CReader_Annot* DrawingHandler::NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
  if (!core) return nullptr;
  const CKL_ByteString type = GetType();
  const CKL_ByteString intent = dict ? dict->GetString("IT") : CKL_ByteString();
  auto is = [&](const char* tool_name, const char* intent_name) {
    return tool.empty() ? intent == intent_name : tool == tool_name;
  };
  if (type == "Ink") return new CReader_InkAnnot(core, page);
  if (type == "Circle") return new CReader_CircleAnnot(core, page);
  if (type == "Square") return new CReader_SquareAnnot(core, page);
  if (type == "Polygon") {
    if (is("Cloudy", "PolygonCloud")) return new CReader_CloudAnnot(core, page);
    if (is("Area", "PolygonDimension")) return new CReader_AreaAnnot(core, page);
    return new CReader_PolygonAnnot(core, page);
  }
  if (type == "PolyLine") {
    if (is("Perimeter", "PolyLineDimension")) return new CReader_PerimeterAnnot(core, page);
    return new CReader_PolyLineAnnot(core, page);
  }
  if (is("Arrow", "LineArrow")) return new CReader_ArrowAnnot(core, page);
  if (is("Distance", "LineDimension")) return new CReader_DistanceAnnot(core, page);
  return new CReader_LineAnnot(core, page);
}

DrawingSession::DrawingSession(CReader_App* application, CPDF_Document* core)
    : app(application), router(application, nullptr) {
  app->SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
  for (markup_test::MarkupHandler* handler :
       {static_cast<markup_test::MarkupHandler*>(&line),
        static_cast<markup_test::MarkupHandler*>(&polyline),
        static_cast<markup_test::MarkupHandler*>(&polygon),
        static_cast<markup_test::MarkupHandler*>(&ink),
        static_cast<markup_test::MarkupHandler*>(&circle),
        static_cast<markup_test::MarkupHandler*>(&square), &popup})
    router.RegisterHandler(handler);
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(core);
}

DrawingSession::~DrawingSession() {
  document.reset();
  app->SetAnnotEventRouter(nullptr);
}

CReader_Page* DrawingSession::LoadPage(int32_t index) {
  CReader_Page* page = document->GetPage(index);
  if (!page || !page->GetCorePage()) return nullptr;
  page->LoadAnnots();
  return page;
}

std::vector<CReader_MarkupAnnot*> DrawingSession::Objects(CReader_Page* page) {
  std::vector<CReader_MarkupAnnot*> objects;
  if (!page) return objects;
  for (CReader_Annot* annot : page->GetAnnotObjects()) {
    if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot)) objects.push_back(markup);
  }
  return objects;
}

CReader_MarkupAnnot* DrawingSession::Find(const std::string& name) {
  CReader_Page* page = document->GetPage(0);
  if (!page) return nullptr;
  page->GetCorePage();
  for (CReader_MarkupAnnot* annot : Objects(page)) {
    if (markup_test::NameOf(annot) == name) return annot;
  }
  return nullptr;
}

std::string MemoryStore::Key(const char16_t* section, const char16_t* name) {
  return std::string(static_cast<const char*>(CKL_WideString(section).UTF8Encode())) + "/" +
         static_cast<const char*>(CKL_WideString(name).UTF8Encode());
}

bool MemoryStore::WriteInt(const char16_t* section, const char16_t* name, uint32_t value) {
  keys.push_back(Key(section, name));
  ints[Key(section, name)] = value;
  return true;
}

bool MemoryStore::WriteString(const char16_t* section, const char16_t* name, const char16_t* text) {
  keys.push_back(Key(section, name));
  strings[Key(section, name)] = text ? std::u16string(text) : std::u16string();
  return true;
}

uint32_t MemoryStore::ReadInt(const char16_t* section, const char16_t* name, uint32_t fallback) {
  auto it = ints.find(Key(section, name));
  return it == ints.end() ? fallback : it->second;
}

CKL_WideString MemoryStore::ReadString(const char16_t* section, const char16_t* name,
                                       const char16_t* fallback) {
  auto it = strings.find(Key(section, name));
  if (it == strings.end()) return CKL_WideString(fallback);
  return CKL_WideString(it->second.data(), static_cast<int>(it->second.size()));
}

}  // namespace drawing_test
