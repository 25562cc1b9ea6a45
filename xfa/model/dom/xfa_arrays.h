// Array helpers the document model shares.
#ifndef XFA_MODEL_DOM_XFA_ARRAYS_H_
#define XFA_MODEL_DOM_XFA_ARRAYS_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"

// Destroys every string and empties the array.
inline void XFA_ReleaseWideStringArray(CKL_WideStringArray& strings) { strings.RemoveAll(); }

class CXFA_Node;
// Borrowed node pointers; SetAt answers false outside 0 .. size - 1.
using CXFA_NodeArray = CKL_ArrayTemplate<CXFA_Node*>;

#endif  // XFA_MODEL_DOM_XFA_ARRAYS_H_
