// The settings of a skin description file: every key of every section with
// its type and built-in value, as one table (READER_SKIN_KEYS). The skinned
// look keeps one value per row; ResetSkinSettings fills the defaults and
// ReadSkinSettings reads a description over them.
//
// A description is a file anyone can drop into the skins folder, so values
// that enter geometry and loops are clamped when read (see the table).
#ifndef APP_CHROME_LOOK_CREADER_SKINSETTINGS_H_
#define APP_CHROME_LOOK_CREADER_SKINSETTINGS_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi_types.h"

class KitTagReader;

// clang-format off
// The 25 sections in the order they are read.
#define READER_SKIN_SECTIONS(X)                                                          \
  X(GLOBALS)                                                                             \
  X(CAPTION) X(APPLICATION) X(PANEL) X(SLIDER) X(DIALOG) X(TABCTRL) X(DOCKBAR) X(TABBAR) \
      X(TABTOOLBAR) X(TABPROPERTY) X(MENU) X(TOOLTIP) X(MINIFRAME) X(TOOLBAR) X(EDIT)    \
          X(TOOLBARBUTTON) X(SPLITTERWND) X(SCROLLBAR) X(MDICLIENTAREA) X(DOCMESSAGEWND) \
              X(CAPTIONBAR) X(CAPTIONBUTTON) X(PAGEVIEW) X(PROGRESSCTRL)

enum class CReader_SkinSection : int {
#define READER_SKIN_SECTION_ENUM(name) name,
  READER_SKIN_SECTIONS(READER_SKIN_SECTION_ENUM)
#undef READER_SKIN_SECTION_ENUM
      kCount
};

// How a key's text is read: a colour ("r, g, b", <R><G><B> or a raw
// number), a bool ("TRUE" in any case), or an int (atol).
enum class CReader_SkinKeyType : int { kColor, kBool, kInt };

// Where a default comes from when it is not a fixed value.
enum class CReader_SkinDefault : int {
  kFixed,
  // The system colour of `value` (a COLOR_ index).
  kSystem,
  // No built-in value: black (0) when a skin leaves the key out.
  kNone,
};

