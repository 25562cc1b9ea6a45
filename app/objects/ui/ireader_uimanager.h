// The operations modules, plug-in adapters and dialogs use to make and find
// user-interface objects. Base bodies do nothing and answer 0 or null.
#ifndef APP_OBJECTS_UI_IREADER_UIMANAGER_H_
#define APP_OBJECTS_UI_IREADER_UIMANAGER_H_

#include <cstdint>

#include "app/chrome/docking/creader_taskpageprovider.h"
#include "app/chrome/reader_messagebox.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

struct CReader_CommandDesc;
class CReader_DialogThemer;
class CReader_DockLayout;
class CReader_Menu;
class CReader_MenuBar;
class CReader_MenuItem;
class CReader_MessageBar;
class CReader_Progress;
class CReader_StatusHost;
class CReader_TabWindow;
class CReader_Toolbar;
class CReader_ToolbarHandler;
class CReader_ToolBox;
class FwWnd;

// A named notification's procedure: (client data, argument).
using Reader_NamedCallbackProc = void (*)(void* client_data, void* argument);

// A command filter: a non-zero answer stops the command of that name.
class CReader_CommandFilter {
 public:
  virtual ~CReader_CommandFilter() = default;
  // id and code of the command; extra is the command's state object
  // (FwCmdUI*) for code -1 (update), null for 0 (execute). Non-zero when
  // the filter took the command.
  virtual int32_t Filter(CKL_ByteString /*name*/, int32_t /*id*/, int32_t /*code*/,
                         void* /*extra*/) {
    return 0;
  }
};

class IReader_UIManager {
 public:
  virtual ~IReader_UIManager() = default;
  virtual CReader_MessageBar* CreateMessageBar(HWND /*frame*/, int32_t /*icon_kind*/,
                                               intptr_t /*value*/) {
    return nullptr;
  }
  virtual void DestroyMessageBar(CReader_MessageBar* /*bar*/) {}
  virtual CReader_MenuItem* NewMenuItem(const CReader_CommandDesc& /*desc*/,
                                        CReader_Menu* /*sub_menu*/, int32_t /*owned*/) {
    return nullptr;
  }
  virtual void DeleteMenuItem(CReader_MenuItem* /*item*/) {}
  virtual CReader_Menu* NewMenu() { return nullptr; }
  virtual void DeleteMenu(CReader_Menu* /*menu*/) {}
  virtual CReader_Progress* CreateProgress(HWND /*parent*/, int32_t /*style*/) { return nullptr; }
  virtual void DeleteProgress(CReader_Progress* /*progress*/) {}
  virtual CReader_DialogThemer* GetThemer() { return nullptr; }
  virtual CReader_Toolbar* CreateToolbar(const CKL_ByteString& /*name*/,
                                         const CKL_WideString& /*title*/,
                                         CReader_ToolbarHandler* /*handler*/, int32_t /*owned*/) {
    return nullptr;
  }
  virtual CReader_Toolbar* CreateDropDownToolbar(const CKL_ByteString& /*name*/,
                                                 const CKL_WideString& /*title*/) {
    return nullptr;
  }
  virtual CReader_Toolbar* FindToolbar(const CKL_ByteString& /*name*/, FwWnd* /*create_in*/) {
    return nullptr;
  }
  virtual void DockToolbar(CReader_Toolbar* /*toolbar*/) {}
  virtual CReader_ToolbarHandler* GetToolbarHandlerByName(const CKL_ByteString& /*name*/) {
    return nullptr;
  }
  virtual int32_t AddPreferencePage(FwWnd* /*tab_sheet*/, const CKL_WideString& /*title*/,
                                    FwWnd* /*page*/, int32_t /*order*/) {
    return 0;
  }
  virtual void ShowDocumentProperties(const CKL_WideString& /*page_name*/) {}
  virtual FwWnd* GetTabSheetPage(FwWnd* /*window*/) { return nullptr; }
  virtual int32_t AddPreferencesDialogPage(FwWnd* /*dialog*/, const CKL_WideString& /*name*/,
                                           FwWnd* /*page*/) {
    return 0;
  }
  virtual void ShowPreferences(const CKL_WideString& /*page_name*/) {}
  virtual int32_t RegisterPanel(CReader_TaskPageProvider* /*panel*/) { return 0; }
  virtual int32_t ShowPanelPage(const CKL_ByteString& /*name*/, int32_t /*show*/) { return 0; }
  virtual int32_t ShowSearchingMessage() { return 0; }
  virtual CReader_MenuBar* GetMenuBar() { return nullptr; }
  virtual CReader_Menu* GetStartMenu() { return nullptr; }
  virtual int32_t RegisterNamedCallback(const CKL_ByteString& /*name*/,
                                        Reader_NamedCallbackProc /*proc*/, void* /*data*/) {
    return 0;
  }
  virtual int32_t UnregisterNamedCallback(const CKL_ByteString& /*name*/,
                                          Reader_NamedCallbackProc /*proc*/) {
    return 0;
  }
  virtual void FireNamedCallback(void* /*argument*/, const CKL_ByteString& /*name*/) {}
  virtual void RecalcFrameLayout() {}
  virtual intptr_t GetTabBarExtra() { return 0; }
  virtual void GetSizePair(int32_t* first, int32_t* second) {
    if (first) *first = 0;
    if (second) *second = 0;
  }
  virtual int32_t ShowTabBarExtra(int32_t /*count*/) { return 0; }
  virtual void ShowFileMessage(const CKL_WideString& /*text*/) {}
  virtual void ShowDockBar(const CKL_ByteString& /*bar_name*/, int32_t /*show*/) {}
  virtual int32_t MessageBox(const CKL_WideString& /*text*/, uint32_t /*style*/,
                             const CKL_WideString& /*caption*/, Reader_MessageBoxCheck* /*check*/,
                             int32_t /*extended*/, HWND /*owner*/) {
    return 0;
  }
  virtual void ShowToolbar(CReader_Toolbar* /*toolbar*/, int32_t /*show*/) {}
  virtual void ActivateToolbarTab(CReader_Toolbar* /*toolbar*/) {}
  virtual void ShowChildFrameViews(HWND /*child_frame*/, int32_t /*show*/) {}
  virtual void ShowChildFrameBars(HWND /*child_frame*/, int32_t /*show*/) {}
  virtual CReader_ToolBox* NewToolBox() { return nullptr; }
  virtual void DeleteToolBox(CReader_ToolBox* /*box*/) {}
  virtual CReader_TabWindow* NewTabWindow() { return nullptr; }
  virtual void DeleteTabWindow(CReader_TabWindow* /*window*/) {}
  virtual CReader_DockLayout* NewFrameLayout(HWND /*frame*/) { return nullptr; }
  virtual void DeleteFrameLayout(CReader_DockLayout* /*layout*/) {}
  virtual CReader_StatusHost* GetStatusHost() { return nullptr; }
  virtual HWND GetActiveChildFrameWindow() { return nullptr; }
  virtual int32_t AddCommandFilter(CReader_CommandFilter* /*filter*/) { return 0; }
  virtual int32_t RemoveCommandFilter(CReader_CommandFilter* /*filter*/) { return 0; }
  virtual bool QueryCommandFilters(const CKL_ByteString& /*name*/, int32_t /*id*/, int32_t /*code*/,
                                   void* /*extra*/) {
    return false;
  }
};

#endif  // APP_OBJECTS_UI_IREADER_UIMANAGER_H_
