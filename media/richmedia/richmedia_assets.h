// The files a RichMedia annotation carries: the name of the asset its
// player loads, and the extraction of every asset into a private folder.
//
// Asset names come from the document, and activation can run on merely
// opening or showing a page, so a name is only ever used below the folder:
// "\" and "/" both separate its parts, and a name with an empty part, ".",
// "..", a drive or a UNC form is refused.
#ifndef MEDIA_RICHMEDIA_RICHMEDIA_ASSETS_H_
#define MEDIA_RICHMEDIA_RICHMEDIA_ASSETS_H_

#include <string>
#include <vector>

#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_RichMediaAnnot;

// The file name of the one instance's "Asset" of the activation
// configuration (or of the first content configuration); empty when there
// is not exactly one instance or it names no file specification.
CKL_WideString RichMedia_GetMainAssetName(const CReader_RichMediaAnnot& annot);

// The parts of a safe asset name, UTF-8, the last one the file; false
// (parts cleared) for a name that could reach outside the folder.
bool RichMedia_SplitAssetName(const CKL_WideString& name, std::vector<std::string>& parts);

// Writes every "Filespec" of "RichMediaContent"/"Assets"/"Names" below
// folder (which must exist), creating sub-folders from the names. Unsafe
// names, specifications without an embedded file and files that already
// exist are skipped. Returns the number of files written.
int RichMedia_ExtractAssets(const CPDF_Dictionary* annot_dict, const std::string& folder);

// Removes folder with everything below it, following no symbolic link.
// True when nothing of it is left.
bool RichMedia_DeleteFolderTree(const std::string& folder);

#endif  // MEDIA_RICHMEDIA_RICHMEDIA_ASSETS_H_
