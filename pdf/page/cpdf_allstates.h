// The content interpreter's current graphics state: the five state records
// plus the text and transformation matrices and the text values.
#ifndef PDF_PAGE_CPDF_ALLSTATES_H_
#define PDF_PAGE_CPDF_ALLSTATES_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "pdf/document/fwd.h"
#include "pdf/page/cpdf_fontholder.h"
#include "pdf/page/cpdf_objectstates.h"

class CPDF_Font;
class CPDF_PageObjectList;

// What ProcessExtGS needs of the content interpreter, which implements it.
class IPDF_ExtGSContext {
 public:
  // Borrowed: the object list being parsed (it gets the backdrop-needed
  // flag), may be null.
  virtual CPDF_PageObjectList* GetObjectList() = 0;
  // The CTM of the interpreter's current state (kept with a soft mask).
  virtual CKL_Matrix GetCurrentCTM() = 0;
  // Held: the font of the Font resource of that name, or the standard
  // Helvetica font when there is none.
  virtual CPDF_FontHolder FindFontByName(const CKL_ByteString& name) = 0;
  // Held: the font of a font dictionary, through the document's font
  // cache; null when it does not load.
  virtual CPDF_FontHolder FindFontForDict(CPDF_Dictionary* font_dict) = 0;

 protected:
  ~IPDF_ExtGSContext() = default;
};

class CPDF_AllStates : public CPDF_ObjectStates {
 public:
  // Identity matrices, zero text values, horizontal scale 1, no records.
  CPDF_AllStates() = default;

  // Shares the five records and copies the matrices and text values.
  void CopyFrom(const CPDF_AllStates& src);
  // Graph state unique; dash phase = phase x scale; the dashes are the
  // array's numbers x scale.
  void SetLineDash(const CPDF_Array* dashes, KL_FLOAT phase, KL_FLOAT scale);
  // Applies every known key of the ExtGState dictionary, then the general
  // state's matrix becomes this state's CTM.
  void ProcessExtGS(const CPDF_Dictionary* dict, IPDF_ExtGSContext* context);

  CKL_Matrix text_matrix_;
  CKL_Matrix ctm_;
  KL_FLOAT text_x_ = 0;
  KL_FLOAT text_y_ = 0;
  KL_FLOAT line_x_ = 0;
  KL_FLOAT line_y_ = 0;
  KL_FLOAT leading_ = 0;
  KL_FLOAT rise_ = 0;
  KL_FLOAT horizontal_scale_ = 1;
};

#endif  // PDF_PAGE_CPDF_ALLSTATES_H_
