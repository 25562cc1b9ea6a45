// CPWL_Label: text laid out by its own edit engine and never edited, the
// caption widget of notes and icon lists.
#ifndef WIDGETS_CPWL_LABEL_H_
#define WIDGETS_CPWL_LABEL_H_

#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_wnd.h"

class CPWL_Label : public CPWL_Wnd {
 public:
  CPWL_Label();
  ~CPWL_Label() override;

  CKL_ByteString GetClassName() const override { return "CPWL_Label"; }
  KL_FLOAT GetFontSize() const override;
  void SetFontSize(KL_FLOAT size) override;
  void LayoutChildren() override;
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
  void OnCreated() override;

  void SetText(const CKL_WideString& text);
  CKL_WideString GetText() override;
  void SetMaxLength(KL_INT32 count);
  KL_INT32 GetWordCount() const;
  CKL_FloatRect GetContentRect() const;
  CPWL_EditEngine* GetEngine() const { return engine_; }

 private:
  void ApplyStyleBits();

  CPWL_EditEngine* engine_;
};

#endif  // WIDGETS_CPWL_LABEL_H_
