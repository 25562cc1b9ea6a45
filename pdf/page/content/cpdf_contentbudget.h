// What one top-level parse (a page, or a form, glyph procedure or pattern
// cell parsed as its own list) may spend in all, counted through every
// nested interpreter and form loader it starts, and the chain of form
// streams being parsed, so that a form already on the chain is not run
// again. Hostile content (forms drawing themselves, or chains of forms
// each drawing the next many times) would otherwise multiply its work with
// every level of nesting.
#ifndef PDF_PAGE_CONTENT_CPDF_CONTENTBUDGET_H_
#define PDF_PAGE_CONTENT_CPDF_CONTENTBUDGET_H_

#include <vector>

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_ContentBudget {
 public:
  // Page objects one top-level parse creates at most.
  static constexpr KL_UINT64 kMaxObjects = 1u << 22;
  // Bytes of nested form content one top-level parse tokenizes at most.
  static constexpr KL_UINT64 kMaxFormBytes = 256u << 20;

  CPDF_ContentBudget();

  // The budget of the parse running on this thread, null outside one.
  static CPDF_ContentBudget* Current();
  // Lowers (or, with zeros, restores) the limits of budgets made afterwards;
  // for tests.
  static void SetLimitsForTesting(KL_UINT64 max_objects, KL_UINT64 max_form_bytes);

  // Counts one new object; false (and exhausted from then on) past the
  // limit.
  bool ChargeObject();
  // Counts the bytes of a nested form's content before it is tokenized;
  // false (and exhausted) when they do not fit.
  bool ChargeFormBytes(KL_UINT64 size);
  bool IsExhausted() const { return exhausted_; }

  // The form streams being parsed, outermost first.
  bool IsOnChain(const CPDF_Stream* stream) const;
  void PushForm(const CPDF_Stream* stream) { chain_.push_back(stream); }
  void PopForm() {
    if (!chain_.empty()) chain_.pop_back();
  }

  // Installs a budget for this thread while it lives, unless one is already
  // installed (then the running parse's budget goes on being used).
  class Scope {
   public:
    explicit Scope(CPDF_ContentBudget* budget);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    bool installed_ = false;
  };

 private:
  KL_UINT64 objects_left_;
  KL_UINT64 bytes_left_;
  bool exhausted_ = false;
  std::vector<const CPDF_Stream*> chain_;
};

#endif  // PDF_PAGE_CONTENT_CPDF_CONTENTBUDGET_H_
