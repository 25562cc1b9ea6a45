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

constexpr PrivateMessage kEditMessages[] = {
    {EM_GETSEL, "EM_GETSEL", PayloadKind::kSendOnly},
    {EM_SETSEL, "EM_SETSEL", PayloadKind::kNone},
    {EM_GETRECT, "EM_GETRECT", PayloadKind::kSendOnly},
    {EM_SETRECT, "EM_SETRECT", PayloadKind::kSendOnly},
    {EM_SETRECTNP, "EM_SETRECTNP", PayloadKind::kSendOnly},
    {EM_SCROLL, "EM_SCROLL", PayloadKind::kNone},
    {EM_LINESCROLL, "EM_LINESCROLL", PayloadKind::kNone},
    {EM_SCROLLCARET, "EM_SCROLLCARET", PayloadKind::kNone},
    {EM_GETMODIFY, "EM_GETMODIFY", PayloadKind::kNone},
    {EM_SETMODIFY, "EM_SETMODIFY", PayloadKind::kNone},
    {EM_GETLINECOUNT, "EM_GETLINECOUNT", PayloadKind::kNone},
    {EM_LINEINDEX, "EM_LINEINDEX", PayloadKind::kNone},
    {EM_SETHANDLE, "EM_SETHANDLE", PayloadKind::kNone},
    {EM_GETHANDLE, "EM_GETHANDLE", PayloadKind::kNone},
    {EM_LINELENGTH, "EM_LINELENGTH", PayloadKind::kNone},
    {EM_REPLACESEL, "EM_REPLACESEL", PayloadKind::kSendOnly},
    {EM_GETLINE, "EM_GETLINE", PayloadKind::kSendOnly},
    {EM_SETLIMITTEXT, "EM_SETLIMITTEXT", PayloadKind::kNone},
    {EM_CANUNDO, "EM_CANUNDO", PayloadKind::kNone},
    {EM_UNDO, "EM_UNDO", PayloadKind::kNone},
    {EM_LINEFROMCHAR, "EM_LINEFROMCHAR", PayloadKind::kNone},
    {EM_SETTABSTOPS, "EM_SETTABSTOPS", PayloadKind::kSendOnly},
    {EM_SETPASSWORDCHAR, "EM_SETPASSWORDCHAR", PayloadKind::kNone},
    {EM_EMPTYUNDOBUFFER, "EM_EMPTYUNDOBUFFER", PayloadKind::kNone},
    {EM_GETFIRSTVISIBLELINE, "EM_GETFIRSTVISIBLELINE", PayloadKind::kNone},
    {EM_SETREADONLY, "EM_SETREADONLY", PayloadKind::kNone},
    {EM_GETPASSWORDCHAR, "EM_GETPASSWORDCHAR", PayloadKind::kNone},
    {EM_SETMARGINS, "EM_SETMARGINS", PayloadKind::kNone},
    {EM_GETMARGINS, "EM_GETMARGINS", PayloadKind::kNone},
    {EM_GETLIMITTEXT, "EM_GETLIMITTEXT", PayloadKind::kNone},
    {EM_POSFROMCHAR, "EM_POSFROMCHAR", PayloadKind::kNone},
    {EM_CHARFROMPOS, "EM_CHARFROMPOS", PayloadKind::kNone},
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
        {u"Edit", EditProc, CS_DBLCLKS | CS_PARENTDC, kRecordBytes},
    };
    for (const ClassRow& row : rows) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.style = row.style | CS_GLOBALCLASS;
      wc.lpfnWndProc = row.proc;
      wc.cbWndExtra = row.extra;
      wc.hCursor = LoadCursorW(nullptr, row.proc == EditProc ? IDC_IBEAM : IDC_ARROW);
      wc.lpszClassName = row.name;
      RegisterClassExW(&wc);
    }
    dialog_detail::RegisterDialogClass();
    RegisterPrivateMessages(u"Static", kStaticMessages);
    RegisterPrivateMessages(u"Button", kButtonMessages);
    RegisterPrivateMessages(u"ScrollBar", kScrollBarMessages);
    RegisterPrivateMessages(u"Edit", kEditMessages);
  });
}

}  // namespace plat
