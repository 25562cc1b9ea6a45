// An appearance stream made once and drawn for every annotation whose own
// appearance is not made yet and would come out equal to it (a page of
// notes made alike): their own streams are made only when something other
// than the drawing reads them, a save above all.
#ifndef PDF_INTERACTIVE_CPDF_TWINAPPEARANCE_H_
#define PDF_INTERACTIVE_CPDF_TWINAPPEARANCE_H_

#include <atomic>
#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_refptr.h"
#include "pdf/document/fwd.h"

class CPDF_FormXObject;

class CPDF_TwinAppearance {
 public:
  // Returns a held twin made by the deferred object waiting under objnum in
  // table, kept under key (its maker's twin key); empty when that object is
  // made already, when it does not make a stream, or when memory runs out.
  static CKL_RefPtr<CPDF_TwinAppearance> Make(CPDF_IndirectObjectTable* table, KL_UINT32 objnum,
                                              const CKL_ByteString& key);

  CPDF_TwinAppearance(const CPDF_TwinAppearance&) = delete;
  CPDF_TwinAppearance& operator=(const CPDF_TwinAppearance&) = delete;

  void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  const CKL_ByteString& GetKey() const { return key_; }
  // Borrowed, valid while the twin is held: its maker's opaque box
  // (IPDF_DeferredObject::GetOpaqueBox) through the stream's "Matrix", in
  // the space where GetPlacedBox is "BBox"; null when none is known or that
  // matrix turns or shears it.
  const CKL_FloatRect* GetOpaqueBox() const { return has_opaque_box_ ? &opaque_box_ : nullptr; }
  // The stream's "BBox" through its "Matrix", as the drawing places it.
  const CKL_FloatRect& GetPlacedBox() const { return placed_box_; }
  // Borrowed: a direct stream of no document, valid while the twin is held.
  CPDF_Stream* GetStream() const { return stream_; }
  // Borrowed, valid while the twin is held: the form kept by KeepForm, null
  // before.
  CPDF_FormXObject* GetForm() const { return form_.get(); }
  // Keeps form, one read from GetStream(), and returns it (borrowed as
  // GetForm's).
  CPDF_FormXObject* KeepForm(std::unique_ptr<CPDF_FormXObject> form);

 private:
  CPDF_TwinAppearance(const CKL_ByteString& key, CPDF_Stream* stream);
  ~CPDF_TwinAppearance();

  std::atomic<int> refs_{1};
  CKL_ByteString key_;
  CPDF_Stream* stream_;
  CKL_FloatRect opaque_box_;
  CKL_FloatRect placed_box_;
  bool has_opaque_box_ = false;
  // Destroyed before the stream it reads.
  std::unique_ptr<CPDF_FormXObject> form_;
};

#endif  // PDF_INTERACTIVE_CPDF_TWINAPPEARANCE_H_
