// The font substitutions of a form's config packet: the "font" children of
// its psMap, each a typeface and the PostScript name it maps to.
#ifndef XFA_MODEL_DOCUMENT_CXFA_FONTMAPREADER_H_
#define XFA_MODEL_DOCUMENT_CXFA_FONTMAPREADER_H_

#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CXFA_Node;

class CXFA_FontMapReader {
 public:
  // config is borrowed (may be null: no entries).
  explicit CXFA_FontMapReader(CXFA_Node* config) : config_(config) {}

  // The number of psMap children; the psMap is looked up first and
  // created when the config packet has none.
  KL_INT32 Count();
  // The index-th font child's "typeface" and "psName" attributes; true
  // when the typeface is not empty, false for an index outside 0..Count-1.
  bool GetFont(KL_INT32 index, CKL_WideString& typeface, CKL_WideString& ps_name);

 private:
  void Refresh();

  CXFA_Node* config_;
  CXFA_Node* ps_map_ = nullptr;
};

#endif  // XFA_MODEL_DOCUMENT_CXFA_FONTMAPREADER_H_
