#include <mutex>

#include "platform/controls/controls_api.h"
#include "platform/controls/internal/control_common.h"
#include "platform/controls/internal/dialog_internal.h"
#include "platform/controls/internal/listview_internal.h"

namespace plat {
namespace {

// The controls' own messages, so that traces name them as the controls do.
constexpr PrivateMessage kTabMessages[] = {
    {TCM_GETIMAGELIST, "TCM_GETIMAGELIST", PayloadKind::kNone},
    {TCM_SETIMAGELIST, "TCM_SETIMAGELIST", PayloadKind::kNone},
    {TCM_GETITEMCOUNT, "TCM_GETITEMCOUNT", PayloadKind::kNone},
    {TCM_DELETEITEM, "TCM_DELETEITEM", PayloadKind::kNone},
    {TCM_DELETEALLITEMS, "TCM_DELETEALLITEMS", PayloadKind::kNone},
    {TCM_GETITEMRECT, "TCM_GETITEMRECT", PayloadKind::kSendOnly},
    {TCM_GETCURSEL, "TCM_GETCURSEL", PayloadKind::kNone},
    {TCM_SETCURSEL, "TCM_SETCURSEL", PayloadKind::kNone},
    {TCM_HITTEST, "TCM_HITTEST", PayloadKind::kSendOnly},
    {TCM_ADJUSTRECT, "TCM_ADJUSTRECT", PayloadKind::kSendOnly},
    {TCM_SETITEMSIZE, "TCM_SETITEMSIZE", PayloadKind::kNone},
    {TCM_SETPADDING, "TCM_SETPADDING", PayloadKind::kNone},
    {TCM_GETROWCOUNT, "TCM_GETROWCOUNT", PayloadKind::kNone},
    {TCM_GETTOOLTIPS, "TCM_GETTOOLTIPS", PayloadKind::kNone},
    {TCM_SETTOOLTIPS, "TCM_SETTOOLTIPS", PayloadKind::kNone},
    {TCM_GETCURFOCUS, "TCM_GETCURFOCUS", PayloadKind::kNone},
    {TCM_SETCURFOCUS, "TCM_SETCURFOCUS", PayloadKind::kNone},
    {TCM_SETMINTABWIDTH, "TCM_SETMINTABWIDTH", PayloadKind::kNone},
    {TCM_GETITEMW, "TCM_GETITEMW", PayloadKind::kSendOnly},
    {TCM_SETITEMW, "TCM_SETITEMW", PayloadKind::kSendOnly},
    {TCM_INSERTITEMW, "TCM_INSERTITEMW", PayloadKind::kSendOnly},
};
constexpr PrivateMessage kTrackbarMessages[] = {
    {TBM_GETPOS, "TBM_GETPOS", PayloadKind::kNone},
    {TBM_GETRANGEMIN, "TBM_GETRANGEMIN", PayloadKind::kNone},
    {TBM_GETRANGEMAX, "TBM_GETRANGEMAX", PayloadKind::kNone},
    {TBM_GETTIC, "TBM_GETTIC", PayloadKind::kNone},
    {TBM_SETTIC, "TBM_SETTIC", PayloadKind::kNone},
    {TBM_SETPOS, "TBM_SETPOS", PayloadKind::kNone},
    {TBM_SETRANGE, "TBM_SETRANGE", PayloadKind::kNone},
    {TBM_SETRANGEMIN, "TBM_SETRANGEMIN", PayloadKind::kNone},
    {TBM_SETRANGEMAX, "TBM_SETRANGEMAX", PayloadKind::kNone},
    {TBM_CLEARTICS, "TBM_CLEARTICS", PayloadKind::kNone},
    {TBM_SETSEL, "TBM_SETSEL", PayloadKind::kNone},
    {TBM_SETSELSTART, "TBM_SETSELSTART", PayloadKind::kNone},
    {TBM_SETSELEND, "TBM_SETSELEND", PayloadKind::kNone},
    {TBM_GETTICPOS, "TBM_GETTICPOS", PayloadKind::kNone},
    {TBM_GETNUMTICS, "TBM_GETNUMTICS", PayloadKind::kNone},
    {TBM_GETSELSTART, "TBM_GETSELSTART", PayloadKind::kNone},
    {TBM_GETSELEND, "TBM_GETSELEND", PayloadKind::kNone},
    {TBM_CLEARSEL, "TBM_CLEARSEL", PayloadKind::kNone},
    {TBM_SETTICFREQ, "TBM_SETTICFREQ", PayloadKind::kNone},
    {TBM_SETPAGESIZE, "TBM_SETPAGESIZE", PayloadKind::kNone},
    {TBM_GETPAGESIZE, "TBM_GETPAGESIZE", PayloadKind::kNone},
    {TBM_SETLINESIZE, "TBM_SETLINESIZE", PayloadKind::kNone},
    {TBM_GETLINESIZE, "TBM_GETLINESIZE", PayloadKind::kNone},
    {TBM_GETTHUMBRECT, "TBM_GETTHUMBRECT", PayloadKind::kSendOnly},
    {TBM_GETCHANNELRECT, "TBM_GETCHANNELRECT", PayloadKind::kSendOnly},
    {TBM_SETTHUMBLENGTH, "TBM_SETTHUMBLENGTH", PayloadKind::kNone},
    {TBM_GETTHUMBLENGTH, "TBM_GETTHUMBLENGTH", PayloadKind::kNone},
    {TBM_SETPOSNOTIFY, "TBM_SETPOSNOTIFY", PayloadKind::kNone},
};
constexpr PrivateMessage kUpDownMessages[] = {
    {UDM_SETRANGE, "UDM_SETRANGE", PayloadKind::kNone},
    {UDM_GETRANGE, "UDM_GETRANGE", PayloadKind::kNone},
    {UDM_SETPOS, "UDM_SETPOS", PayloadKind::kNone},
    {UDM_GETPOS, "UDM_GETPOS", PayloadKind::kNone},
    {UDM_SETBUDDY, "UDM_SETBUDDY", PayloadKind::kNone},
    {UDM_GETBUDDY, "UDM_GETBUDDY", PayloadKind::kNone},
    {UDM_SETACCEL, "UDM_SETACCEL", PayloadKind::kSendOnly},
    {UDM_GETACCEL, "UDM_GETACCEL", PayloadKind::kSendOnly},
    {UDM_SETBASE, "UDM_SETBASE", PayloadKind::kNone},
    {UDM_GETBASE, "UDM_GETBASE", PayloadKind::kNone},
    {UDM_SETRANGE32, "UDM_SETRANGE32", PayloadKind::kNone},
    {UDM_GETRANGE32, "UDM_GETRANGE32", PayloadKind::kSendOnly},
    {UDM_SETPOS32, "UDM_SETPOS32", PayloadKind::kNone},
    {UDM_GETPOS32, "UDM_GETPOS32", PayloadKind::kSendOnly},
};
constexpr PrivateMessage kProgressMessages[] = {
    {PBM_SETRANGE, "PBM_SETRANGE", PayloadKind::kNone},
    {PBM_SETPOS, "PBM_SETPOS", PayloadKind::kNone},
    {PBM_DELTAPOS, "PBM_DELTAPOS", PayloadKind::kNone},
    {PBM_SETSTEP, "PBM_SETSTEP", PayloadKind::kNone},
    {PBM_STEPIT, "PBM_STEPIT", PayloadKind::kNone},
    {PBM_SETRANGE32, "PBM_SETRANGE32", PayloadKind::kNone},
    {PBM_GETRANGE, "PBM_GETRANGE", PayloadKind::kSendOnly},
    {PBM_GETPOS, "PBM_GETPOS", PayloadKind::kNone},
    {PBM_SETBARCOLOR, "PBM_SETBARCOLOR", PayloadKind::kNone},
    {PBM_SETMARQUEE, "PBM_SETMARQUEE", PayloadKind::kNone},
    {PBM_SETBKCOLOR, "PBM_SETBKCOLOR", PayloadKind::kNone},
};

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

constexpr PrivateMessage kHeaderMessages[] = {
    {HDM_GETITEMCOUNT, "HDM_GETITEMCOUNT", PayloadKind::kNone},
    {HDM_DELETEITEM, "HDM_DELETEITEM", PayloadKind::kNone},
    {HDM_LAYOUT, "HDM_LAYOUT", PayloadKind::kSendOnly},
    {HDM_HITTEST, "HDM_HITTEST", PayloadKind::kSendOnly},
    {HDM_GETITEMRECT, "HDM_GETITEMRECT", PayloadKind::kSendOnly},
    {HDM_SETIMAGELIST, "HDM_SETIMAGELIST", PayloadKind::kNone},
    {HDM_GETIMAGELIST, "HDM_GETIMAGELIST", PayloadKind::kNone},
    {HDM_INSERTITEMW, "HDM_INSERTITEMW", PayloadKind::kSendOnly},
    {HDM_GETITEMW, "HDM_GETITEMW", PayloadKind::kSendOnly},
    {HDM_SETITEMW, "HDM_SETITEMW", PayloadKind::kSendOnly},
    {HDM_ORDERTOINDEX, "HDM_ORDERTOINDEX", PayloadKind::kNone},
    {HDM_GETORDERARRAY, "HDM_GETORDERARRAY", PayloadKind::kSendOnly},
    {HDM_SETORDERARRAY, "HDM_SETORDERARRAY", PayloadKind::kSendOnly},
};

constexpr PrivateMessage kListViewMessages[] = {
    {LVM_GETBKCOLOR, "LVM_GETBKCOLOR", PayloadKind::kNone},
    {LVM_SETBKCOLOR, "LVM_SETBKCOLOR", PayloadKind::kNone},
    {LVM_GETIMAGELIST, "LVM_GETIMAGELIST", PayloadKind::kNone},
    {LVM_SETIMAGELIST, "LVM_SETIMAGELIST", PayloadKind::kNone},
    {LVM_GETITEMCOUNT, "LVM_GETITEMCOUNT", PayloadKind::kNone},
    {LVM_DELETEITEM, "LVM_DELETEITEM", PayloadKind::kNone},
    {LVM_DELETEALLITEMS, "LVM_DELETEALLITEMS", PayloadKind::kNone},
    {LVM_GETNEXTITEM, "LVM_GETNEXTITEM", PayloadKind::kNone},
    {LVM_GETITEMRECT, "LVM_GETITEMRECT", PayloadKind::kSendOnly},
    {LVM_HITTEST, "LVM_HITTEST", PayloadKind::kSendOnly},
    {LVM_ENSUREVISIBLE, "LVM_ENSUREVISIBLE", PayloadKind::kNone},
    {LVM_SCROLL, "LVM_SCROLL", PayloadKind::kNone},
    {LVM_REDRAWITEMS, "LVM_REDRAWITEMS", PayloadKind::kNone},
    {LVM_GETEDITCONTROL, "LVM_GETEDITCONTROL", PayloadKind::kNone},
    {LVM_DELETECOLUMN, "LVM_DELETECOLUMN", PayloadKind::kNone},
    {LVM_GETCOLUMNWIDTH, "LVM_GETCOLUMNWIDTH", PayloadKind::kNone},
    {LVM_SETCOLUMNWIDTH, "LVM_SETCOLUMNWIDTH", PayloadKind::kNone},
    {LVM_GETHEADER, "LVM_GETHEADER", PayloadKind::kNone},
    {LVM_GETTEXTCOLOR, "LVM_GETTEXTCOLOR", PayloadKind::kNone},
    {LVM_SETTEXTCOLOR, "LVM_SETTEXTCOLOR", PayloadKind::kNone},
    {LVM_GETTEXTBKCOLOR, "LVM_GETTEXTBKCOLOR", PayloadKind::kNone},
    {LVM_SETTEXTBKCOLOR, "LVM_SETTEXTBKCOLOR", PayloadKind::kNone},
    {LVM_GETTOPINDEX, "LVM_GETTOPINDEX", PayloadKind::kNone},
    {LVM_GETCOUNTPERPAGE, "LVM_GETCOUNTPERPAGE", PayloadKind::kNone},
    {LVM_UPDATE, "LVM_UPDATE", PayloadKind::kNone},
    {LVM_SETITEMSTATE, "LVM_SETITEMSTATE", PayloadKind::kSendOnly},
    {LVM_GETITEMSTATE, "LVM_GETITEMSTATE", PayloadKind::kNone},
    {LVM_SETITEMCOUNT, "LVM_SETITEMCOUNT", PayloadKind::kNone},
    {LVM_SORTITEMS, "LVM_SORTITEMS", PayloadKind::kSendOnly},
    {LVM_GETSELECTEDCOUNT, "LVM_GETSELECTEDCOUNT", PayloadKind::kNone},
    {LVM_SETEXTENDEDLISTVIEWSTYLE, "LVM_SETEXTENDEDLISTVIEWSTYLE", PayloadKind::kNone},
    {LVM_GETEXTENDEDLISTVIEWSTYLE, "LVM_GETEXTENDEDLISTVIEWSTYLE", PayloadKind::kNone},
    {LVM_GETSUBITEMRECT, "LVM_GETSUBITEMRECT", PayloadKind::kSendOnly},
    {LVM_SUBITEMHITTEST, "LVM_SUBITEMHITTEST", PayloadKind::kSendOnly},
    {LVM_GETSELECTIONMARK, "LVM_GETSELECTIONMARK", PayloadKind::kNone},
    {LVM_SETSELECTIONMARK, "LVM_SETSELECTIONMARK", PayloadKind::kNone},
    {LVM_GETITEMW, "LVM_GETITEMW", PayloadKind::kSendOnly},
    {LVM_SETITEMW, "LVM_SETITEMW", PayloadKind::kSendOnly},
    {LVM_INSERTITEMW, "LVM_INSERTITEMW", PayloadKind::kSendOnly},
    {LVM_SORTITEMSEX, "LVM_SORTITEMSEX", PayloadKind::kSendOnly},
    {LVM_FINDITEMW, "LVM_FINDITEMW", PayloadKind::kSendOnly},
    {LVM_GETSTRINGWIDTHW, "LVM_GETSTRINGWIDTHW", PayloadKind::kSendOnly},
    {LVM_GETCOLUMNW, "LVM_GETCOLUMNW", PayloadKind::kSendOnly},
    {LVM_SETCOLUMNW, "LVM_SETCOLUMNW", PayloadKind::kSendOnly},
    {LVM_INSERTCOLUMNW, "LVM_INSERTCOLUMNW", PayloadKind::kSendOnly},
    {LVM_GETITEMTEXTW, "LVM_GETITEMTEXTW", PayloadKind::kSendOnly},
    {LVM_SETITEMTEXTW, "LVM_SETITEMTEXTW", PayloadKind::kSendOnly},
    {LVM_EDITLABELW, "LVM_EDITLABELW", PayloadKind::kNone},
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
        {u"SysTabControl32", TabControlProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, kRecordBytes},
        {u"msctls_trackbar32", TrackbarProc, CS_DBLCLKS, kRecordBytes},
        {u"msctls_updown32", UpDownProc, CS_HREDRAW | CS_VREDRAW, kRecordBytes},
        {u"msctls_progress32", ProgressProc, CS_HREDRAW | CS_VREDRAW, kRecordBytes},
        {u"tooltips_class32", TooltipProc, CS_DBLCLKS | CS_SAVEBITS, kRecordBytes},
        {u"SysTreeView32", TreeViewProc, CS_DBLCLKS, kRecordBytes},
        // Header and list view.
        {u"SysHeader32", HeaderProc, CS_DBLCLKS, kRecordBytes},
        {u"SysListView32", ListViewProc, CS_DBLCLKS, kRecordBytes},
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
    RegisterPrivateMessages(u"SysTabControl32", kTabMessages);
    RegisterPrivateMessages(u"msctls_trackbar32", kTrackbarMessages);
    RegisterPrivateMessages(u"msctls_updown32", kUpDownMessages);
    RegisterPrivateMessages(u"msctls_progress32", kProgressMessages);
    RegisterPrivateMessages(u"Static", kStaticMessages);
    RegisterPrivateMessages(u"Button", kButtonMessages);
    RegisterPrivateMessages(u"ScrollBar", kScrollBarMessages);
    RegisterPrivateMessages(u"Edit", kEditMessages);
    RegisterPrivateMessages(u"ListBox", kListBoxMessages);
    RegisterPrivateMessages(u"ComboLBox", kListBoxMessages);
    RegisterPrivateMessages(u"ComboBox", kComboBoxMessages);
    RegisterPrivateMessages(u"SysHeader32", kHeaderMessages);
    RegisterPrivateMessages(u"SysListView32", kListViewMessages);
  });
}

}  // namespace plat
