#include "pdf/interactive/cpdf_twinappearance.h"

#include <new>

#include "base/ckl_matrix.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_formxobject.h"

CKL_RefPtr<CPDF_TwinAppearance> CPDF_TwinAppearance::Make(CPDF_IndirectObjectTable* table,
                                                          KL_UINT32 objnum,
                                                          const CKL_ByteString& key) {
  if (!table) return {};
  CPDF_ObjectPtr<CPDF_Object> made(table->MakeDeferredCopy(objnum));
  if (!made || !made->IsStream()) return {};
  auto* twin = new (std::nothrow) CPDF_TwinAppearance(key, made->AsStream());
  if (!twin) return {};
  (void)made.release();
  // Asked once: the key says the stream, and so its box and opaque part,
  // is the same for every maker of the twin.
  const CPDF_Dictionary* dict = twin->stream_->GetDict();
  const CKL_Matrix matrix = dict ? dict->GetMatrix("Matrix") : CKL_Matrix();
  twin->placed_box_ = dict ? dict->GetRect("BBox") : CKL_FloatRect();
  twin->placed_box_.Transform(matrix);
  CKL_FloatRect opaque;
  if (dict && table->GetDeferredOpaqueBox(objnum, opaque) && matrix.b == 0 && matrix.c == 0) {
    opaque.Normalize();
    opaque.Transform(matrix);
    twin->opaque_box_ = opaque;
    twin->has_opaque_box_ = true;
  }
  return CKL_RefPtr<CPDF_TwinAppearance>::Adopt(twin);
}

CPDF_TwinAppearance::CPDF_TwinAppearance(const CKL_ByteString& key, CPDF_Stream* stream)
    : key_(key), stream_(stream) {}

CPDF_TwinAppearance::~CPDF_TwinAppearance() {
  form_.reset();
  stream_->Release();
}

CPDF_FormXObject* CPDF_TwinAppearance::KeepForm(std::unique_ptr<CPDF_FormXObject> form) {
  form_ = std::move(form);
  return form_.get();
}
