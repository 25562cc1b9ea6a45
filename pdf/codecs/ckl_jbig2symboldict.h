// The decoded result of a JBIG2 symbol dictionary segment: its exported
// symbols and, when the segment asked for it, the coding contexts it kept for
// a later dictionary.
#ifndef PDF_CODECS_CKL_JBIG2SYMBOLDICT_H_
#define PDF_CODECS_CKL_JBIG2SYMBOLDICT_H_

#include "base/kl_types.h"
#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2image.h"
#include "pdf/codecs/kl_jbig2.h"

class CKL_JBig2SymbolDict {
 public:
  explicit CKL_JBig2SymbolDict(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}
  // Frees every symbol, the symbol array and, when retained, both context
  // arrays.
  ~CKL_JBig2SymbolDict();
  CKL_JBig2SymbolDict(const CKL_JBig2SymbolDict&) = delete;
  CKL_JBig2SymbolDict& operator=(const CKL_JBig2SymbolDict&) = delete;

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Makes room for capacity symbols, all null. False when memory runs out.
  [[nodiscard]] bool Reserve(KL_INT32 capacity);
  // Appends a symbol (null for a symbol without bitmap), taking ownership.
  // Only within the reserved capacity.
  void Append(KL_JBig2Ptr<CKL_JBig2Image> symbol);

  KL_INT32 GetCount() const { return count_; }
  // Borrowed: valid for the dictionary's life; null for a symbol without
  // bitmap.
  CKL_JBig2Image* GetSymbol(KL_INT32 index) const { return symbols_[index]; }
  CKL_JBig2Image* const* GetSymbols() const { return symbols_; }

  // Takes ownership of the context arrays (of the given numbers of
  // entries) a later dictionary may start from; either may be null.
  void RetainContexts(KL_JBig2Array<CKL_JBig2ArithCtx> generic, size_t generic_count,
                      KL_JBig2Array<CKL_JBig2ArithCtx> refinement, size_t refinement_count);
  bool AreContextsRetained() const { return contexts_retained_; }
  // Borrowed: valid for the dictionary's life; null when not retained.
  const CKL_JBig2ArithCtx* GetGenericContexts() const { return generic_contexts_; }
  const CKL_JBig2ArithCtx* GetRefinementContexts() const { return refinement_contexts_; }
  size_t GetGenericContextCount() const { return generic_count_; }
  size_t GetRefinementContextCount() const { return refinement_count_; }

 private:
  IKL_JBig2Allocator* allocator_;
  KL_INT32 count_ = 0;
  KL_INT32 capacity_ = 0;
  CKL_JBig2Image** symbols_ = nullptr;
  bool contexts_retained_ = false;
  CKL_JBig2ArithCtx* generic_contexts_ = nullptr;
  CKL_JBig2ArithCtx* refinement_contexts_ = nullptr;
  size_t generic_count_ = 0;
  size_t refinement_count_ = 0;
};

#endif  // PDF_CODECS_CKL_JBIG2SYMBOLDICT_H_
