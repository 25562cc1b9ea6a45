// IPDF_AnnotAppearanceMaker: makes the look of an annotation whose
// dictionary has no appearance stream, so that it is drawn by its type (a
// Highlight as a marked quad, a Line with its endings) and not as a frame.
// The modules that write the appearances of new annotations install one
// per subtype they know; the core has none of its own but for widgets.
//
// What a maker writes stays in memory: it writes into a copy of the
// annotation dictionary held by a scratch document, so display, thumbnails
// and printing draw the same look while the document itself is neither
// changed nor marked changed.
#ifndef PDF_INTERACTIVE_IPDF_ANNOTAPPEARANCEMAKER_H_
#define PDF_INTERACTIVE_IPDF_ANNOTAPPEARANCEMAKER_H_

#include "base/ckl_bytestring.h"
#include "pdf/document/fwd.h"

class IPDF_AnnotAppearanceMaker {
 public:
  // Writes a normal appearance ("AP" "N", a stream of scratch) into annot,
  // an indirect copy in scratch of an annotation dictionary without
  // appearance; it may also set annot's "Rect" to the box the appearance
  // needs. Borrowed: both for the call. True when a stream was written.
  // Called on any thread that draws, one call at a time in the process.
  virtual bool MakeAppearance(CPDF_Document* scratch, CPDF_Dictionary* annot) = 0;

 protected:
  ~IPDF_AnnotAppearanceMaker() = default;
};

// Installs maker for the annotations of subtype, replacing the one there;
// null removes it. Borrowed: the maker must stay alive until it is removed.
void PDF_SetAnnotAppearanceMaker(const CKL_ByteString& subtype, IPDF_AnnotAppearanceMaker* maker);
// Borrowed: the maker installed for subtype, or null.
IPDF_AnnotAppearanceMaker* PDF_GetAnnotAppearanceMaker(const CKL_ByteString& subtype);

#endif  // PDF_INTERACTIVE_IPDF_ANNOTAPPEARANCEMAKER_H_
