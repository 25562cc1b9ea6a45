// The per-tool default colour and opacity of the text markup tools, kept in
// the settings section "Comments" as "<tool>_Color" and "<tool>_Opacity".
#ifndef MARKUP_TYPES_TEXTMARKUP_READER_TEXTMARKUPSETTINGS_H_
#define MARKUP_TYPES_TEXTMARKUP_READER_TEXTMARKUPSETTINGS_H_

#include <cstdint>

#include "base/ckl_bytestring.h"

class CReader_SettingsStore;

// The tool's built-in colour (0x00BBGGRR) and opacity; 0 and 100 for a
// name that is no text markup tool.
uint32_t Reader_TextMarkupDefaultColor(const CKL_ByteString& tool);

// A stored 0 reads as unset (the default); without a store the colour is
// 0 and the opacity 100.
uint32_t Reader_ReadTextMarkupToolColor(CReader_SettingsStore* store, const CKL_ByteString& tool);
int32_t Reader_ReadTextMarkupToolOpacity(CReader_SettingsStore* store, const CKL_ByteString& tool);
// False without a store or when the store refuses.
bool Reader_WriteTextMarkupToolColor(CReader_SettingsStore* store, const CKL_ByteString& tool,
                                     uint32_t color);
bool Reader_WriteTextMarkupToolOpacity(CReader_SettingsStore* store, const CKL_ByteString& tool,
                                       int32_t opacity);

#endif  // MARKUP_TYPES_TEXTMARKUP_READER_TEXTMARKUPSETTINGS_H_
