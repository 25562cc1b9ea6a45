// An edit that shows the key combination pressed while it has the focus
// ("Ctrl+Shift+S"), for choosing shortcuts. Modifier keys alone change
// nothing; typed characters are not inserted.
#ifndef PLATFORM_KIT_KIT_KEY_CAPTURE_EDIT_H_
#define PLATFORM_KIT_KIT_KEY_CAPTURE_EDIT_H_

#include "platform/framework/fw_controls.h"
#include "platform/win/win_accel.h"

class KitKeyCaptureEdit : public FwEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The last combination pressed (FVIRTKEY with FCONTROL, FSHIFT, FALT),
  // or key 0 before any.
  const ACCEL& GetAccel() const { return accel_; }
  // Shows accel as the current combination.
  void SetAccel(const ACCEL& accel);
  void ResetKey() { SetAccel(ACCEL{0, 0, 0}); }

  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override { OnCaptureKey(vk); }
  void OnSysKeyDown(UINT vk, UINT repeat, UINT flags) override { OnCaptureKey(vk); }
  void OnChar(UINT ch, UINT repeat, UINT flags) override {}
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  // A key went down: records it with the modifiers held.
  virtual void OnCaptureKey(UINT vk);

 private:
  ACCEL accel_{0, 0, 0};
};

#endif  // PLATFORM_KIT_KIT_KEY_CAPTURE_EDIT_H_
