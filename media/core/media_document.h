// Where a media annotation lives in the program's documents: the page view
// that shows it, media paths made absolute against the document's folder,
// and the Screen annotations of the selection.
#ifndef MEDIA_CORE_MEDIA_DOCUMENT_H_
#define MEDIA_CORE_MEDIA_DOCUMENT_H_

#include <vector>

#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_Annot;
class CReader_DocView;
class CReader_PageView;
class IReader_Document;

// The view's page view of the annotation's page: by its "P" entry when
// that names a page of the document, else the first page whose annotation
// objects hold this dictionary; null otherwise.
CReader_PageView* Media_FindPageView(CReader_DocView* view, const CPDF_Dictionary* annot_dict);

// The path made absolute against the folder of the document's file
// (Media_ResolveRelativePathFrom); unchanged without a document or path.
CKL_WideString Media_ResolveRelativePath(IReader_Document* document, const CKL_WideString& path);

// Media kinds of a Screen annotation: 1 multimedia, 2 image (one with "IT").
inline constexpr int kMediaKindMultimedia = 1;
inline constexpr int kMediaKindImage = 2;
// The media kind of a Screen annotation's dictionary.
int Media_GetMediaKind(const CPDF_Dictionary* annot_dict);
// Empties list, then appends in selection order every selected Screen
// annotation of the document whose media kind has a bit of kind_mask.
void Media_CollectSelectedScreens(IReader_Document* document, int kind_mask,
                                  std::vector<CReader_Annot*>& list);

#endif  // MEDIA_CORE_MEDIA_DOCUMENT_H_
