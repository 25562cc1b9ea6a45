// The "EPUB Navigation Panels" menu of the View menu: the Pages and
// Bookmarks panels of the active book's pane, showing or hiding the whole
// pane, and docking it again. Its items are enabled only while a book with
// a pane is current in the active document frame.
#ifndef EPUB_MODULE_CEPUB_PANELSMENU_H_
#define EPUB_MODULE_CEPUB_PANELSMENU_H_

#include <cstdint>

class CEPUB_Module;
class CReader_Menu;
class CReader_MenuItem;

// The item names and command ids of the menu.
inline constexpr char kEpubPagesItem[] = "EPUBPage";
inline constexpr char kEpubBookmarksItem[] = "EPUBBookmark";
inline constexpr char kEpubShowOrHideItem[] = "EPUBShowOrHidePanel";
inline constexpr char kEpubResetItem[] = "EPUBResetPanel";
inline constexpr char kEpubPanelsTopItem[] = "EPUB Navigation Panels";
// The two panels of a pane, by their command names.
inline constexpr char kEpubPagesPanel[] = "ShowHideEPUBThumbnails";
inline constexpr char kEpubBookmarksPanel[] = "ShowHideEPUBBookmarks";

// Builds the top item with its submenu from the pack's menu and places it
// in the View menu (the start menu's "ViewSetting" category in tabbed
// mode). Answers the panels menu (owned by the top item), or null when the
// UI manager makes none; *top is the top item, placed or not.
CReader_Menu* EPUB_BuildPanelsMenu(CEPUB_Module* module, CReader_MenuItem** top, bool* placed);

#endif  // EPUB_MODULE_CEPUB_PANELSMENU_H_
