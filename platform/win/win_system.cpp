// System metrics, colours and parameters: one table each of the classic
// 96-dpi values; the screen-dependent ones come from the backend's screen.
#include "platform/win/win_system.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "platform/system/win_kernel.h"
#include "platform/win/backend.h"
#include "platform/win/internal/monitor_state.h"

namespace plat {
namespace system_detail {

struct Metric {
  int index;
  int value;
};

constexpr Metric kMetrics[] = {
    {SM_CXVSCROLL, 16},     {SM_CYHSCROLL, 16},
    {SM_CYCAPTION, 19},     {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},       {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},     {SM_CYVTHUMB, 16},
    {SM_CXHTHUMB, 16},      {SM_CXICON, 32},
    {SM_CYICON, 32},        {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},      {SM_CYMENU, 19},
    {SM_MOUSEPRESENT, 1},   {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},     {SM_CXMIN, 112},
    {SM_CYMIN, 27},         {SM_CXSIZE, 18},
    {SM_CYSIZE, 18},        {SM_CXFRAME, 4},
    {SM_CYFRAME, 4},        {SM_CXMINTRACK, 112},
    {SM_CYMINTRACK, 27},    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},    {SM_CXICONSPACING, 75},
    {SM_CYICONSPACING, 75}, {SM_CMOUSEBUTTONS, 3},
    {SM_CXEDGE, 2},         {SM_CYEDGE, 2},
    {SM_CXMINSPACING, 160}, {SM_CYMINSPACING, 24},
    {SM_CXSMICON, 16},      {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, 15},   {SM_CXSMSIZE, 12},
    {SM_CYSMSIZE, 14},      {SM_CXMENUSIZE, 18},
    {SM_CYMENUSIZE, 18},    {SM_ARRANGE, 8},
    {SM_CXMINIMIZED, 160},  {SM_CYMINIMIZED, 24},
    {SM_NETWORK, 3},        {SM_CXDRAG, 4},
    {SM_CYDRAG, 4},         {SM_CXMENUCHECK, 13},
    {SM_CYMENUCHECK, 13},   {SM_MOUSEWHEELPRESENT, 1},
    {SM_CMONITORS, 1},      {SM_SAMEDISPLAYFORMAT, 1},
    {SM_CXFOCUSBORDER, 1},  {SM_CYFOCUSBORDER, 1},
    {SM_DBCSENABLED, 1},    {SM_IMMENABLED, 1},
};

constexpr COLORREF Rgb(int r, int g, int b) { return static_cast<COLORREF>(r | g << 8 | b << 16); }

constexpr COLORREF kColors[31] = {
    Rgb(200, 200, 200),  // COLOR_SCROLLBAR
    Rgb(0, 0, 0),        // COLOR_BACKGROUND
    Rgb(153, 180, 209),  // COLOR_ACTIVECAPTION
    Rgb(191, 205, 219),  // COLOR_INACTIVECAPTION
    Rgb(240, 240, 240),  // COLOR_MENU
    Rgb(255, 255, 255),  // COLOR_WINDOW
    Rgb(100, 100, 100),  // COLOR_WINDOWFRAME
    Rgb(0, 0, 0),        // COLOR_MENUTEXT
    Rgb(0, 0, 0),        // COLOR_WINDOWTEXT
    Rgb(0, 0, 0),        // COLOR_CAPTIONTEXT
    Rgb(180, 180, 180),  // COLOR_ACTIVEBORDER
    Rgb(244, 247, 252),  // COLOR_INACTIVEBORDER
    Rgb(171, 171, 171),  // COLOR_APPWORKSPACE
    Rgb(51, 153, 255),   // COLOR_HIGHLIGHT
    Rgb(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    Rgb(240, 240, 240),  // COLOR_BTNFACE
    Rgb(160, 160, 160),  // COLOR_BTNSHADOW
    Rgb(109, 109, 109),  // COLOR_GRAYTEXT
    Rgb(0, 0, 0),        // COLOR_BTNTEXT
    Rgb(67, 78, 84),     // COLOR_INACTIVECAPTIONTEXT
    Rgb(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    Rgb(105, 105, 105),  // COLOR_3DDKSHADOW
    Rgb(227, 227, 227),  // COLOR_3DLIGHT
    Rgb(0, 0, 0),        // COLOR_INFOTEXT
    Rgb(255, 255, 225),  // COLOR_INFOBK
    Rgb(0, 0, 0),        // 25, unused
    Rgb(0, 102, 204),    // COLOR_HOTLIGHT
    Rgb(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    Rgb(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    Rgb(51, 153, 255),   // COLOR_MENUHILIGHT
    Rgb(240, 240, 240),  // COLOR_MENUBAR
};

// The user-interface font: 9 points of "Segoe UI" at 96 dpi.
LOGFONTW UiFont(LONG weight) {
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  const char16_t face[] = u"Segoe UI";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  return lf;
}

}  // namespace system_detail
}  // namespace plat

extern "C" {

int GetSystemMetrics(int index) {
  using namespace plat::system_detail;
  switch (index) {
    case SM_CMONITORS:
      return plat::win_detail::MonitorCount();
    case SM_XVIRTUALSCREEN:
      return plat::win_detail::VirtualScreen().left;
    case SM_YVIRTUALSCREEN:
      return plat::win_detail::VirtualScreen().top;
    case SM_CXVIRTUALSCREEN: {
      const RECT v = plat::win_detail::VirtualScreen();
      return v.right - v.left;
    }
    case SM_CYVIRTUALSCREEN: {
      const RECT v = plat::win_detail::VirtualScreen();
      return v.bottom - v.top;
    }
    case SM_CXSCREEN:
    case SM_CYSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CXMAXIMIZED:
    case SM_CYMAXIMIZED:
    case SM_CXMAXTRACK:
    case SM_CYMAXTRACK:
      break;
    default:
      // The fixed metrics never ask the backend, which may cost a round
      // trip to a display server.
      for (const Metric& m : kMetrics) {
        if (m.index == index) return m.value;
      }
      return 0;
  }
  const plat::ScreenInfo s = plat::CurrentBackend().Screen();
  const int wa_w = s.work_area.right - s.work_area.left;
  const int wa_h = s.work_area.bottom - s.work_area.top;
  switch (index) {
    case SM_CXSCREEN:
      return s.width;
    case SM_CYSCREEN:
      return s.height;
    case SM_CXFULLSCREEN:
      return wa_w;
    case SM_CYFULLSCREEN:
      return wa_h - 19;
    case SM_CXMAXIMIZED:
      return wa_w + 2 * 4;
    case SM_CYMAXIMIZED:
      return wa_h + 2 * 4;
    case SM_CXMAXTRACK:
      return s.width + 2 * 4 + 4;
    default:  // SM_CYMAXTRACK
      return s.height + 2 * 4 + 4;
  }
}

DWORD GetSysColor(int index) {
  using namespace plat::system_detail;
  if (index < 0 || index >= static_cast<int>(sizeof kColors / sizeof kColors[0])) return 0;
  return kColors[index];
}

BOOL SystemParametersInfoW(UINT action, UINT, PVOID data, UINT) {
  auto put = [data](auto value) {
    if (!data) return FALSE;
    std::memcpy(data, &value, sizeof value);
    return TRUE;
  };
  switch (action) {
    case SPI_GETWORKAREA:
      return put(plat::win_detail::PrimaryMonitor().work);
    case SPI_GETWHEELSCROLLLINES:
      return put(static_cast<UINT>(3));
    case SPI_GETWHEELSCROLLCHARS:
      return put(static_cast<UINT>(3));
    case SPI_GETKEYBOARDDELAY:
      return put(static_cast<int>(1));
    case SPI_GETKEYBOARDSPEED:
      return put(static_cast<DWORD>(31));
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      return put(static_cast<UINT>(4));
    case SPI_GETMOUSEHOVERTIME:
      return put(static_cast<UINT>(400));
    case SPI_GETMENUSHOWDELAY:
      return put(static_cast<DWORD>(400));
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETKEYBOARDCUES:
    case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETHOTTRACKING:
    case SPI_GETMENUFADE:
    case SPI_GETSELECTIONFADE:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETTOOLTIPFADE:
    case SPI_GETCURSORSHADOW:
    case SPI_GETSCREENREADER:
    case SPI_GETSCREENSAVERRUNNING:
      // Animations and effects are off, which keeps tests deterministic.
      return put(static_cast<BOOL>(FALSE));
    case SPI_GETFONTSMOOTHING:
      return put(static_cast<BOOL>(TRUE));
    case SPI_GETFOCUSBORDERWIDTH:
      return put(static_cast<UINT>(1));
    case SPI_GETBORDER:
      return put(static_cast<int>(1));
    case SPI_GETNONCLIENTMETRICS: {
      auto* m = static_cast<NONCLIENTMETRICSW*>(data);
      // The size without iPaddedBorderWidth is accepted as Win32 does.
      const UINT older = static_cast<UINT>(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth));
      if (!m || (m->cbSize != sizeof(NONCLIENTMETRICSW) && m->cbSize != older)) break;
      const UINT size = m->cbSize;
      std::memset(m, 0, size);
      m->cbSize = size;
      m->iBorderWidth = 1;
      m->iScrollWidth = m->iScrollHeight = 17;
      m->iCaptionWidth = m->iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
      m->iSmCaptionWidth = m->iSmCaptionHeight = 17;
      m->iMenuWidth = m->iMenuHeight = GetSystemMetrics(SM_CYMENU) - 1;
      m->lfCaptionFont = plat::system_detail::UiFont(FW_NORMAL);
      m->lfSmCaptionFont = m->lfCaptionFont;
      m->lfMenuFont = m->lfCaptionFont;
      m->lfStatusFont = m->lfCaptionFont;
      m->lfMessageFont = m->lfCaptionFont;
      if (size == sizeof(NONCLIENTMETRICSW)) m->iPaddedBorderWidth = 0;
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      return put(plat::system_detail::UiFont(FW_NORMAL));
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // extern "C"
