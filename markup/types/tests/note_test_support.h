// The note module loaded over a small generated document: pages of
// 612 x 792 with the rotations the test gives, laid out one below the
// other (page i at y = 1000 i, 1 pixel per point) in the page views of the
// fake page window; the property box, undo, annotation framework, a
// recording Comments panel, a recording comments module with a "Comments"
// toolbar, and the note module in their places of the module table; a
// main frame whose menu bar has a "Comments" menu.
#ifndef MARKUP_TYPES_TESTS_NOTE_TEST_SUPPORT_H_
#define MARKUP_TYPES_TESTS_NOTE_TEST_SUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "app/objects/tests/view_test_fakes.h"
#include "app/objects/ui/creader_toolbars.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/types/note/creader_textannot.h"
#include "markup/types/note/creader_textannothandler.h"
#include "markup/types/note/creader_textannotmodule.h"
#include "markup/types/note/creader_textannottool.h"
#include "markup/types/tests/textmarkup_test_support.h"
#include "pdf/document/cpdf_parser.h"
#include "tools/text/tests/select_tool_test_util.h"

namespace note_test {

// The recording comments module with a "Comments" toolbar of its own.
class NoteComments : public markup_test::FakeCommentsModule {
 public:
  CReader_Toolbar* GetToolbar(const CKL_ByteString& name) override {
    return name == "Comments" ? &toolbar : nullptr;
  }
  void RegisterNewAnnot(CReader_Annot* annot) override;
  CReader_Toolbar toolbar;
};

// The recording Comments panel, also for the dictionary forms.
class NotePanel : public markup_test::FakePanelModule {
 public:
  using markup_test::FakePanelModule::AddAnnot;
  using markup_test::FakePanelModule::RemoveAnnot;
  using markup_test::FakePanelModule::SelectAnnot;
  int32_t AddAnnot(CPDF_Dictionary* dict, int32_t page_index, int32_t relayout, int32_t expanded,
                   CPDF_Document* document, int32_t apply_hidden) override;
  int32_t RemoveAnnot(CReader_Annot* annot, int32_t relayout) override;
  int32_t SelectAnnot(CPDF_Dictionary* dict, CPDF_Document* document) override;
};

struct NoteOptions {
  std::vector<int> rotations{0};
  bool comments = true;
  int view_rotation = 0;
  bool tabbed = false;
};

class NoteReader : select_tool_test::UiHooksInstalled {
 public:
  explicit NoteReader(NoteOptions options = {});
  ~NoteReader();
  NoteReader(const NoteReader&) = delete;
  NoteReader& operator=(const NoteReader&) = delete;

  bool ok() const { return ok_; }
  CReader_TextAnnotModule* module() { return Reader_FindTextAnnotModule(&f.app); }
  CReader_TextAnnotTool* tool() { return module() ? module()->GetTool() : nullptr; }
  CReader_TextAnnotHandler* handler() { return module() ? module()->GetHandler() : nullptr; }
  CReader_UndoManager* undo();
  CReader_PageView* view(int32_t page) { return views_[page]; }
  CReader_Menu* CommentsMenu();
  CReader_Toolbar* CommentsToolbar();
  // Makes the tool of that name current through the frame's tool switch.
  void Use(const char* name);
  std::string CurrentTool();
  // The device point of page point (x, y) of the page.
  POINT Device(int32_t page, float x, float y);
  // Presses at page point (x, y) and releases `dx` pixels to the right,
  // under the note tool.
  CReader_TextAnnot* Click(int32_t page, float x, float y, int32_t dx = 0);
  // The page's note objects, in list order.
  std::vector<CReader_TextAnnot*> Notes(int32_t page);
  // The number of the page's annotations of the subtype.
  int32_t Count(int32_t page, const char* subtype);

  plat::test::UiSession session;
  FwApp program{u"Pagory"};
  app_test::AppFixture f;
  select_tool_test::PermissionOwner owner;
  CReader_Document document{&owner};
  view_test::FakeViewHost host;
  CReader_DocView doc_view;
  std::unique_ptr<view_test::FakePageWindow> window;
  textmarkup_test::MenuFrameHost menu_host{&f.app};

 private:
  std::string file_;
  CPDF_Parser parser_;
  std::vector<CReader_PageView*> views_;
  bool ok_ = false;
};

std::string Utf8(const CKL_WideString& text);
// The numbers of the dictionary's array entry.
std::vector<float> Numbers(CPDF_Dictionary* dict, const char* key);

}  // namespace note_test

#endif  // MARKUP_TYPES_TESTS_NOTE_TEST_SUPPORT_H_
