// The document's Renditions name tree as the media objects keep it, and
// the Rendition actions of media annotations.
//
// Only the tree's top-level "Names" array is read and written; "Kids" are
// neither read nor created.
#ifndef MEDIA_CORE_MEDIA_RENDITIONS_H_
#define MEDIA_CORE_MEDIA_RENDITIONS_H_

#include "base/ckl_bytestring.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Rendition;

// 1 when the top-level array holds a pair whose key is the rendition's
// name and whose value is the rendition's own dictionary.
int Media_IsRenditionNamed(CPDF_Document* document, const CPDF_Rendition& rendition);
// Makes Media_IsRenditionNamed equal to `add`. Adding creates "Names" and
// "Renditions" as indirect objects and the array directly where missing,
// and inserts the pair before the first key that sorts after the name, so
// that name-tree lookups find it. Removing drops every pair of that name
// and every pair whose value is the rendition. A rendition that is not an
// indirect object cannot be referred to and is not added.
void Media_SetRenditionNamed(CPDF_Document* document, const CPDF_Rendition& rendition, bool add);
// Removes the Rendition action from its annotation ("AN"): its "A", and
// every additional-action key that holds it, "AA" itself when every key
// present went. 1 when anything was removed.
int Media_DetachRenditionAction(CPDF_Dictionary* action);
// The first trigger key (E, X, D, U, Fo, Bl, PO, PC, PV, PI) under which
// the annotation's "AA" holds exactly this action; empty when none.
CKL_ByteString Media_GetTriggerKey(CPDF_Dictionary* action);

#endif  // MEDIA_CORE_MEDIA_RENDITIONS_H_
