// Launching a file with the program its type is associated with. The user
// is asked first unless an earlier answer said not to ask again for the
// rest of the run; safe reading mode refuses every launch.
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/reader_launchfiledialog.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/shell/shell_api.h"
#include "platform/win/win.h"
#include "reader_objects_ids.h"

namespace app_launch_detail {

const char16_t* OrNull(const CKL_WideString& text) {
  return text.IsEmpty() ? nullptr : static_cast<const char16_t*>(text);
}

}  // namespace app_launch_detail

int32_t CReader_App::LaunchFile(const CKL_WideString& file, const CKL_WideString& params,
                                const CKL_WideString& folder, int32_t open) {
  if (IsSafeReadingMode()) {
    if (ui_manager_) ui_manager_->ShowFileMessage(file);
    return 1;
  }
  if (ask_before_launch_) {
    CKL_WideString notice;
    if (!params.IsEmpty()) Reader_LoadString(notice, IDS_LAUNCH_PARAMETERS);
    const Reader_LaunchAnswer answer = Reader_AskLaunchFile(GetFrameWindowHandle(), file, notice);
    launch_allowed_ = answer.open ? 1 : 0;
    ask_before_launch_ = answer.dont_ask_again ? 0 : 1;
    // Declined: still asking next time, or remembered as "do not open".
    if (!answer.open) return 1;
  } else if (!launch_allowed_) {
    return 1;
  }
  using app_launch_detail::OrNull;
  HINSTANCE result = ShellExecuteW(GetFrameWindowHandle(), open ? u"open" : u"print",
                                   static_cast<const char16_t*>(file), OrNull(params),
                                   OrNull(folder), SW_SHOWNORMAL);
  return reinterpret_cast<intptr_t>(result) > 32 ? 1 : 0;
}
