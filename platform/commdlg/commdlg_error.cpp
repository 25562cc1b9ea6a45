// The per-thread error of the common dialogs.
#include "platform/commdlg/commdlg_api.h"

namespace plat {
namespace {
// Each thread reads the error of its own last dialog, as GetLastError.
thread_local DWORD t_commdlg_error = 0;
}  // namespace

void SetCommDlgExtendedError(DWORD error) { t_commdlg_error = error; }

}  // namespace plat

extern "C" {
DWORD CommDlgExtendedError() { return plat::t_commdlg_error; }
}
