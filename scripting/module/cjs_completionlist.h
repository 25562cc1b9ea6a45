// The list inside the console's completion popup: owner-drawn, each item a
// name with its kind, kept in the order added.
#ifndef SCRIPTING_MODULE_CJS_COMPLETIONLIST_H_
#define SCRIPTING_MODULE_CJS_COMPLETIONLIST_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

// Kinds of completion items.
enum JSApi_CompletionKind : int32_t {
  kJSCompletionObject = 0,
  kJSCompletionConstant = 1,
  kJSCompletionMethod = 2,
  kJSCompletionProperty = 3,
};

class CJS_CompletionList : public FwListBox {
 public:
  static constexpr int kItemHeight = 16;
  // The outline colour of a kind's square (0xBBGGRR); black outside.
  static COLORREF KindColour(int32_t kind);
  static constexpr COLORREF kSelectedBack = RGB(0, 51, 113);

  CJS_CompletionList() = default;
  ~CJS_CompletionList() override;
  CJS_CompletionList(const CJS_CompletionList&) = delete;
  CJS_CompletionList& operator=(const CJS_CompletionList&) = delete;

  // Appends an item; its index, or a negative value when the list refused.
  int AddItem(const CKL_WideString& text, int32_t kind);
  // Inserts an item at index (-1: the end); its index, or a negative value.
  int AddItem(int index, const CKL_WideString& text, int32_t kind);
  // Frees every item record, then empties the list.
  void ResetContent();
  void Clear() { ResetContent(); }
  // False for an index outside the list.
  bool GetItem(int index, CKL_WideString& text, int32_t& kind) const;

  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  // Items stay in insertion order.
  int CompareItem(COMPAREITEMSTRUCT*) override { return 0; }

 protected:
  void OnDestroy() override;

 private:
  struct Record {
    CKL_WideString text;
    int32_t kind;
  };
  void FreeRecords();
};

#endif  // SCRIPTING_MODULE_CJS_COMPLETIONLIST_H_
