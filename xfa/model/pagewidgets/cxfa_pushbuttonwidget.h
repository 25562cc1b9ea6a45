// The page widget of a button field: it hosts the library push button,
// gives it the border width as its highlight inset and the highlight mode
// as its class style, and draws the caption itself, switching to the
// button's rollover caption while the pointer hovers and to its down
// caption while the button is pressed under the pointer.
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_PUSHBUTTONWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_PUSHBUTTONWIDGET_H_

#include <memory>

#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"
#include "xfa/widgets/xfa/cxfa_ywlwidget.h"

class CXFA_TextLayout;
class CXFA_TextProvider;

class CXFA_PushButtonWidget : public CXFA_FieldWidget {
 public:
  CXFA_PushButtonWidget(CXFA_PageView* page_view, CXFA_WidgetData* widget_data);
  ~CXFA_PushButtonWidget() override;

  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
  // Creates the button; 1, or 0 when it cannot be made.
  int32_t LoadWidget() override;
  void UnloadWidget() override;
  int32_t PerformLayout() override;

  // Borrowed: null unless the button has such an item and pushes.
  CXFA_TextLayout* GetRolloverLayout() const { return rollover_layout_.get(); }
  CXFA_TextLayout* GetDownLayout() const { return down_layout_.get(); }

 private:
  class Provider final : public IXFA_PushButtonDP {
   public:
    explicit Provider(CXFA_PushButtonWidget* owner) : owner_(owner) {}
    KL_INT32 GetReserved(CYWL_Widget*) override { return 0; }
    // The thickness of the border's first edge when the border shows.
    KL_FLOAT GetHighlightInset(CYWL_Widget*) override;
    KL_UINT32 GetForegroundColor(CYWL_Widget*) override { return 0xFF000000; }
    KL_UINT32 GetBackgroundColor(CYWL_Widget*) override { return 0xFFFFFFFF; }

   private:
    CXFA_PushButtonWidget* owner_;
  };

  Provider provider_{this};
  std::unique_ptr<CXFA_TextLayout> rollover_layout_;
  std::unique_ptr<CXFA_TextLayout> down_layout_;
  std::unique_ptr<CXFA_TextProvider> down_text_;
  std::unique_ptr<CXFA_TextProvider> rollover_text_;
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_PUSHBUTTONWIDGET_H_
