// The operations modules and plug-ins see on menu items, menus and the menu
// bar. Base bodies do nothing and answer 0 or empty, except GetCommandId
// (-1) and the flags that default to set (IsBuiltIn, IsOwned, IsVisible,
// IsOwnedByParent). The program always makes the CReader_ classes.
#ifndef APP_OBJECTS_UI_IREADER_MENUS_H_
#define APP_OBJECTS_UI_IREADER_MENUS_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_Menu;
class CReader_MenuItem;
class CReader_MenuDrawHandler;
class FwWnd;

// The three procedures of an item get its client data.
using Reader_MenuItemProc = int (*)(void* client_data);
using Reader_ClientDataReleaseProc = void (*)(void* client_data);

// A shortcut: flags are 0 or 1, key is a virtual-key code of which only the
// low byte counts.
struct Reader_Accelerator {
  int32_t ctrl = 0;
  int32_t shift = 0;
  int32_t alt = 0;
  int32_t key = 0;
};

class IReader_MenuItem {
 public:
  virtual ~IReader_MenuItem() = default;
  virtual int Execute() { return 0; }
  virtual int ComputeEnabled() { return 0; }
  virtual int ComputeMarked() { return 0; }
  virtual bool IsSeparator() { return false; }
  virtual CReader_Menu* GetSubMenu() { return nullptr; }
  virtual CKL_ByteString GetName() { return {}; }
  virtual CKL_WideString GetTitle() { return {}; }
  virtual void SetTitle(const CKL_WideString& /*title*/) {}
  virtual int32_t GetCommandId() { return -1; }
  virtual void SetTooltip(const CKL_WideString& /*tooltip*/) {}
  virtual CKL_WideString GetTooltip() { return {}; }
  virtual void* GetClientData() { return nullptr; }
  virtual void SetClientData(void* /*data*/, Reader_ClientDataReleaseProc /*release*/) {}
  virtual void SetAccelerator(int32_t /*ctrl*/, int32_t /*shift*/, int32_t /*alt*/,
                              int32_t /*key*/) {}
  virtual Reader_Accelerator GetAccelerator() { return {}; }
  virtual void SetExecuteProc(Reader_MenuItemProc /*proc*/) {}
  virtual void SetComputeEnabledProc(Reader_MenuItemProc /*proc*/) {}
  virtual void SetComputeMarkedProc(Reader_MenuItemProc /*proc*/) {}
  virtual CKL_WideString GetMenuText() { return {}; }
  virtual int32_t Reserved20() { return 0; }
  virtual int32_t IsBuiltIn() { return 1; }
  virtual void SetBuiltIn(int32_t /*flag*/) {}
  virtual int32_t IsOwned() { return 1; }
  virtual void SetVisible(int32_t /*flag*/) {}
  virtual int32_t IsVisible() { return 1; }
};

class IReader_Menu {
 public:
  virtual ~IReader_Menu() = default;
  virtual CReader_MenuItem* GetParentItem() { return nullptr; }
  virtual bool AddItem(CReader_MenuItem* /*item*/, int32_t /*index*/, int32_t /*owned*/) {
    return false;
  }
  virtual int32_t IndexOfItem(CReader_MenuItem* /*item*/) { return 0; }
  virtual int32_t IndexOfItemByName(const CKL_ByteString& /*name*/) { return 0; }
  virtual CReader_MenuItem* GetItem(int32_t /*index*/) { return nullptr; }
  virtual int32_t GetItemCount() { return 0; }
  virtual CReader_MenuItem* FindItemByName(const CKL_ByteString& /*name*/) { return nullptr; }
  virtual void RemoveItem(CReader_MenuItem* /*item*/) {}
  virtual void SetOwnerDrawHandler(CReader_MenuDrawHandler* /*handler*/) {}
  virtual CReader_MenuItem* TrackPopup(FwWnd* /*window*/, int32_t /*x*/, int32_t /*y*/) {
    return nullptr;
  }
  virtual void LoadFromMenu(HMENU /*menu*/, HMENU /*text_source*/) {}
  virtual void LoadFromMenu(HMENU /*menu*/) {}
  virtual int32_t IsOwnedByParent() { return 1; }
  virtual CReader_MenuDrawHandler* GetOwnerDrawHandler() { return nullptr; }
};

class IReader_MenuBar {
 public:
  virtual ~IReader_MenuBar() = default;
  virtual bool AddItem(CReader_MenuItem* /*item*/, int32_t /*index*/, int32_t /*owned*/) {
    return false;
  }
  virtual int32_t IndexOfItem(CReader_MenuItem* /*item*/) { return 0; }
  virtual int32_t IndexOfItemByName(const CKL_ByteString& /*name*/) { return 0; }
  virtual CReader_MenuItem* GetItem(int32_t /*index*/) { return nullptr; }
  virtual int32_t GetItemCount() { return 0; }
  virtual CReader_MenuItem* FindItem(const CKL_ByteString& /*name*/, bool /*recursive*/) {
    return nullptr;
  }
  virtual int32_t RemoveItem(CReader_MenuItem* /*item*/) { return 0; }
};

#endif  // APP_OBJECTS_UI_IREADER_MENUS_H_
