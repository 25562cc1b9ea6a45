// The floating properties panel and what feeds it. Feature modules add
// property pages and property sources; the panel shows, for the source it
// was asked to show, the pages that apply to that source's selection.
// Modules reach it through Reader_GetPropertyBox.
#ifndef ANNOT_MODULES_CREADER_PROPERTYBOX_H_
#define ANNOT_MODULES_CREADER_PROPERTYBOX_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_PropertyBox;
class IReader_App;
class IReader_Document;

// A selection the panel can show; kinds are small numbers (0 annotations,
// 1 bookmarks, 2 pages).
class CReader_PropertySource {
 public:
  virtual ~CReader_PropertySource() = default;
  virtual IReader_Document* GetDocument() = 0;  // 0
  virtual int32_t CountSelected() = 0;          // 1
  // A page or bookmark dictionary or an annotation object, by kind.
  virtual void* GetSelected(int32_t index) = 0;  // 2
  // The distinct kind names of the selection.
  virtual void GetKinds(std::vector<CKL_WideString>* kinds) = 0;  // 3
  virtual int32_t IsAnyLocked() = 0;                              // 4
  virtual int32_t CanEditKind(const CKL_WideString& kind) = 0;    // 5
  // The panel's title; the empty name stands for a mixed selection.
  virtual CKL_WideString GetTitle(const CKL_WideString& kind) = 0;  // 6
};

// The "&Locked" box's effect on the source's current selection.
class CReader_LockProperty {
 public:
  virtual ~CReader_LockProperty() = default;
  virtual void SetLocked(int32_t locked) = 0;  // 0
};

// One tab of the panel.
class CReader_PropertyPage {
 public:
  virtual ~CReader_PropertyPage() = default;
  virtual void SetHost(CReader_PropertyBox* box) = 0;  // 0
  virtual CKL_WideString GetTitle() = 0;               // 1
  virtual CKL_WideString GetName() = 0;                // 2
  // Tabs are sorted by it, lowest first.
  virtual int32_t GetOrder() = 0;                                               // 3
  virtual int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) = 0;  // 4
  virtual void Update() = 0;                                                    // 5
  virtual HWND GetWindow() = 0;                                                 // 6
  // 0: the page window's own size is used.
  virtual int32_t GetPreferredSize(int32_t* /*width*/, int32_t* /*height*/) {  // 7
    return 0;
  }
  // Makes the page window as a child of parent; non-zero on success.
  virtual int32_t CreateWindow(HWND parent) = 0;  // 8
  // 0 keeps the page's tab selected.
  virtual int32_t CanLeave() = 0;  // 9
};

class CReader_PropertyBox {
 public:
  virtual ~CReader_PropertyBox() = default;
  // Pages are not owned; they get SetHost(this).
  virtual void AddPage(CReader_PropertyPage* page) = 0;  // 0
  // Takes the source and the lock property (either may be null).
  virtual void AddSource(int32_t kind, int32_t show_lock_box, CReader_PropertySource* source,
                         CReader_LockProperty* lock) = 0;  // 1
  // -1 before the first Update.
  virtual int32_t GetCurrentKind() = 0;                                    // 2
  virtual CReader_PropertySource* GetSource(int32_t kind) = 0;             // 3
  virtual void Update(int32_t kind) = 0;                                   // 4
  virtual void Show(int32_t kind) = 0;                                     // 5
  virtual void Hide() = 0;                                                 // 6
  virtual int32_t IsVisible() = 0;                                         // 7
  virtual HWND GetWindow() = 0;                                            // 8
  virtual CReader_PropertyPage* FindPage(const CKL_WideString& name) = 0;  // 9
  virtual void ActivatePage(CReader_PropertyPage* page) = 0;               // 10
};

// The panel of the "PropertyBox" module; null without that module.
CReader_PropertyBox* Reader_GetPropertyBox(IReader_App* app);

#endif  // ANNOT_MODULES_CREADER_PROPERTYBOX_H_
