// Fakes of the drawing tests and fuzz targets, free of the test framework:
// a handler that makes the drawing annotation objects as the drawing
// module's handlers do, a session that opens a document with the handlers
// in the application's router, and a settings store in memory.
#ifndef MARKUP_DRAWING_TESTS_DRAWING_FAKES_H_
#define MARKUP_DRAWING_TESTS_DRAWING_FAKES_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/ireader_docowner.h"
#include "markup/base/tests/markup_fakes.h"

class CPDF_Document;
class CReader_App;
class CReader_Document;
class CReader_Page;

namespace drawing_test {

// Makes the objects of Line, PolyLine, Polygon, Ink, Circle and Square
// annotations. The class
// is the one of the tool named in `tool` ("Cloudy", "Area", "Perimeter",
// "Arrow", "Distance"); with no tool named, the one of the annotation's
// intent.
class DrawingHandler : public markup_test::MarkupHandler {
 public:
  explicit DrawingHandler(const char* type) : markup_test::MarkupHandler(type, true) {}
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override;
  void OnLoaded(CReader_Annot*) override {}

  std::string tool;
};

// The process-wide PDF modules that fonts need (the registry with the page
// data module and codecs, the graphics engine), made when missing and
// released with the object.
class CoreModules {
 public:
  CoreModules();
  ~CoreModules();
  CoreModules(const CoreModules&) = delete;
  CoreModules& operator=(const CoreModules&) = delete;

 private:
  bool made_registry_ = false;
  bool started_engine_ = false;
  void* codecs_ = nullptr;
};

class FullOwner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return CKL_WideString(); }
  uint32_t GetPermissions() override { return 0xFFFFFFFF; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
};

// A document over a core document with the drawing handlers (and a plain
// one for "Popup") in the application's router. Borrowed: the application
// and the core document outlive the session.
class DrawingSession {
 public:
  DrawingSession(CReader_App* app, CPDF_Document* document);
  ~DrawingSession();

  // Borrowed: the page with its annotation objects loaded, or null.
  CReader_Page* LoadPage(int32_t index);
  // The drawing objects of the page in "Annots" order.
  std::vector<CReader_MarkupAnnot*> Objects(CReader_Page* page);
  // The object whose "NM" is the name on page 0, or null.
  CReader_MarkupAnnot* Find(const std::string& name);

  CReader_App* app;
  CReader_AnnotCapture router;
  DrawingHandler line{"Line"};
  DrawingHandler polyline{"PolyLine"};
  DrawingHandler polygon{"Polygon"};
  DrawingHandler ink{"Ink"};
  DrawingHandler circle{"Circle"};
  DrawingHandler square{"Square"};
  markup_test::MarkupHandler popup{"Popup", false};
  FullOwner owner;
  std::unique_ptr<CReader_Document> document;
};

// A settings store in memory: the writes in order as "section/key", and
// the values.
class MemoryStore : public CReader_SettingsStore {
 public:
  bool WriteInt(const char16_t* section, const char16_t* name, uint32_t value) override;
  bool WriteString(const char16_t* section, const char16_t* name, const char16_t* text) override;
  uint32_t ReadInt(const char16_t* section, const char16_t* name, uint32_t fallback) override;
  CKL_WideString ReadString(const char16_t* section, const char16_t* name,
                            const char16_t* fallback) override;

  static std::string Key(const char16_t* section, const char16_t* name);
  std::vector<std::string> keys;
  std::map<std::string, uint32_t> ints;
  std::map<std::string, std::u16string> strings;
};

}  // namespace drawing_test

#endif  // MARKUP_DRAWING_TESTS_DRAWING_FAKES_H_
