// The generated GB1 tables (pdf_builtincmap_gb1.cpp, written by
// scripts/gen-gb1-builtin.py); only pdf_builtincmap.cpp reads them.
#ifndef PDF_PAGE_FONTTABLES_PDF_BUILTINCMAP_IMP_H_
#define PDF_PAGE_FONTTABLES_PDF_BUILTINCMAP_IMP_H_

#include "base/kl_types.h"
#include "pdf/page/fonttables/pdf_builtincmap.h"

extern const PDF_BuiltinCMap kPDFBuiltinCMapsGB1[];
extern const KL_UINT32 kPDFBuiltinCMapCountGB1;
extern const KL_UINT16 kPDFBuiltinCIDToUnicodeGB1[];
extern const KL_UINT32 kPDFBuiltinCIDToUnicodeCountGB1;

#endif  // PDF_PAGE_FONTTABLES_PDF_BUILTINCMAP_IMP_H_
