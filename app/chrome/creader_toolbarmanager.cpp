#include "app/chrome/creader_toolbarmanager.h"

#include "platform/framework/fw_app.h"

namespace creader_toolbarmanager {

// A title from the program's strings; the toolbar's name while the pack
// lacks it.
CKL_WideString Title(UINT id, const char16_t* name) {
  CKL_WideString title = FwLoadString(id);
  if (title.IsEmpty()) title = name;
  return title;
}

}  // namespace creader_toolbarmanager

int CReader_ToolbarManager::CreateDefaultToolbars() {
  if (!source_) return 0;
  const struct {
    const char16_t* name;
    UINT title_id;
  } kBars[] = {{u"Basic", 2061}, {u"View", 2058}, {u"Edit", 63502}, {u"Favorite", 63485}};
  for (const auto& bar : kBars)
    if (!source_->FindOrCreateToolbar(bar.name,
                                      creader_toolbarmanager::Title(bar.title_id, bar.name)))
      return 0;
  return 1;
}
