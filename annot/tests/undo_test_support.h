// What the undo tests share: a document that keeps private data (where the
// undo manager keeps its history) as the program's documents do, and an
// undo step that counts.
#ifndef ANNOT_TESTS_UNDO_TEST_SUPPORT_H_
#define ANNOT_TESTS_UNDO_TEST_SUPPORT_H_

#include <map>
#include <utility>

#include "annot/undo/creader_undoitem.h"
#include "app/objects/document/ireader_document.h"

namespace annot_test {

// Each datum is released with its free procedure when the document ends.
template <typename Base>
class PrivateDataDoc : public Base {
 public:
  using FreeProc = typename Base::FreeProc;
  ~PrivateDataDoc() {
    for (auto& [key, entry] : data_)
      if (entry.second) entry.second(entry.first);
  }
  void SetPrivateData(void* key, void* data, FreeProc free) override { data_[key] = {data, free}; }
  void* GetPrivateData(void* key) override {
    auto it = data_.find(key);
    return it == data_.end() ? nullptr : it->second.first;
  }

 private:
  std::map<void*, std::pair<void*, FreeProc>> data_;
};

// "Move": Undo counts one up, Redo one down.
class MoveItem : public CReader_UndoItem {
 public:
  // Borrowed; outlives the item.
  explicit MoveItem(int* undone) : undone_(undone) {}
  void Undo() override { ++*undone_; }
  void Redo() override { --*undone_; }
  CKL_WideString GetCaption() override { return u"Move"; }
  void Release() override { delete this; }

 private:
  int* undone_;
};

}  // namespace annot_test

#endif  // ANNOT_TESTS_UNDO_TEST_SUPPORT_H_
