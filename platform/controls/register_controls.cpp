#include <mutex>

#include "platform/controls/controls_api.h"
#include "platform/controls/internal/control_common.h"
#include "platform/controls/internal/dialog_internal.h"

namespace plat {
namespace {

// The controls' own messages, so that traces name them as the controls do.
constexpr PrivateMessage kStaticMessages[] = {
    {STM_SETICON, "STM_SETICON", PayloadKind::kNone},
    {STM_GETICON, "STM_GETICON", PayloadKind::kNone},
    {STM_SETIMAGE, "STM_SETIMAGE", PayloadKind::kNone},
    {STM_GETIMAGE, "STM_GETIMAGE", PayloadKind::kNone},
};
constexpr PrivateMessage kButtonMessages[] = {
    {BM_GETCHECK, "BM_GETCHECK", PayloadKind::kNone},
    {BM_SETCHECK, "BM_SETCHECK", PayloadKind::kNone},
    {BM_GETSTATE, "BM_GETSTATE", PayloadKind::kNone},
    {BM_SETSTATE, "BM_SETSTATE", PayloadKind::kNone},
    {BM_SETSTYLE, "BM_SETSTYLE", PayloadKind::kNone},
    {BM_CLICK, "BM_CLICK", PayloadKind::kNone},
    {BM_GETIMAGE, "BM_GETIMAGE", PayloadKind::kNone},
    {BM_SETIMAGE, "BM_SETIMAGE", PayloadKind::kNone},
    {BM_SETDONTCLICK, "BM_SETDONTCLICK", PayloadKind::kNone},
};
constexpr PrivateMessage kScrollBarMessages[] = {
    {SBM_SETPOS, "SBM_SETPOS", PayloadKind::kNone},
    {SBM_GETPOS, "SBM_GETPOS", PayloadKind::kNone},
    {SBM_SETRANGE, "SBM_SETRANGE", PayloadKind::kNone},
    {SBM_GETRANGE, "SBM_GETRANGE", PayloadKind::kSendOnly},
    {SBM_ENABLE_ARROWS, "SBM_ENABLE_ARROWS", PayloadKind::kNone},
    {SBM_SETRANGEREDRAW, "SBM_SETRANGEREDRAW", PayloadKind::kNone},
    {SBM_SETSCROLLINFO, "SBM_SETSCROLLINFO", PayloadKind::kSendOnly},
    {SBM_GETSCROLLINFO, "SBM_GETSCROLLINFO", PayloadKind::kSendOnly},
    {SBM_GETSCROLLBARINFO, "SBM_GETSCROLLBARINFO", PayloadKind::kSendOnly},
};

}  // namespace

void RegisterSystemControls() {
  using namespace controls_detail;
  static std::once_flag once;
  std::call_once(once, [] {
    struct ClassRow {
      LPCWSTR name;
      WNDPROC proc;
      UINT style;
      int extra;
    };
    const ClassRow rows[] = {
        {u"Static", StaticProc, CS_DBLCLKS | CS_PARENTDC, kRecordBytes},
        {u"Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, kRecordBytes},
        {u"ScrollBar", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0},
    };
    for (const ClassRow& row : rows) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.style = row.style | CS_GLOBALCLASS;
      wc.lpfnWndProc = row.proc;
      wc.cbWndExtra = row.extra;
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = row.name;
      RegisterClassExW(&wc);
    }
    dialog_detail::RegisterDialogClass();
    RegisterPrivateMessages(u"Static", kStaticMessages);
    RegisterPrivateMessages(u"Button", kButtonMessages);
    RegisterPrivateMessages(u"ScrollBar", kScrollBarMessages);
  });
}

}  // namespace plat
