// The ExtGState keys the content generator knows, and the comparison,
// values and reuse test behind the dictionaries it names with "gs".
#ifndef PDF_PAGE_PDF_EXTGSTATE_H_
#define PDF_PAGE_PDF_EXTGSTATE_H_

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_ExtGStateParams;

struct PDF_ExtGStateKey {
  const char* key;
  bool boolean_valued;
  // Compared and built from the general state (the first five rows).
  bool written;
};

// The 17 known keys: BM, SMask, CA, ca, AIS (written), then SA, TK, OP, op,
// OPM, BG, BG2, UCR, UCR2, TR, TR2, HT.
extern const PDF_ExtGStateKey PDF_ExtGStateKeys[17];
constexpr KL_INT32 kPDFExtGStateKeyCount = 17;
constexpr KL_INT32 kPDFExtGStateWrittenRows = 5;

// Whether written row 0-4 differs between the states; every row differs
// without a current state.
bool PDF_ExtGStateDiffers(KL_INT32 row, const CPDF_ExtGStateParams* current,
                          const CPDF_ExtGStateParams& next);
// Returns an owned object holding the row's value in the state; release
// with Release(). Null for another row or when memory runs out.
CPDF_Object* PDF_ExtGStateValue(KL_INT32 row, const CPDF_ExtGStateParams& state);
// Whether an existing dictionary can stand for the change from current to
// next: only known keys (besides Type), written keys equal to next's values,
// every differing written row present, and the other known keys absent or
// at their defaults (a dictionary that also sets overprint, a transfer
// function or a halftone would change more than the object asked for).
bool PDF_ExtGStateMatches(const CPDF_Dictionary* dict, const CPDF_ExtGStateParams* current,
                          const CPDF_ExtGStateParams& next);

#endif  // PDF_PAGE_PDF_EXTGSTATE_H_
