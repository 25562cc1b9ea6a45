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

constexpr PrivateMessage kListBoxMessages[] = {
    {LB_ADDSTRING, "LB_ADDSTRING", PayloadKind::kSendOnly},
    {LB_INSERTSTRING, "LB_INSERTSTRING", PayloadKind::kSendOnly},
    {LB_DELETESTRING, "LB_DELETESTRING", PayloadKind::kNone},
    {LB_SELITEMRANGEEX, "LB_SELITEMRANGEEX", PayloadKind::kNone},
    {LB_RESETCONTENT, "LB_RESETCONTENT", PayloadKind::kNone},
    {LB_SETSEL, "LB_SETSEL", PayloadKind::kNone},
    {LB_SETCURSEL, "LB_SETCURSEL", PayloadKind::kNone},
    {LB_GETSEL, "LB_GETSEL", PayloadKind::kNone},
    {LB_GETCURSEL, "LB_GETCURSEL", PayloadKind::kNone},
    {LB_GETTEXT, "LB_GETTEXT", PayloadKind::kSendOnly},
    {LB_GETTEXTLEN, "LB_GETTEXTLEN", PayloadKind::kNone},
    {LB_GETCOUNT, "LB_GETCOUNT", PayloadKind::kNone},
    {LB_SELECTSTRING, "LB_SELECTSTRING", PayloadKind::kSendOnly},
    {LB_GETTOPINDEX, "LB_GETTOPINDEX", PayloadKind::kNone},
    {LB_FINDSTRING, "LB_FINDSTRING", PayloadKind::kSendOnly},
    {LB_GETSELCOUNT, "LB_GETSELCOUNT", PayloadKind::kNone},
    {LB_GETSELITEMS, "LB_GETSELITEMS", PayloadKind::kSendOnly},
    {LB_SETTABSTOPS, "LB_SETTABSTOPS", PayloadKind::kSendOnly},
    {LB_GETHORIZONTALEXTENT, "LB_GETHORIZONTALEXTENT", PayloadKind::kNone},
    {LB_SETHORIZONTALEXTENT, "LB_SETHORIZONTALEXTENT", PayloadKind::kNone},
    {LB_SETCOLUMNWIDTH, "LB_SETCOLUMNWIDTH", PayloadKind::kNone},
    {LB_SETTOPINDEX, "LB_SETTOPINDEX", PayloadKind::kNone},
    {LB_GETITEMRECT, "LB_GETITEMRECT", PayloadKind::kSendOnly},
    {LB_GETITEMDATA, "LB_GETITEMDATA", PayloadKind::kNone},
    {LB_SETITEMDATA, "LB_SETITEMDATA", PayloadKind::kNone},
    {LB_SELITEMRANGE, "LB_SELITEMRANGE", PayloadKind::kNone},
    {LB_SETANCHORINDEX, "LB_SETANCHORINDEX", PayloadKind::kNone},
    {LB_GETANCHORINDEX, "LB_GETANCHORINDEX", PayloadKind::kNone},
    {LB_SETCARETINDEX, "LB_SETCARETINDEX", PayloadKind::kNone},
    {LB_GETCARETINDEX, "LB_GETCARETINDEX", PayloadKind::kNone},
    {LB_SETITEMHEIGHT, "LB_SETITEMHEIGHT", PayloadKind::kNone},
    {LB_GETITEMHEIGHT, "LB_GETITEMHEIGHT", PayloadKind::kNone},
    {LB_FINDSTRINGEXACT, "LB_FINDSTRINGEXACT", PayloadKind::kSendOnly},
    {LB_INITSTORAGE, "LB_INITSTORAGE", PayloadKind::kNone},
    {LB_ITEMFROMPOINT, "LB_ITEMFROMPOINT", PayloadKind::kNone},
    {LB_GETLISTBOXINFO, "LB_GETLISTBOXINFO", PayloadKind::kNone},
};

