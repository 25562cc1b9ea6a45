// The run form of the generated property data (kl_charprops_data.inc).
#ifndef XFA_FOUNDATION_TEXT_KL_CHARPROPS_IMP_H_
#define XFA_FOUNDATION_TEXT_KL_CHARPROPS_IMP_H_

#include "base/kl_types.h"

struct KL_CharPropsRun {
  KL_UINT16 first;
  KL_UINT16 last;
  KL_UINT32 word;
};

#endif  // XFA_FOUNDATION_TEXT_KL_CHARPROPS_IMP_H_
