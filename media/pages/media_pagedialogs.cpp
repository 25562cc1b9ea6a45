#include "media/pages/media_pagedialogs.h"

// The dialogs themselves come with the media dialogs' own folder; until
// then every choice answers Cancel.
bool Media_ChoosePoster(CReader_App*, CKL_WideString*) { return false; }
bool Media_ChooseImagePlacement(CReader_App*, FwWnd*, Media_ImagePlacement*) { return false; }
bool Media_ChooseRenditionFile(CReader_App*, FwWnd*, Media_RenditionSource*) { return false; }
bool Media_ChooseRenditionURL(CReader_App*, FwWnd*, Media_RenditionSource*) { return false; }
bool Media_ChooseRenditionToCopy(CReader_App*, FwWnd*, CPDF_Dictionary**) { return false; }
void Media_ShowMessage(CReader_App*, FwWnd*, uint32_t) {}
