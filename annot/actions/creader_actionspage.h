// The "Actions" page of the property box: the actions of the selection as
// a tree of triggers, actions and their description lines, with Add, Up,
// Down, Edit and Delete. What the actions are and how they change is the
// provider's of the box's current kind.
#ifndef ANNOT_ACTIONS_CREADER_ACTIONSPAGE_H_
#define ANNOT_ACTIONS_CREADER_ACTIONSPAGE_H_

#include <map>
#include <vector>

#include "annot/actions/creader_actionprovider.h"
#include "annot/modules/creader_propertybox.h"
#include "platform/controls/controls_api.h"

class CReader_App;
class CReader_ResourcePack;

class CReader_ActionsPage : public CReader_PropertyPage {
 public:
  static constexpr uint32_t kDialogId = 20001;
  enum : int {
    kTriggerList = 20021,
    kTypeList = 20020,
    kTree = 20014,
    kAdd = 20015,
    kUp = 20019,
    kDown = 20017,
    kEdit = 20018,
    kDelete = 20016,
  };

  // pack: the module's resources (borrowed; outlives the page).
  CReader_ActionsPage(CReader_App* app, CReader_ResourcePack* pack);
  ~CReader_ActionsPage() override;
  CReader_ActionsPage(const CReader_ActionsPage&) = delete;
  CReader_ActionsPage& operator=(const CReader_ActionsPage&) = delete;

  // CReader_PropertyPage.
  void SetHost(CReader_PropertyBox* box) override { box_ = box; }
  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return u"Actions"; }
  int32_t GetOrder() override { return 10; }
  int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) override;
  void Update() override;
  HWND GetWindow() override { return window_; }
  int32_t CreateWindow(HWND parent) override;
  int32_t CanLeave() override { return 1; }

  // Borrowed; replaces an earlier provider of the kind. The provider gets
  // the property box.
  void SetActionProvider(int32_t kind, CReader_ActionProvider* provider);
  CReader_ActionProvider* GetActionProvider(int32_t kind) const;
  // The dialog's texts and the name lists again (language change).
  void ReloadTexts();

  const std::vector<CKL_WideString>& GetTriggerNames() const { return triggers_; }
  const std::vector<CKL_WideString>& GetTypeNames() const { return types_; }

 private:
  static INT_PTR DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  CReader_ActionProvider* CurrentProvider() const;
  void LoadNames();
  void FillList(int id, const std::vector<CKL_WideString>& names, bool trigger,
                CReader_ActionProvider* provider);
  void RebuildTree(CReader_ActionProvider* provider);
  void SetButtons();
  int SelectedListData(int id) const;
  HTREEITEM Selected() const;
  int Level(HTREEITEM item) const;
  LPARAM ItemData(HTREEITEM item) const;
  CReader_ActionRecord* RecordOf(HTREEITEM item) const;
  void SelectAction(int32_t trigger, CPDF_Dictionary* action);
  void SelectTrigger(int32_t trigger);
  void OnAdd();
  void OnMove(bool up);
  void OnEdit();
  void OnDelete();

  CReader_App* app_;
  CReader_ResourcePack* pack_;
  std::vector<uint8_t> template_;
  CReader_PropertyBox* box_ = nullptr;
  std::map<int32_t, CReader_ActionProvider*> providers_;
  std::vector<CKL_WideString> triggers_;
  std::vector<CKL_WideString> types_;
  CReader_ActionRecordList records_;
  HWND window_ = nullptr;
};

#endif  // ANNOT_ACTIONS_CREADER_ACTIONSPAGE_H_