constexpr PrivateMessage kComboBoxMessages[] = {
    {CB_GETEDITSEL, "CB_GETEDITSEL", PayloadKind::kSendOnly},
    {CB_LIMITTEXT, "CB_LIMITTEXT", PayloadKind::kNone},
    {CB_SETEDITSEL, "CB_SETEDITSEL", PayloadKind::kNone},
    {CB_ADDSTRING, "CB_ADDSTRING", PayloadKind::kSendOnly},
    {CB_DELETESTRING, "CB_DELETESTRING", PayloadKind::kNone},
    {CB_GETCOUNT, "CB_GETCOUNT", PayloadKind::kNone},
    {CB_GETCURSEL, "CB_GETCURSEL", PayloadKind::kNone},
    {CB_GETLBTEXT, "CB_GETLBTEXT", PayloadKind::kSendOnly},
    {CB_GETLBTEXTLEN, "CB_GETLBTEXTLEN", PayloadKind::kNone},
    {CB_INSERTSTRING, "CB_INSERTSTRING", PayloadKind::kSendOnly},
    {CB_RESETCONTENT, "CB_RESETCONTENT", PayloadKind::kNone},
    {CB_FINDSTRING, "CB_FINDSTRING", PayloadKind::kSendOnly},
    {CB_SELECTSTRING, "CB_SELECTSTRING", PayloadKind::kSendOnly},
    {CB_SETCURSEL, "CB_SETCURSEL", PayloadKind::kNone},
    {CB_SHOWDROPDOWN, "CB_SHOWDROPDOWN", PayloadKind::kNone},
    {CB_GETITEMDATA, "CB_GETITEMDATA", PayloadKind::kNone},
    {CB_SETITEMDATA, "CB_SETITEMDATA", PayloadKind::kNone},
    {CB_GETDROPPEDCONTROLRECT, "CB_GETDROPPEDCONTROLRECT", PayloadKind::kSendOnly},
    {CB_SETITEMHEIGHT, "CB_SETITEMHEIGHT", PayloadKind::kNone},
    {CB_GETITEMHEIGHT, "CB_GETITEMHEIGHT", PayloadKind::kNone},
    {CB_SETEXTENDEDUI, "CB_SETEXTENDEDUI", PayloadKind::kNone},
    {CB_GETEXTENDEDUI, "CB_GETEXTENDEDUI", PayloadKind::kNone},
    {CB_GETDROPPEDSTATE, "CB_GETDROPPEDSTATE", PayloadKind::kNone},
    {CB_FINDSTRINGEXACT, "CB_FINDSTRINGEXACT", PayloadKind::kSendOnly},
    {CB_GETTOPINDEX, "CB_GETTOPINDEX", PayloadKind::kNone},
    {CB_SETTOPINDEX, "CB_SETTOPINDEX", PayloadKind::kNone},
    {CB_GETHORIZONTALEXTENT, "CB_GETHORIZONTALEXTENT", PayloadKind::kNone},
    {CB_SETHORIZONTALEXTENT, "CB_SETHORIZONTALEXTENT", PayloadKind::kNone},
    {CB_GETDROPPEDWIDTH, "CB_GETDROPPEDWIDTH", PayloadKind::kNone},
    {CB_SETDROPPEDWIDTH, "CB_SETDROPPEDWIDTH", PayloadKind::kNone},
    {CB_INITSTORAGE, "CB_INITSTORAGE", PayloadKind::kNone},
    {CB_GETCOMBOBOXINFO, "CB_GETCOMBOBOXINFO", PayloadKind::kSendOnly},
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
        {u"ListBox", ListBoxProc, CS_DBLCLKS | CS_PARENTDC, kRecordBytes},
        {u"ComboBox", ComboBoxProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW,
         kRecordBytes},
        {u"ComboLBox", ComboListProc, CS_DBLCLKS | CS_SAVEBITS, kRecordBytes},
        {u"tooltips_class32", TooltipProc, CS_DBLCLKS | CS_SAVEBITS, kRecordBytes},
        {u"SysTreeView32", TreeViewProc, CS_DBLCLKS, kRecordBytes},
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
    RegisterPrivateMessages(u"ListBox", kListBoxMessages);
    RegisterPrivateMessages(u"ComboLBox", kListBoxMessages);
    RegisterPrivateMessages(u"ComboBox", kComboBoxMessages);
  });
}

}  // namespace plat