// A key's value is clamped to [min, max] after reading (both 0: not
// clamped).
// Columns: section, element id (unique in the program), element name as it
// stands in the file, type, default kind, default value, min, max.
// Colours are RGB(r, g, b); -1 is "no colour".
#define READER_SKIN_KEYS(X)                                                                        \
  X(CAPTION, CaptionActiveStart, "ActiveStart", kColor, kFixed, RGB(62, 62, 62), 0, 0)             \
  X(CAPTION, CaptionActiveFinish, "ActiveFinish", kColor, kFixed, RGB(47, 48, 48), 0, 0)           \
  X(CAPTION, CaptionInactiveStart, "InactiveStart", kColor, kFixed, RGB(153, 153, 153), 0, 0)      \
  X(CAPTION, CaptionInactiveFinish, "InactiveFinish", kColor, kFixed, RGB(146, 146, 146), 0, 0)    \
  X(CAPTION, CaptionActiveText, "ActiveText", kColor, kFixed, RGB(255, 255, 255), 0, 0)            \
  X(CAPTION, CaptionInactiveText, "InactiveText", kColor, kFixed, RGB(225, 225, 225), 0, 0)        \
  X(CAPTION, CaptionActiveTitleText, "ActiveTitleText", kColor, kFixed, RGB(174, 209, 255), 0, 0)  \
  X(CAPTION, CaptionInactiveTitleText, "InactiveTitleText", kColor, kFixed, RGB(225, 225, 225), 0, \
    0)                                                                                             \
  X(CAPTION, CaptionWindowRegion, "WindowRegion", kBool, kFixed, 0, 0, 0)                          \
  X(CAPTION, CaptionHeight, "CaptionHeight", kInt, kFixed, 12, 0, 1000)                            \
  X(CAPTION, CaptionMenuText, "MenuText", kColor, kNone, 0, 0, 0)                                  \
  X(CAPTION, CaptionMenuHighlightText, "MenuHighlightText", kColor, kNone, 0, 0, 0)                \
  X(CAPTION, CaptionMenuHotText, "MenuHotText", kColor, kNone, 0, 0, 0)                            \
  X(APPLICATION, AppBorderColor1, "AppBorderColor1", kColor, kFixed, RGB(129, 129, 129), 0, 0)     \
  X(APPLICATION, AppBorderColor2, "AppBorderColor2", kColor, kFixed, RGB(240, 240, 240), 0, 0)     \
  X(APPLICATION, AppBorderColor3, "AppBorderColor3", kColor, kFixed, RGB(129, 129, 129), 0, 0)     \
  X(PANEL, PanelActiveText, "PanelActiveText", kColor, kSystem, COLOR_INACTIVECAPTIONTEXT, 0, 0)   \
  X(PANEL, PanelText, "PanelText", kColor, kSystem, COLOR_CAPTIONTEXT, 0, 0)                       \
  X(PANEL, ControlBarCaptionBorder, "ControlBarCaptionBorder", kColor, kFixed, RGB(161, 161, 161), \
    0, 0)                                                                                          \
  X(PANEL, ControlBarCaptionShadow, "ControlBarCaptionShadow", kColor, kFixed, RGB(234, 234, 234), \
    0, 0)                                                                                          \
  X(PANEL, ControlBarCaptionBorder1, "ControlBarCaptionBorder1", kColor, kFixed,                   \
    RGB(195, 195, 195), 0, 0)                                                                      \
  X(PANEL, ControlBarCaptionShadow1, "ControlBarCaptionShadow1", kColor, kFixed,                   \
    RGB(237, 237, 237), 0, 0)                                                                      \
  X(PANEL, ControlBarCaption1, "ControlBarCaption1", kColor, kFixed, RGB(234, 234, 234), 0, 0)     \
  X(PANEL, ControlBarCaption2, "ControlBarCaption2", kColor, kFixed, RGB(159, 159, 159), 0, 0)     \
  X(PANEL, PanelCaptionHorz, "PanelToolbarHorz", kBool, kFixed, 0, 0, 0)                           \
  X(PANEL, PanelToolbarHorz, "PanelToolbarHorz", kBool, kFixed, 1, 0, 0)                           \
  X(PANEL, PanelToolbar, "PanelToolbar", kColor, kFixed, RGB(237, 235, 236), 0, 0)                 \
  X(PANEL, PanelTabsRect1, "PanelTabsRect1", kColor, kSystem, COLOR_BTNHIGHLIGHT, 0, 0)            \
  X(PANEL, PanelTabsRect2, "PanelTabsRect2", kColor, kSystem, COLOR_BTNHIGHLIGHT, 0, 0)            \
  X(PANEL, PanelTabsHorz, "PanelTabsHorz", kBool, kFixed, 0, 0, 0)                                 \
  X(PANEL, PanelTabsArea1, "TabsArea1", kColor, kFixed, RGB(216, 216, 216), 0, 0)                  \
  X(PANEL, PanelTabsArea2, "TabsArea2", kColor, kFixed, RGB(218, 218, 218), 0, 0)                  \
  X(PANEL, PanelTabsAreaHorz, "TabsAreaHorz", kBool, kFixed, 1, 0, 0)                              \
  X(PANEL, PanelTabBorder, "TabBorder", kColor, kFixed, RGB(239, 239, 239), 0, 0)                  \
  X(PANEL, PanelTabShadow, "TabShadow", kColor, kFixed, RGB(192, 192, 192), 0, 0)                  \
  X(SLIDER, SliderFill, "SliderFill", kColor, kFixed, RGB(216, 216, 216), 0, 0)                    \
  X(SLIDER, SliderBorder, "SliderBorder", kColor, kFixed, RGB(218, 218, 218), 0, 0)                \
  X(DIALOG, DialogBackGround, "BackGround", kColor, kFixed, RGB(218, 218, 218), 0, 0)              \
  X(TABCTRL, TabCtrlLight, "TabCtrlLight", kColor, kFixed, RGB(255, 255, 255), 0, 0)               \
  X(TABCTRL, TabCtrlDark, "TabCtrlDark", kColor, kFixed, RGB(0, 0, 0), 0, 0)                       \
  X(TABCTRL, TabCtrlTextLight, "TabCtrlTextLight", kColor, kFixed, RGB(0, 0, 0), 0, 0)             \
  X(TABCTRL, TabCtrlTextDark, "TabCtrlTextDark", kColor, kFixed, RGB(255, 255, 255), 0, 0)         \
  X(DOCKBAR, DockBarPrecent, "DockBarPrecent", kInt, kFixed, 90, 0, 0)                             \
  X(DOCKBAR, IsDockBarHorz, "IsDockBarHorz", kInt, kFixed, 0, 0, 0)                                \
  X(DOCKBAR, DockBar1, "DockBar1", kColor, kFixed, RGB(210, 208, 209), 0, 0)                       \
  X(DOCKBAR, DockBar2, "DockBar2", kColor, kFixed, RGB(247, 245, 246), 0, 0)                       \
  X(TABBAR, TabBarDockBarHorz, "DockBarHorz", kBool, kFixed, 1, 0, 0)                              \
  X(TABBAR, TabBarTabsArea1, "TabsArea1", kColor, kFixed, RGB(170, 170, 170), 0, 0)                \
  X(TABBAR, TabBarTabsArea2, "TabsArea2", kColor, kFixed, RGB(185, 185, 185), 0, 0)                \
  X(TABBAR, TabsBorder1, "TabsBorder1", kColor, kFixed, RGB(121, 121, 121), 0, 0)                  \
  X(TABBAR, TabsBorder2, "TabsBorder2", kColor, kFixed, RGB(121, 121, 121), 0, 0)                  \
  X(TABBAR, TabFrameDark, "TabFrameDark", kColor, kFixed, RGB(230, 230, 230), 0, 0)                \
  X(TABBAR, TabText, "TabText", kColor, kNone, 0, 0, 0)                                            \
  X(TABBAR, TabActiveText, "TabActiveText", kColor, kNone, 0, 0, 0)                                \
  X(TABBAR, TabBtnBorder, "TabBtnBorder", kColor, kFixed, RGB(0, 0, 0), 0, 0)                      \
  X(TABTOOLBAR, TabToolAreaDark, "TabToolAreaDark", kColor, kFixed, RGB(0, 0, 0), 0, 0)            \
  X(TABTOOLBAR, TabToolAreaLight, "TabToolAreaLight", kColor, kFixed, RGB(255, 255, 255), 0, 0)    \
  X(TABTOOLBAR, TabTool1, "TabTool1", kColor, kFixed, RGB(255, 255, 255), 0, 0)                    \
  X(TABTOOLBAR, TabTool2, "TabTool2", kColor, kFixed, RGB(255, 255, 255), 0, 0)                    \
  X(TABTOOLBAR, TabTool3, "TabTool3", kColor, kFixed, RGB(255, 255, 255), 0, 0)                    \
  X(TABTOOLBAR, TabTool4, "TabTool4", kColor, kFixed, RGB(255, 255, 255), 0, 0)                    \
  X(TABTOOLBAR, TabFrameColorTopDark, "TabFrameColorTopDark", kColor, kNone, 0, 0, 0)              \
  X(TABTOOLBAR, TabFrameColorTopLight, "TabFrameColorTopLight", kColor, kFixed,                    \
    RGB(240, 240, 240), 0, 0)                                                                      \
  X(TABTOOLBAR, TabFrameColorBottonDark, "TabFrameColorBottonDark", kColor, kNone, 0, 0, 0)        \
  X(TABTOOLBAR, TabFrameColorBottonLight, "TabFrameColorBottonLight", kColor, kNone, 0, 0, 0)      \
  X(TABTOOLBAR, TabFrameColorBottonMid, "TabFrameColorBottonMid", kColor, kNone, 0, 0, 0)          \
  X(TABTOOLBAR, TabToolHorz, "TabToolHorz", kInt, kFixed, 0, 0, 0)                                 \
  X(TABTOOLBAR, TabToolPrecent, "TabToolPrecent", kInt, kFixed, 70, 0, 0)                          \
  X(TABPROPERTY, TabPropertyAreaDark, "TabPropertyAreaDark", kColor, kFixed, RGB(0, 0, 0), 0, 0)   \
  X(TABPROPERTY, TabPropertyAreaLight, "TabPropertyAreaLight", kColor, kFixed, RGB(255, 255, 255), \
    0, 0)                                                                                          \
  X(TABPROPERTY, TabPropertyAreaBorder, "TabPropertyAreaBorder", kColor, kFixed, RGB(0, 0, 0), 0,  \
    0)                                                                                             \
  X(TABPROPERTY, TabPropertyAreaBottom, "TabPropertyAreaBottom", kColor, kFixed,                   \
    RGB(255, 255, 255), 0, 0)                                                                      \
  X(MENU, HighlightHorz, "HighlightHorz", kBool, kFixed, 1, 0, 0)                                  \
  X(MENU, HighlightMenu1, "HighlightMenu1", kColor, kFixed, RGB(224, 222, 223), 0, 0)              \
  X(MENU, HighlightMenu2, "HighlightMenu2", kColor, kFixed, RGB(242, 242, 242), 0, 0)              \
  X(MENU, HighLightMenuBorder, "HighLightMenuBorder", kColor, kFixed, RGB(192, 192, 192), 0, 0)    \
  X(MENU, HighLightMenuShadow, "HighLightMenuShadow", kColor, kFixed, RGB(192, 192, 192), 0, 0)    \
  X(MENU, MenuButtomSeparator, "MenuButtomSeparator", kColor, kFixed, RGB(0, 0, 0), 0, 0)          \
  X(MENU, MenuBkColor1, "MenuBkColor1", kColor, kFixed, RGB(0, 255, 0), 0, 0)                      \
  X(MENU, MenuBkColor2, "MenuBkColor2", kColor, kFixed, RGB(0, 255, 255), 0, 0)                    \
  X(MENU, MenuBkDegree, "MenuBkDegree", kInt, kNone, 0, 0, 359)                                    \
  X(MENU, MenuButtonPressColorTopLeft, "MenuButtonPressColorTopLeft", kColor, kFixed,              \
    RGB(239, 239, 239), 0, 0)                                                                      \
  X(MENU, MenuButtonPressColorBottomRight, "MenuButtonPressColorBottomRight", kColor, kFixed,      \
    RGB(239, 239, 239), 0, 0)                                                                      \
  X(MENU, PopupMenuText, "PopupMenuText", kColor, kFixed, RGB(0, 0, 0), 0, 0)                      \
  X(MENU, PopupDisabledText, "PopupDisabledText", kColor, kFixed, RGB(22, 22, 22), 0, 0)           \
  X(MENU, PopupHighlightText, "PopupHighlightText", kColor, kFixed, RGB(255, 255, 255), 0, 0)      \
  X(MENU, PopupHighlightDisabledText, "PopupHighlightDisabledText", kColor, kFixed,                \
    RGB(255, 255, 255), 0, 0)                                                                      \
  X(MENU, MenuText, "MenuText", kColor, kFixed, RGB(0, 0, 0), 0, 0)                                \
  X(MENU, MenuHighlightText, "MenuHighlightText", kColor, kFixed, RGB(0, 0, 0), 0, 0)              \
  X(MENU, MenuDisabledText, "MenuDisabledText", kColor, kFixed, RGB(0, 0, 0), 0, 0)                \
  X(MENU, MenuPressedText, "MenuPressedText", kColor, kNone, 0, 0, 0)                              \
  X(MENU, ShadowDepth, "ShadowDepth", kInt, kFixed, 0, 0, 1000)                                    \
  X(TOOLTIP, TooltipFill, "COLOR_FILL", kColor, kFixed, RGB(255, 255, 255), 0, 0)                  \
  X(TOOLTIP, TooltipFillGradient, "COLOR_FILLGRADIENT", kColor, kFixed, RGB(226, 226, 226), 0, 0)  \
  X(TOOLTIP, TooltipBorder, "COLOR_BORDER", kColor, kFixed, RGB(209, 209, 209), 0, 0)              \
  X(TOOLTIP, TooltipText, "COLOR_TEXT", kColor, kFixed, RGB(0, 0, 0), 0, 0)                        \
  X(MINIFRAME, MiniCaptionHorz, "CaptionHorz", kBool, kFixed, 1, 0, 0)                             \
  X(MINIFRAME, MiniCaption1, "Caption1", kColor, kFixed, RGB(224, 224, 224), 0, 0)                 \
  X(MINIFRAME, MiniCaption2, "Caption2", kColor, kFixed, RGB(182, 182, 182), 0, 0)                 \
  X(MINIFRAME, MiniText, "Text", kColor, kSystem, COLOR_CAPTIONTEXT, 0, 0)                         \
  X(MINIFRAME, MiniTitleBorder, "TitleBorder", kColor, kFixed, RGB(166, 167, 170), 0, 0)           \
  X(MINIFRAME, MiniTitleShadow, "TitleShadow", kColor, kFixed, RGB(237, 237, 237), 0, 0)           \
  X(MINIFRAME, MiniBorderOutHorz, "BorderOutHorz", kBool, kFixed, 1, 0, 0)                         \
  X(MINIFRAME, MiniBorderOut1, "BorderOut1", kColor, kFixed, RGB(136, 136, 137), 0, 0)             \
  X(MINIFRAME, MiniBorderOut2, "BorderOut2", kColor, kFixed, RGB(113, 114, 115), 0, 0)             \
  X(MINIFRAME, MiniBorderInHorz, "BorderInHorz", kBool, kFixed, 1, 0, 0)                           \
  X(MINIFRAME, MiniBorderIn1, "BorderIn1", kColor, kFixed, RGB(201, 202, 202), 0, 0)               \
  X(MINIFRAME, MiniBorderIn2, "BorderIn2", kColor, kFixed, RGB(255, 255, 255), 0, 0)               \
  X(TOOLBAR, FloatBorderOutHorz, "FloatBorderOutHorz", kBool, kFixed, 1, 0, 0)                     \
  X(TOOLBAR, FloatBorderOut1, "FloatBorderOut1", kColor, kFixed, RGB(136, 136, 137), 0, 0)         \
  X(TOOLBAR, FloatBorderOut2, "FloatBorderOut2", kColor, kFixed, RGB(113, 114, 115), 0, 0)         \
  X(TOOLBAR, FloatBorderInHorz, "FloatBorderInHorz", kBool, kFixed, 1, 0, 0)                       \
  X(TOOLBAR, FloatBorderIn1, "FloatBorderIn1", kColor, kFixed, RGB(201, 202, 202), 0, 0)           \
  X(TOOLBAR, FloatBorderIn2, "FloatBorderIn2", kColor, kFixed, RGB(255, 255, 255), 0, 0)           \
  X(TOOLBAR, SeparatorBorder, "SeparatorBorder", kColor, kFixed, RGB(166, 167, 170), 0, 0)         \
  X(TOOLBAR, SeparatorShadow, "SeparatorShadow", kColor, kFixed, RGB(237, 237, 237), 0, 0)         \
  X(EDIT, EditBorder, "EditBorder", kColor, kFixed, RGB(197, 197, 197), 0, 0)                      \
  X(EDIT, EditShadow, "EditShadow", kColor, kFixed, RGB(192, 192, 192), 0, 0)                      \
  X(EDIT, EditActiveBorder, "EditActiveBorder", kColor, kNone, 0, 0, 0)                            \
  X(EDIT, EditActiveShadow, "EditActiveShadow", kColor, kNone, 0, 0, 0)                            \
  X(TOOLBARBUTTON, HighlightButtonBorder1, "HighlightButtonBorder1", kColor, kFixed,               \
    RGB(239, 239, 239), 0, 0)                                                                      \
  X(TOOLBARBUTTON, HighlightButtonBorder2, "HighlightButtonBorder2", kColor, kFixed,               \
    RGB(192, 192, 192), 0, 0)                                                                      \
  X(TOOLBARBUTTON, BtnPressHorz, "BtnPressHorz", kBool, kFixed, 1, 0, 0)                           \
  X(TOOLBARBUTTON, ButtonInterior, "ButtonInterior", kColor, kFixed, RGB(193, 193, 193), 0, 0)     \
  X(TOOLBARBUTTON, ButtonInteriorPress1, "ButtonInteriorPress1", kColor, kFixed,                   \
    RGB(224, 222, 223), 0, 0)                                                                      \
  X(TOOLBARBUTTON, ButtonInteriorPress2, "ButtonInteriorPress2", kColor, kFixed,                   \
    RGB(242, 242, 242), 0, 0)                                                                      \
  X(TOOLBARBUTTON, ButtonInteriorHightlight1, "ButtonInteriorHightlight1", kColor, kFixed,         \
    RGB(224, 222, 223), 0, 0)                                                                      \
  X(TOOLBARBUTTON, ButtonInteriorHightlight2, "ButtonInteriorHightlight2", kColor, kFixed,         \
    RGB(224, 222, 223), 0, 0)                                                                      \
  X(TOOLBARBUTTON, ButtonInteriorCheck, "ButtonInteriorCheck", kColor, kFixed, RGB(193, 193, 200), \
    0, 0)                                                                                          \
  X(TOOLBARBUTTON, ButtonPressTopLeft, "ButtonPressTopLeft", kColor, kFixed, RGB(239, 239, 239),   \
    0, 0)                                                                                          \
  X(TOOLBARBUTTON, ButtonPressBottomRight, "ButtonPressBottomRight", kColor, kFixed,               \
    RGB(239, 239, 239), 0, 0)                                                                      \
  X(TOOLBARBUTTON, ButtonGroupBorder, "ButtonGroupBorder", kColor, kSystem, COLOR_BTNSHADOW, 0, 0) \
  X(TOOLBARBUTTON, ButtonTriang, "ButtonTriang", kColor, kFixed, RGB(105, 105, 105), 0, 0)         \
  X(SPLITTERWND, SplitterBackGround, "BackGround", kColor, kNone, 0, 0, 0)                         \
  X(SPLITTERWND, SplitterBorder, "SplitterBorder", kColor, kNone, 0, 0, 0)                         \
  X(SCROLLBAR, OwnerDrawScrollBar, "OwnerDrawScrollBar", kBool, kFixed, 0, 0, 0)                   \
  X(MDICLIENTAREA, MDIClientArea1, "MDIClientArea1", kColor, kFixed, RGB(255, 255, 255), 0, 0)     \
  X(MDICLIENTAREA, MDIClientArea2, "MDIClientArea2", kColor, kFixed, RGB(255, 255, 255), 0, 0)     \
  X(MDICLIENTAREA, MDIClientArea3, "MDIClientArea3", kColor, kFixed, RGB(255, 255, 255), 0, 0)     \
  X(MDICLIENTAREA, MDIClientArea4, "MDIClientArea4", kColor, kFixed, RGB(255, 255, 255), 0, 0)     \
  X(MDICLIENTAREA, HorzMDIClientArea, "HorzMDIClientArea", kBool, kFixed, 0, 0, 0)                 \
  X(MDICLIENTAREA, MDIClientAreaDegree, "MDIClientAreaDegree", kInt, kFixed, 70, 0, 100)           \
  X(DOCMESSAGEWND, DocMessageColor1, "DocMessageColor1", kColor, kFixed, RGB(0, 0, 0), 0, 0)       \
  X(DOCMESSAGEWND, DocMessageColor2, "DocMessageColor2", kColor, kFixed, RGB(0, 0, 0), 0, 0)       \
  X(DOCMESSAGEWND, DocMessageFontColor, "DocMessageFontColor", kColor, kFixed, RGB(255, 255, 255), \
    0, 0)                                                                                          \
  X(DOCMESSAGEWND, HorzDocMessageColor, "HorzDocMessageColor", kBool, kFixed, 0, 0, 0)             \
  X(CAPTIONBAR, CaptionBarColor1, "CaptionBarColor1", kColor, kFixed, RGB(240, 240, 240), 0, 0)    \
  X(CAPTIONBAR, CaptionBarColor2, "CaptionBarColor2", kColor, kFixed, RGB(240, 240, 240), 0, 0)    \
  X(CAPTIONBAR, CaptionBarBorder, "CaptionBarBorder", kColor, kFixed, RGB(0, 0, 0), 0, 0)          \
  X(CAPTIONBAR, CaptionBarTextColor, "CaptionBarTextColor", kColor, kFixed, RGB(0, 0, 0), 0, 0)    \
  X(CAPTIONBAR, CaptionBarHorz, "CaptionBarHorz", kInt, kFixed, 1, 0, 0)                           \
  X(CAPTIONBAR, CaptionBarBtnColor1, "CaptionBarBtnColor1", kColor, kFixed, RGB(0, 0, 0), 0, 0)    \
  X(CAPTIONBAR, CaptionBarBtnColor2, "CaptionBarBtnColor2", kColor, kFixed, RGB(0, 0, 0), 0, 0)    \
  X(CAPTIONBAR, CaptionBarBtnBorder, "CaptionBarBtnBorder", kColor, kFixed, RGB(0, 0, 0), 0, 0)    \
  X(CAPTIONBUTTON, CaptionBtnHighlightColor, "HighlightColor", kColor, kFixed, RGB(240, 240, 240), \
    0, 0)                                                                                          \
  X(CAPTIONBUTTON, CaptionBtnPressedColor, "PressedColor", kColor, kFixed, RGB(192, 192, 192), 0,  \
    0)                                                                                             \
  X(CAPTIONBUTTON, CaptionBtnHighlightColorBorder, "HighlightColorBorder", kColor, kFixed,         \
    RGB(192, 192, 192), 0, 0)                                                                      \
  X(CAPTIONBUTTON, CaptionBtnPressedColorBorder, "PressedColorBorder", kColor, kFixed,             \
    RGB(192, 192, 192), 0, 0)                                                                      \
  X(PAGEVIEW, PageViewBackGround, "BackGround", kColor, kFixed, 0xFFFFFFFFu, 0, 0)                 \
  X(PROGRESSCTRL, ProgressStartColor, "ProgressStartColor", kColor, kFixed, RGB(255, 0, 0), 0, 0)  \
  X(PROGRESSCTRL, ProgressEndColor, "ProgressEndColor", kColor, kFixed, RGB(0, 0, 255), 0, 0)      \
  X(PROGRESSCTRL, ProgressBkColor, "ProgressBkColor", kColor, kFixed, RGB(192, 192, 192), 0, 0)    \
  X(PROGRESSCTRL, ProgressTextColor, "ProgressTextColor", kColor, kFixed, RGB(255, 255, 255), 0, 0)

