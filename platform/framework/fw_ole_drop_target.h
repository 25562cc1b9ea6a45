// Drops onto framework windows: a drop target registered on a window that
// turns the object layer's drop calls into virtuals with points in the
// window's client coordinates, and the data object of a drop.
#ifndef PLATFORM_FRAMEWORK_FW_OLE_DROP_TARGET_H_
#define PLATFORM_FRAMEWORK_FW_OLE_DROP_TARGET_H_

#include "platform/com/ole_dragdrop.h"
#include "platform/framework/fw_cmd_target.h"

class FwWnd;

// The data of a drop as the framework hands it to OnDragEnter and OnDrop.
class FwOleDataObject {
 public:
  FwOleDataObject() = default;
  FwOleDataObject(const FwOleDataObject&) = delete;
  FwOleDataObject& operator=(const FwOleDataObject&) = delete;
  ~FwOleDataObject() { Release(); }

  // Holds `data` (borrowed; with auto_release the holder releases it).
  void Attach(IDataObject* data, BOOL auto_release = TRUE);
  // Hands the pointer back without releasing it.
  IDataObject* Detach();
  // Releases the pointer when auto release is on; holds nothing after.
  void Release();
  IDataObject* GetIDataObject() const { return data_; }

  // Whether the data offers the format in a global memory block.
  BOOL IsDataAvailable(CLIPFORMAT format) const;
  // An owned copy (GlobalFree it); null when the format is not offered.
  HGLOBAL GetGlobalData(CLIPFORMAT format) const;
  // The data in a medium the caller frees with ReleaseStgMedium.
  BOOL GetData(CLIPFORMAT format, STGMEDIUM* medium) const;

 private:
  IDataObject* data_ = nullptr;
  bool auto_release_ = false;
};

class FwOleDropTarget : public FwCmdTarget {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  FwOleDropTarget();
  ~FwOleDropTarget() override;
  FwOleDropTarget(const FwOleDropTarget&) = delete;
  FwOleDropTarget& operator=(const FwOleDropTarget&) = delete;

  // Registers the target on the window (RegisterDragDrop); FALSE on
  // failure. The window's destruction revokes it.
  BOOL Register(FwWnd* wnd);
  void Revoke();

  // Points are the window's client coordinates. The effects: base
  // DROPEFFECT_NONE.
  virtual DROPEFFECT OnDragEnter(FwWnd* wnd, FwOleDataObject* data, DWORD key_state, POINT point);
  virtual DROPEFFECT OnDragOver(FwWnd* wnd, FwOleDataObject* data, DWORD key_state, POINT point);
  virtual void OnDragLeave(FwWnd* wnd);
  // Answers the effect of a handled drop, or -1 (the base) to let OnDrop run.
  virtual DROPEFFECT OnDropEx(FwWnd* wnd, FwOleDataObject* data, DROPEFFECT default_effect,
                              DROPEFFECT effects, POINT point);
  // Base: FALSE, nothing done.
  virtual BOOL OnDrop(FwWnd* wnd, FwOleDataObject* data, DROPEFFECT effect, POINT point);

  // Borrowed: the registered window, null when none.
  FwWnd* GetWindow() const { return wnd_; }
  HWND m_hWnd = nullptr;

 private:
  struct DropTarget final : FwInterfacePart<FwOleDropTarget, IDropTarget> {
    using FwInterfacePart::FwInterfacePart;
    HRESULT DragEnter(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;
    HRESULT DragOver(DWORD key_state, POINTL point, DWORD* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;
  };

 public:
  static const FwInterfaceMap kInterfaceMap;
  const FwInterfaceMap* GetInterfaceMap() const override { return &kInterfaceMap; }
  DropTarget m_xDropTarget{this};

 private:
  POINT ClientPoint(POINTL screen) const;
  FwWnd* wnd_ = nullptr;
  FwOleDataObject data_;                      // the data of the drag in progress
  DROPEFFECT last_effect_ = DROPEFFECT_NONE;  // DragOver's latest answer
};

#endif  // PLATFORM_FRAMEWORK_FW_OLE_DROP_TARGET_H_
