// A shared counted path (the path of a path object or of a clip).
#ifndef PDF_PAGE_CPDF_PATH_H_
#define PDF_PAGE_CPDF_PATH_H_

#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/page/cpdf_countedref.h"

class CPDF_Path : public CPDF_CountedRef<CKL_PathData> {};

#endif  // PDF_PAGE_CPDF_PATH_H_
