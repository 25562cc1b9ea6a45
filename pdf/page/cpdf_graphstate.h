// The graph-state record (stroke parameters) and its holder.
#ifndef PDF_PAGE_CPDF_GRAPHSTATE_H_
#define PDF_PAGE_CPDF_GRAPHSTATE_H_

#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/page/cpdf_countedref.h"

class CPDF_GraphStateParams : public CKL_GraphStateData {
 public:
  CPDF_GraphStateParams() = default;
  CPDF_GraphStateParams(const CPDF_GraphStateParams& src) : CKL_GraphStateData(src) {}
  // Every field, the dash array duplicated.
  void CopyFrom(const CPDF_GraphStateParams& src) { Copy(src); }
};

class CPDF_GraphState : public CPDF_CountedRef<CPDF_GraphStateParams> {};

#endif  // PDF_PAGE_CPDF_GRAPHSTATE_H_
