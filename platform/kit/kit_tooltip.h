// The kit's tooltip: the layer's tooltip control underneath (tools, hover
// delay, relayed mouse messages), painted by the kit: a bold label, a
// description below it up to a width, an icon, a fill that may run as a
// gradient at an angle, rounded or square corners. Colours of -1 in the
// parameters come from the current look's tooltip parameters, then from
// the system's info colours.
#ifndef PLATFORM_KIT_KIT_TOOLTIP_H_
#define PLATFORM_KIT_KIT_TOOLTIP_H_

#include <memory>
#include <string>

#include "platform/framework/fw_controls.h"
#include "platform/kit/kit_managers.h"

using KitToolTipParams = KitTooltipParams;

class KitToolTipCtrl : public FwToolTipCtrl {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // kind: the tooltip kind (kKitTooltip*) the look is asked about.
  explicit KitToolTipCtrl(UINT kind = kKitTooltipDefault) : kind_(kind) {}

  void SetParams(const KitToolTipParams& params) { params_ = params; }
  const KitToolTipParams& GetParams() const { return params_; }
  // The text under the label (shown when the parameters allow it).
  void SetDescription(const std::u16string& description) { description_ = description; }
  const std::u16string& GetDescription() const { return description_; }
  // Borrowed; null: none.
  void SetIcon(HICON icon) { icon_ = icon; }
  // How long the pointer rests before the tip shows (milliseconds).
  void SetHoverDelay(int ms) { SetDelayTime(TTDT_INITIAL, ms); }

  // The colours the tip paints with, after the look's and the system's
  // defaults were applied.
  struct Colors {
    COLORREF fill, fill_gradient, text, border;
    // Neither the parameters nor the look's give a fill: the look's
    // tooltip fill paints it.
    bool look_fill = false;
  };
  Colors ResolveColors() const;

 protected:
  void OnPaint() override;
  // The layer sizes the bubble for the label alone: it grows to hold the
  // icon, the bold label and the description too.
  void OnWindowPosChanging(WINDOWPOS* pos) override;

 private:
  // The text of the tool being shown (the label).
  std::u16string ShownLabel() const;
  // The client size the label, icon and description need.
  SIZE ContentSize() const;

  UINT kind_;
  KitToolTipParams params_;
  std::u16string description_;
  HICON icon_ = nullptr;
};

// The tooltip control a kit window of that kind uses: the kit's, with the
// workspace tooltip manager's parameters, when the manager covers kind;
// the framework's otherwise.
std::unique_ptr<FwToolTipCtrl> KitCreateToolTip(UINT kind);

#endif  // PLATFORM_KIT_KIT_TOOLTIP_H_
