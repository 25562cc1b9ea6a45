// The text markup module loaded over the five-page document of the
// select-text tests: the undo, annotation framework, property toolbar,
// comments and text markup modules in their places of the module table, a
// main frame with a menu bar, the document active in its view.
#ifndef MARKUP_TYPES_TESTS_TEXTMARKUP_TEST_SUPPORT_H_
#define MARKUP_TYPES_TESTS_TEXTMARKUP_TEST_SUPPORT_H_

#include <map>
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/reader_docservices.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/ui/creader_menus.h"
#include "markup/types/textmarkup/creader_textmarkupannot.h"
#include "markup/types/textmarkup/creader_textmarkupmodule.h"
#include "markup/types/textmarkup/creader_textmarkuptool.h"
#include "tools/text/tests/select_tool_test_util.h"

namespace textmarkup_test {

// A main frame with a menu bar of three plain items (the comments module
// adds its "Comments" menu to it).
class MenuFrameHost : public app_test::FakeFrameHost {
 public:
  using app_test::FakeFrameHost::FakeFrameHost;
  int32_t IsTabbedToolbar() override { return tabbed; }
  CReader_MenuBar* GetMenuBar() override { return &bar; }
  CReader_MenuBar bar;
  int32_t tabbed = 0;
};

// The document's text selection as the tools see it: the quads and caret
// the test gives, and a record of the calls.
class FakeSelection : public CReader_DocService, public CReader_TextSelectToolBase {
 public:
  void Release() override { delete this; }
  bool HasSelection() override { return !quads.empty(); }
  bool GetPageQuads(int32_t page_index, CReader_QuadArray& out) override;
  int32_t GetSelectedPageRange(int32_t& first, int32_t& last) override;
  bool GetCaret(int32_t& page_index, CReader_TextCaretPos& out) override {
    page_index = caret_page;
    out = caret;
    return true;
  }
  void OnLButtonDown(CReader_PageView*, int32_t x, int32_t y, int32_t) override {
    calls.push_back("down " + std::to_string(x) + " " + std::to_string(y));
  }
  void OnMouseMove(CReader_PageView*, int32_t, int32_t) override { calls.push_back("move"); }
  void OnLButtonUp(CReader_PageView*, int32_t, int32_t) override { calls.push_back("up"); }
  void DeselectAll() override {
    calls.push_back("deselect");
    quads.clear();
  }
  bool IsPointInRects(float, float, const CKL_RectArray&) override { return false; }

  // Page index to its quads (eight floats each).
  std::map<int32_t, std::vector<std::vector<float>>> quads;
  int32_t caret_page = -1;
  CReader_TextCaretPos caret;
  std::vector<std::string> calls;
};

class Reader : public select_tool_test::Pages {
 public:
  // With `comments` 0 the comments module is left out (no "Comments" menu
  // or toolbar); `before` runs between the comments and the text markup
  // modules.
  explicit Reader(bool comments = true, bool tabbed = false,
                  CReader_ModuleFactory before = nullptr);
  ~Reader();

  CReader_TextMarkupModule* module() { return Reader_FindTextMarkupModule(&f.app); }
  CReader_TextMarkupTool* markup_tool(const char* name) {
    return module() ? module()->FindTool(name) : nullptr;
  }
  CReader_UndoManager* undo();
  // Makes the tool current through the frame's tool switch.
  void Use(const char* name);
  // Borrowed: the document's selection (made on first use).
  FakeSelection* selection();
  // Gives page `page` (0-based) the quads, each a box left, bottom,
  // right, top of upright text.
  void Select(int32_t page, std::vector<CKL_FloatRect> boxes);
  // The page's annotation objects of the subtype, in list order.
  std::vector<CReader_TextMarkupAnnot*> Markups(int32_t page, const char* subtype);

  MenuFrameHost menu_host{&f.app};
};

std::string Utf8(const CKL_WideString& text);
// The numbers of the dictionary's array entry.
std::vector<float> Numbers(CPDF_Dictionary* dict, const char* key);

}  // namespace textmarkup_test

#endif  // MARKUP_TYPES_TESTS_TEXTMARKUP_TEST_SUPPORT_H_
