// CPWL_FillerHooks: the form filler's keystroke and drop-down hooks into
// edits, list boxes and combo boxes. The virtual operations keep this order.
#ifndef WIDGETS_CPWL_FILLERHOOKS_H_
#define WIDGETS_CPWL_FILLERHOOKS_H_

#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CPWL_FillerHooks {
 public:
  // Chooses the drop-down's height between min and max and whether it
  // opens above (1) or below (0); a height of 0 keeps it closed.
  virtual void PlaceDropDown(void* attached_data, KL_FLOAT min_height, KL_FLOAT max_height,
                             KL_INT32& above, KL_FLOAT& height) = 0;
  // rc starts true and exit false: clearing rc refuses the keystroke, and
  // exit means the widget may be gone, so the caller stops at once.
  virtual void BeforeChange(bool is_edit, void* attached_data, KL_INT32 key_code,
                            CKL_WideString& change, CKL_WideString& change_ex, KL_INT32 sel_start,
                            KL_INT32 sel_end, bool key_down, bool& rc, bool& exit) = 0;
  virtual void AfterChange(bool is_edit, void* attached_data, bool& exit) = 0;
  virtual void BeforeDropDownOpens(void* attached_data, bool& exit) = 0;
  virtual void AfterDropDownOpened(void* attached_data, bool& exit) = 0;

 protected:
  ~CPWL_FillerHooks() = default;
};

#endif  // WIDGETS_CPWL_FILLERHOOKS_H_
