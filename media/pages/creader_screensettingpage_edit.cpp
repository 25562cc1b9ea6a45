#include "media/pages/creader_screensettingpage.h"

void CReader_ScreenSettingPage::EditRendition(CPDF_Dictionary*, int32_t) {}
