#include "app/chrome/creader_toolbarmanager.h"

#include "platform/framework/fw_app.h"

int CReader_ToolbarManager::CreateDefaultToolbars() {
  if (!source_) return 0;
  CKL_WideString basic_title = FwLoadString(2061);
  if (basic_title.IsEmpty()) basic_title = u"Basic";
  const struct {
    const char16_t* name;
    CKL_WideString title;
  } kBars[] = {
      {u"Basic", basic_title}, {u"View", u"View"}, {u"Edit", u"Edit"}, {u"Favorite", u"Favorite"}};
  for (const auto& bar : kBars)
    if (!source_->FindOrCreateToolbar(bar.name, bar.title)) return 0;
  return 1;
}
