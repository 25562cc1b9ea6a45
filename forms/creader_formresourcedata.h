// The Forms module's built-in resources: texts 27000-27041, the message
// bar's icon and the toolbar pictures, the data drop-down menu, the
// preferences page template and a version block.
#ifndef FORMS_CREADER_FORMRESOURCEDATA_H_
#define FORMS_CREADER_FORMRESOURCEDATA_H_

#include <cstdint>

#include "app/chrome/creader_builtinresdata.h"
#include "base/ckl_widestring.h"

class IReader_App;

// Ids the forms code names.
inline constexpr uint32_t kFormTextMessageBar = 27000;
inline constexpr uint32_t kFormTextHighlightFields = 27001;
inline constexpr uint32_t kFormImageMessageBar = 27002;
inline constexpr uint32_t kFormPreferencesDialog = 27003;
inline constexpr uint32_t kFormDataMenu = 27004;

class CReader_FormResourceData : public CReader_CompiledResData {
 public:
  // Over the compiled pack, which lives as long as the program.
  CReader_FormResourceData();
};

// The text of the forms string table through the application's string
// loader (translations first); empty without application or text.
CKL_WideString Reader_LoadFormString(IReader_App* app, uint32_t id);

#endif  // FORMS_CREADER_FORMRESOURCEDATA_H_
