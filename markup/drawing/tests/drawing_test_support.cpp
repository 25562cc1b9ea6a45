#include "markup/drawing/tests/drawing_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "markup/base/creader_markupannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"

namespace drawing_test {

std::string Data(const std::string& name) {
  return name.size() && name[0] == '/' ? name : std::string(PAGORY_TEST_DATA) + "/" + name;
}

DrawingSetup::DrawingSetup(const std::string& file, const std::string& tool)
    : parser(pdftest::Open(Data(file))) {
  EXPECT_TRUE(parser) << file;
  if (!parser) return;
  session = std::make_unique<DrawingSession>(&fixture.app, parser->GetDocument());
  session->line.tool = session->polyline.tool = session->polygon.tool = tool;
  page = session->LoadPage(0);
  EXPECT_NE(page, nullptr);
}

DrawingSetup::~DrawingSetup() { session.reset(); }

void DrawingSetup::Missing(const std::string& name) {
  ADD_FAILURE() << "no drawing object " << name << " of that class";
}

CPDF_Document* DrawingSetup::Document() { return parser ? parser->GetDocument() : nullptr; }

CPDF_Stream* NormalStream(CReader_MarkupAnnot* annot) {
  CPDF_Dictionary* dict = annot ? annot->GetAnnotDict() : nullptr;
  CPDF_Dictionary* ap = dict ? dict->GetDict("AP") : nullptr;
  return ap ? ap->GetStream("N") : nullptr;
}

std::string Content(CReader_MarkupAnnot* annot) {
  CPDF_Stream* stream = NormalStream(annot);
  if (!stream || !stream->GetRawData()) return "";
  return std::string(reinterpret_cast<const char*>(stream->GetRawData()), stream->GetRawSize());
}

std::string RectText(CReader_MarkupAnnot* annot) {
  CKL_FloatRect rect = annot ? annot->GetRect() : CKL_FloatRect();
  char text[160];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f", rect.left, rect.right, rect.bottom,
                rect.top);
  return text;
}

bool HaveTool(const std::string& tool) {
  int status = -1;
  pdftest::Shell("command -v " + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

bool HavePython(const std::string& module) {
  int status = -1;
  pdftest::Shell(PAGORY_PYTHON " -c 'import " + module + "' 2>/dev/null", &status);
  return status == 0;
}

std::string QpdfKeys(const std::string& path, const std::string& name) {
  return pdftest::Shell("qpdf --json=2 --json-key=qpdf " + pdftest::Quote(path) +
                        " | " PAGORY_PYTHON
                        " -c '\n"
                        "import json, sys\n"
                        "objects = json.load(sys.stdin)[\"qpdf\"][1]\n"
                        "for entry in objects.values():\n"
                        "    value = entry.get(\"value\")\n"
                        "    if isinstance(value, dict) and value.get(\"/NM\") in "
                        "(\"u:\" + sys.argv[1], sys.argv[1]):\n"
                        "        for name in sorted(value):\n"
                        "            print(name, json.dumps(value[name], sort_keys=True))\n"
                        "        break\n"
                        "' " +
                        pdftest::Quote(name));
}

}  // namespace drawing_test
