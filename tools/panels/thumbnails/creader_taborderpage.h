// The "Tab Order" page of the property box's "Page Properties" (kind 2): it
// shows and sets the /Tabs name of the focused thumbnail's page ("R" row
// order, "C" column order, "S" document structure, none unspecified).
#ifndef TOOLS_PANELS_THUMBNAILS_CREADER_TABORDERPAGE_H_
#define TOOLS_PANELS_THUMBNAILS_CREADER_TABORDERPAGE_H_

#include <cstdint>

#include "annot/modules/creader_propertybox.h"
#include "platform/framework/fw_dialog.h"

class CPDF_Dictionary;
class CReader_App;
class CReader_ResourcePack;

class CReader_TabOrderPage : public FwDialog, public CReader_PropertyPage {
 public:
  static constexpr int kRowOrder = 10319;
  static constexpr int kColumnOrder = 10320;
  static constexpr int kStructure = 10321;
  static constexpr int kUnspecified = 10322;
  static constexpr int kExplanation = 10323;

  explicit CReader_TabOrderPage(CReader_App* app);
  ~CReader_TabOrderPage() override;

  // CReader_PropertyPage.
  void SetHost(CReader_PropertyBox* box) override { box_ = box; }
  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return u"Tab Order"; }
  int32_t GetOrder() override { return 0; }
  int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) override;
  void Update() override;
  HWND GetWindow() override { return m_hWnd; }
  int32_t CreateWindow(HWND parent) override;
  int32_t CanLeave() override { return 1; }

  // Whether the property box shows page properties now.
  virtual int32_t ShowsPageProperties();
  int32_t GetChoice() const { return choice_; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DoDataExchange(FwDataExchange* dx) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CPDF_Dictionary* CurrentPage() const;
  // Reads /Tabs: R, C or S set the choice; others keep it (none gives
  // missing_choice, -1 keeps it too).
  void ReadTabs(int32_t missing_choice);
  void WriteTabs(int id);

  CReader_App* app_;
  CReader_PropertyBox* box_ = nullptr;
  // Only while the window is being made.
  CReader_ResourcePack* pack_ = nullptr;
  int choice_ = 3;
};

#endif  // TOOLS_PANELS_THUMBNAILS_CREADER_TABORDERPAGE_H_
