// An event sink that behaves as the form edit widget does toward its
// engine: it loads a page while the engine says it is used, keeps every undo
// record it is given, answers validation as the test asks, and logs the
// notifications for the tests to read.
#ifndef XFA_FOUNDATION_EDIT_TESTS_RECORDING_SINK_H_
#define XFA_FOUNDATION_EDIT_TESTS_RECORDING_SINK_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/ckl_texteditpage.h"
#include "xfa/foundation/edit/ikl_texteditsink.h"

class TextEditRecordingSink final : public IKL_TextEditEventSink {
 public:
  void OnCaretChanged(CKL_TextEditEngine*, KL_INT32 page, bool by_point) override {
    ++caret_changes;
    last_caret_by_point = by_point;
    (void)page;
  }
  void OnTextChanged(CKL_TextEditEngine*, const KL_TextEditChange& change) override {
    ++text_changes;
    last_change = change;
  }
  void OnPageCountChanged(CKL_TextEditEngine* engine) override {
    ++page_count_changes;
    last_page_count = engine->CountPages();
  }
  void OnSelectionChanged(CKL_TextEditEngine*) override { ++selection_changes; }
  void OnPageLoad(CKL_TextEditEngine* engine, KL_INT32 page, KL_INT32) override {
    ++page_uses[page];
    if (CKL_TextEditPage* p = engine->GetPage(page)) p->Load();
  }
  void OnPageUnload(CKL_TextEditEngine* engine, KL_INT32 page, KL_INT32) override {
    --page_uses[page];
    if (CKL_TextEditPage* p = engine->GetPage(page)) p->Unload();
  }
  void OnCaretPageChanged(CKL_TextEditEngine*, KL_INT32 page) override {
    caret_page_changes.push_back(page);
  }
  void OnAddUndoRecord(CKL_TextEditEngine*, const KL_BYTE* record, KL_INT32 size) override {
    records.emplace_back(record, record + size);
  }
  bool OnValidate(CKL_TextEditEngine*, const CKL_WideString& text) override {
    validated.emplace_back(static_cast<const char16_t*>(text), text.GetLength());
    return validator ? validator(validated.back()) : accept;
  }

  // Page uses the engine has begun and not ended, over all pages.
  int OpenPageUses() const {
    int open = 0;
    for (const auto& [page, uses] : page_uses) open += uses;
    return open;
  }

  bool accept = true;
  std::function<bool(const std::u16string&)> validator;
  std::vector<std::vector<uint8_t>> records;
  std::vector<std::u16string> validated;
  std::vector<KL_INT32> caret_page_changes;
  std::map<KL_INT32, int> page_uses;
  KL_TextEditChange last_change;
  bool last_caret_by_point = false;
  int caret_changes = 0;
  int text_changes = 0;
  int page_count_changes = 0;
  int last_page_count = 0;
  int selection_changes = 0;
};

#endif  // XFA_FOUNDATION_EDIT_TESTS_RECORDING_SINK_H_
