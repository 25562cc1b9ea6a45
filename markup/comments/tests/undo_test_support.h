// A setup for the comment undo tests: the undo fixture (undo.pdf) in two
// views with the undo module, the comments module and a recording Comments
// panel loaded, and helpers that read annotations back by "NM".
#ifndef MARKUP_COMMENTS_TESTS_UNDO_TEST_SUPPORT_H_
#define MARKUP_COMMENTS_TESTS_UNDO_TEST_SUPPORT_H_

#include <map>
#include <string>
#include <vector>

#include "markup/base/tests/markup_test_support.h"

class CReader_MarkupAnnotModule;
class CReader_UndoManager;

namespace undo_test {

// The panel of the tests: logs as the markup fakes' panel does and keeps
// the last checkmark it was told per "NM".
class RecordingPanel : public markup_test::FakePanelModule {
 public:
  int32_t RemoveAnnot(CReader_Annot* annot, int32_t relayout) override;
  int32_t SetMarked(CReader_Annot* annot, int32_t marked, int32_t relayout) override;
  void SetShowHideHandler(CReader_CommentShowHideHandler* handler) override { show_hide = handler; }
  int32_t Refresh(CPDF_Document*) override { return ++refreshes, 0; }
  std::map<std::string, int32_t> marked;
  CReader_CommentShowHideHandler* show_hide = nullptr;
  int32_t refreshes = 0;
  static RecordingPanel* current;
};

struct UndoSetup : markup_test::MarkupSetup {
  // with_property_box also loads the "PropertyBox" module; file is a
  // fixture of this folder in place of undo.pdf.
  explicit UndoSetup(double zoom = 1.0, bool with_property_box = false,
                     const char* file = "undo.pdf");
  ~UndoSetup();

  CReader_UndoManager* Undo();
  // Adds the item to the document's undo manager.
  void Add(CReader_UndoItem* item);
  // The dictionary of page 0 (or page_index) whose "NM" is name, found in
  // "Annots"; null when it is not there.
  CPDF_Dictionary* Dict(const std::string& name, int32_t page_index = 0);
  // Whether the page holds an object for the annotation named name.
  bool OnPage(const std::string& name, int32_t page_index = 0);
  // The "M" of the dictionary named name, empty when absent.
  std::string ModDate(const std::string& name);
  // Selects the annotations named, in order.
  void Select(const std::vector<std::string>& names);

  CReader_MarkupAnnotModule* module = nullptr;
};

}  // namespace undo_test

#endif  // MARKUP_COMMENTS_TESTS_UNDO_TEST_SUPPORT_H_
