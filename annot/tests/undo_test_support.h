// What the undo tests share: a document that keeps private data (where the
// undo manager keeps its history) as the program's documents do, an undo
// step that counts, and one that puts an annotation's rectangle back.
#ifndef ANNOT_TESTS_UNDO_TEST_SUPPORT_H_
#define ANNOT_TESTS_UNDO_TEST_SUPPORT_H_

#include <map>
#include <utility>

#include "annot/undo/creader_undoitem.h"
#include "app/objects/document/ireader_document.h"
#include "base/ckl_rect.h"
#include "pdf/document/cpdf_dictionary.h"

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

// "Rect": puts the rectangle before the edit back into "Rect" on undo and
// the one after it on redo.
class RectUndo : public CReader_UndoItem {
 public:
  // The dictionary is borrowed; it outlives the item.
  RectUndo(CPDF_Dictionary* dict, const CKL_FloatRect& before, const CKL_FloatRect& after)
      : dict_(dict), before_(before), after_(after) {}
  void Undo() override { dict_->PutRect("Rect", before_); }
  void Redo() override { dict_->PutRect("Rect", after_); }
  CKL_WideString GetCaption() override { return u"Rect"; }
  void Release() override { delete this; }

 private:
  CPDF_Dictionary* dict_;
  CKL_FloatRect before_;
  CKL_FloatRect after_;
};

}  // namespace annot_test

#endif  // ANNOT_TESTS_UNDO_TEST_SUPPORT_H_
