// CReader_LinkAppearancePage: the "Appearance" tab of the property box for
// selected links (template 22007 of the link pack). It shows the border
// thickness, highlight mode, border style and colour the selected links
// share, and sets a changed one on every selected link as one undo group
// "Change 'Link' Property", with a step for each link whose value changed.
#ifndef MEDIA_LINKS_CREADER_LINKAPPEARANCEPAGE_H_
#define MEDIA_LINKS_CREADER_LINKAPPEARANCEPAGE_H_

#include <cstdint>
#include <vector>

#include "annot/modules/creader_propertybox.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

class CReader_LinkAppearancePage : public FwDialog, public CReader_PropertyPage {
 public:
  enum : uint32_t {
    kTemplateId = 22007,
    kColorButton = 22008,
    kHighlightList = 22009,
    kStyleList = 22010,
    kThicknessList = 22011,
  };
  static constexpr int32_t kMaxThickness = 12;

  // Borrowed: app outlives the page.
  explicit CReader_LinkAppearancePage(CReader_App* app);
  ~CReader_LinkAppearancePage() override;

  // CReader_PropertyPage.
  void SetHost(CReader_PropertyBox*) override {}
  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return u"Appearance"; }
  int32_t GetOrder() override { return 0; }
  // Annotations (kind 0) whose every type is "Link".
  int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) override;
  void Update() override;
  HWND GetWindow() override { return m_hWnd; }
  int32_t CreateWindow(HWND parent) override;
  int32_t CanLeave() override { return 1; }

  // The colour the button shows, and whether it shows one (false: the
  // empty-colour picture).
  bool HasColor() const { return has_color_; }
  uint32_t GetColor() const { return color_; }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;

 private:
  void Fill(bool quad);
  void OnListChanged(int id);
  void OnColorClicked();
  // Sets the value of the kind on every selected link as one undo group.
  void ApplyToSelection(int32_t kind, uint32_t value);

  CReader_App* app_;
  bool has_color_ = true;
  uint32_t color_ = 0x0000FF;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_LINKS_CREADER_LINKAPPEARANCEPAGE_H_
