// The live edit engines of the process by number. An undo record names its
// engine by this number, which (unlike an address) fits the record's 32-bit
// field and cannot reach an engine that is gone.
#ifndef XFA_FOUNDATION_EDIT_KL_TEXTEDITREGISTRY_H_
#define XFA_FOUNDATION_EDIT_KL_TEXTEDITREGISTRY_H_

#include "base/kl_types.h"

class CKL_TextEditEngine;

// A new number (never 0, not reused), or 0 when memory fails.
KL_INT32 KL_RegisterTextEditEngine(CKL_TextEditEngine* engine);
void KL_UnregisterTextEditEngine(KL_INT32 id);
// The live engine of that number, or null.
CKL_TextEditEngine* KL_FindTextEditEngine(KL_INT32 id);

#endif  // XFA_FOUNDATION_EDIT_KL_TEXTEDITREGISTRY_H_
