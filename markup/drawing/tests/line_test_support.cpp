#include "markup/drawing/tests/line_test_support.h"

#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/handlers/creader_lineannothandler.h"
#include "markup/drawing/module/creader_drawingmodule.h"
#include "markup/drawing/tools/creader_linetool.h"

namespace line_test {

CReader_LineTool* LineTool(ink_test::InkSetup& s) {
  return s.module ? s.module->GetLineTool() : nullptr;
}

CReader_LineTool* ArrowTool(ink_test::InkSetup& s) {
  return s.module ? s.module->GetArrowTool() : nullptr;
}

CReader_LineAnnotHandler* Handler(ink_test::InkSetup& s) {
  return s.module ? s.module->GetLineHandler() : nullptr;
}

std::vector<CReader_LineAnnot*> Lines(ink_test::InkSetup& s, int32_t page_index) {
  std::vector<CReader_LineAnnot*> out;
  CReader_Page* page = s.document ? s.document->GetPage(page_index) : nullptr;
  if (!page) return out;
  for (CReader_Annot* annot : page->GetAnnotObjects())
    if (auto* line = dynamic_cast<CReader_LineAnnot*>(annot)) out.push_back(line);
  return out;
}

CReader_LineAnnot* AddLine(ink_test::InkSetup& s, float x0, float y0, float x1, float y1) {
  s.MakeCurrent(LineTool(s));
  CReader_Page* page = s.document ? s.document->GetPage(0) : nullptr;
  auto* line = page ? dynamic_cast<CReader_LineAnnot*>(
                          page->CreateAnnot("Line", CKL_FloatRect(x0, x1, y0, y1)))
                    : nullptr;
  if (!line) return nullptr;
  line->SetFlags(4);
  line->SetColor(0x0000FF, 0);
  line->SetBorderWidth(2);
  line->SetSubject(u"Line");
  line->SetStartPoint(x0, y0);
  line->SetEndPoint(x1, y1);
  line->ResetAppearance();
  return line;
}

std::vector<float> Points(CReader_LineAnnot* line) {
  CKL_PointF a, b;
  line->GetStartPoint(a);
  line->GetEndPoint(b);
  return {a.x, a.y, b.x, b.y};
}

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

std::string UndoText(ink_test::InkSetup& s) {
  return Utf8(s.Undo()->GetUndoMenuText(s.document.get()));
}

}  // namespace line_test
