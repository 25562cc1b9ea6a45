// One entry of a document's information, reconciled between the Info
// dictionary and the XMP metadata packet.
#ifndef DIALOGS_READER_INFOTEXT_H_
#define DIALOGS_READER_INFOTEXT_H_

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CPDF_Metadata;

// The text of `key` ("Title", "Subject", "Author", "Creator", "Producer",
// "Keywords", "CreationDate", "ModDate"). Both sources may be null. When
// both are present the packet wins when its "MetadataDate" is at or after
// the Info "ModDate"; each side falls back to the other when its value is
// empty. Characters below 32 come back as spaces. Never fails (empty text).
CKL_WideString Reader_GetInfoText(const CPDF_Metadata* metadata, const CPDF_Dictionary* info,
                                  const CKL_ByteStringView& key);

#endif  // DIALOGS_READER_INFOTEXT_H_
