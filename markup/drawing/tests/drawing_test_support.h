// The setup of the drawing object tests: drawing.pdf (or another file of
// this folder) opened into a document of an application whose router makes
// the drawing objects, page 0 loaded; and readers of what the objects wrote.
#ifndef MARKUP_DRAWING_TESTS_DRAWING_TEST_SUPPORT_H_
#define MARKUP_DRAWING_TESTS_DRAWING_TEST_SUPPORT_H_

#include <memory>
#include <string>

#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "markup/drawing/tests/drawing_fakes.h"

class CPDF_Stream;

namespace drawing_test {

std::string Data(const std::string& name);

struct DrawingSetup {
  // A path of this folder's data, or an absolute path; the handlers make
  // the objects of the tool named (by the intent when empty).
  explicit DrawingSetup(const std::string& file = "drawing.pdf", const std::string& tool = "");
  ~DrawingSetup();
  // The object named `name`, of the class asked; a failure without it.
  template <class T>
  T* Get(const std::string& name) {
    T* object = session ? dynamic_cast<T*>(session->Find(name)) : nullptr;
    if (!object) Missing(name);
    return object;
  }
  void Missing(const std::string& name);
  CPDF_Document* Document();

  CoreModules modules;
  app_test::AppFixture fixture;
  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<DrawingSession> session;
  CReader_Page* page = nullptr;
};

// Borrowed: the annotation's "AP" "N" stream, or null.
CPDF_Stream* NormalStream(CReader_MarkupAnnot* annot);
// The body of the normal appearance as written in memory ("" without one).
std::string Content(CReader_MarkupAnnot* annot);
// "left right bottom top" of "Rect", each "%.3f".
std::string RectText(CReader_MarkupAnnot* annot);

bool HaveTool(const std::string& tool);
bool HavePython(const std::string& module);
// The keys of the annotation named `name` in the file as qpdf --json
// shows them: "key json" lines, sorted by key.
std::string QpdfKeys(const std::string& path, const std::string& name);

}  // namespace drawing_test

#endif  // MARKUP_DRAWING_TESTS_DRAWING_TEST_SUPPORT_H_
