// The line tool and handler tests' helpers over the drawing setup: the two
// tools and the handler of the module, the line objects of a page, and a
// line made directly on a page.
#ifndef MARKUP_DRAWING_TESTS_LINE_TEST_SUPPORT_H_
#define MARKUP_DRAWING_TESTS_LINE_TEST_SUPPORT_H_

#include <string>
#include <vector>

#include "base/ckl_rect.h"
#include "markup/drawing/tests/ink_test_support.h"

class CReader_LineAnnot;
class CReader_LineAnnotHandler;
class CReader_LineTool;

namespace line_test {

CReader_LineTool* LineTool(ink_test::InkSetup& s);
CReader_LineTool* ArrowTool(ink_test::InkSetup& s);
CReader_LineAnnotHandler* Handler(ink_test::InkSetup& s);
// The line objects of the page in "Annots" order.
std::vector<CReader_LineAnnot*> Lines(ink_test::InkSetup& s, int32_t page_index = 0);
// A red line of width 2 from (x0, y0) to (x1, y1) in page space on page 0,
// with its appearance; made while the Line tool is current.
CReader_LineAnnot* AddLine(ink_test::InkSetup& s, float x0, float y0, float x1, float y1);
// "L" as (x0, y0, x1, y1).
std::vector<float> Points(CReader_LineAnnot* line);
std::string Utf8(const CKL_WideString& text);
std::string UndoText(ink_test::InkSetup& s);

}  // namespace line_test

#endif  // MARKUP_DRAWING_TESTS_LINE_TEST_SUPPORT_H_
