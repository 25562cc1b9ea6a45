// CPDF_Dest: a handle over a destination (ISO 32000-1, 12.3.2): which page
// and which view. Normally an array [page, mode name, parameters...]; a
// string or name is the name of a named destination.
#ifndef PDF_INTERACTIVE_CPDF_DEST_H_
#define PDF_INTERACTIVE_CPDF_DEST_H_

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_Dest {
 public:
  // Zoom modes: GetZoomMode gives 1 + the index in kZoomModeNames, 0 for
  // none.
  static constexpr int kZoomModeCount = 8;
  static const char* const kZoomModeNames[kZoomModeCount];

  CPDF_Dest() : object_(nullptr) {}
  explicit CPDF_Dest(CPDF_Object* object) : object_(object) {}

  // Borrowed: the destination object, may be null.
  CPDF_Object* GetObject() const { return object_; }

  // The page the array's first element names: a number is itself (a page
  // of another file), a page dictionary its index in the document (-1 when
  // it is no page of it); 0 for anything else and for a destination that
  // is no array or is empty.
  int GetPageIndex(CPDF_Document* document) const;
  // 1 "XYZ" .. 8 "FitBV" from element 1; 0 for another name or no array.
  int GetZoomMode() const;
  // Element i + 2 as a number; 0 when missing.
  KL_FLOAT GetParam(int i) const;
  // The destination's own bytes (a named destination's name).
  CKL_ByteString GetRemoteName() const;

 private:
  CPDF_Object* object_;
};

// Borrowed: the destination a "Dest" or "D" value stands for: an array
// itself; a string or name looked up among the document's named
// destinations (CPDF_NameTree::LookupNamedDest); null for anything else.
CPDF_Array* PDF_ResolveDest(CPDF_Document* document, CPDF_Object* value);

#endif  // PDF_INTERACTIVE_CPDF_DEST_H_