// clang-format on

enum class CReader_SkinKey : int {
#define READER_SKIN_KEY_ENUM(section, id, name, type, def, value, min, max) id,
  READER_SKIN_KEYS(READER_SKIN_KEY_ENUM)
#undef READER_SKIN_KEY_ENUM
      kCount
};

struct CReader_SkinKeyInfo {
  CReader_SkinSection section;
  CReader_SkinKey id;
  // Held in the row rather than pointed to, so that the table holds no
  // addresses and the loader need not write it at start.
  char name[32];
  CReader_SkinKeyType type;
  CReader_SkinDefault default_kind;
  uint32_t default_value;
  int min, max;
};

inline constexpr size_t kReaderSkinKeyCount = static_cast<size_t>(CReader_SkinKey::kCount);
inline constexpr size_t kReaderSkinSectionCount = static_cast<size_t>(CReader_SkinSection::kCount);

// The rows in reading order (within a section, the file's order of
// duplicate element names follows the rows' order).
const std::array<CReader_SkinKeyInfo, kReaderSkinKeyCount>& Reader_SkinKeyTable();
// A section's element name ("GLOBALS" ...).
const char* Reader_SkinSectionName(CReader_SkinSection section);

// One value per key: colours as COLORREF, bools as 0/1, ints as int32.
class CReader_SkinSettings {
 public:
  CReader_SkinSettings() { Reset(); }
  // Every key to its built-in value.
  void Reset();
  COLORREF Color(CReader_SkinKey key) const { return values_[Index(key)]; }
  bool Bool(CReader_SkinKey key) const { return values_[Index(key)] != 0; }
  int Int(CReader_SkinKey key) const { return static_cast<int>(values_[Index(key)]); }
  uint32_t Raw(CReader_SkinKey key) const { return values_[Index(key)]; }
  void SetRaw(CReader_SkinKey key, uint32_t value) { values_[Index(key)] = value; }

  // Reads one section's keys from its reader (a missing key or an invalid
  // value keeps the current one) and applies the table's bounds. The
  // callers decide which sections exist and what reading one does besides.
  void ReadSection(CReader_SkinSection section, KitTagReader& reader);

 private:
  static size_t Index(CReader_SkinKey key) { return static_cast<size_t>(key); }
  std::array<uint32_t, kReaderSkinKeyCount> values_{};
};

#endif  // APP_CHROME_LOOK_CREADER_SKINSETTINGS_H_
