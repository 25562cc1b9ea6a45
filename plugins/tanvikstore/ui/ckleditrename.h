// The in-place edit that renames a book or a category: Enter or the first
// click outside it ends the rename and tells its owner.
#ifndef PLUGINS_TANVIKSTORE_UI_CKLEDITRENAME_H_
#define PLUGINS_TANVIKSTORE_UI_CKLEDITRENAME_H_

#include "platform/framework/fw_controls.h"
#include "plugins/tanvikstore/ui/irenameview.h"

class CKLEditRename : public FwEdit {
 public:
  CKLEditRename() = default;
  ~CKLEditRename() override;
  // Borrowed.
  void SetOwner(IRenameView* owner) { owner_ = owner; }
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnLButtonDown(UINT flags, POINT point) override;

 private:
  IRenameView* owner_ = nullptr;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CKLEDITRENAME_H_
