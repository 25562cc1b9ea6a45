#include "xfa/script/methods/xfa_somfield.h"

#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_somfield {

// The form GetChoiceListItem reads a save value in.
constexpr int32_t kSaveValueForm = kXFAValueData;

CXFA_WidgetData* FieldData(CXFA_SOMObject& self, CXFA_ScriptRunner* runner) {
  return XFA_GetWidgetDataOfNode(runner, self.Node());
}

bool InItems(CXFA_WidgetData* data, int32_t index) {
  return index >= 0 && index < data->CountChoiceListItems();
}

}  // namespace xfa_somfield

namespace xsf = xfa_somfield;

bool XFA_SOMFieldNative::som_addItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                     CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString display;
  CKL_WideString save;
  if (!in.CheckCount(1, 2, u"addItem") || !in.Text(0, display) || !in.Text(1, save)) return false;
  if (CXFA_WidgetData* data = xsf::FieldData(self, runner))
    data->InsertItem(display, save, -1, true);
  return true;
}

bool XFA_SOMFieldNative::som_boundItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                       CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString display;
  if (!in.CheckCount(1, 1, u"boundItem") || !in.Text(0, display)) return false;
  CXFA_WidgetData* data = xsf::FieldData(self, runner);
  if (!data) return true;
  CKL_WideString save;
  data->GetBoundItem(display, save);
  result.SetStringValue(save);
  return true;
}

bool XFA_SOMFieldNative::som_clearItems(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                        CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                        CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, u"clearItems", error)) return false;
  if (CXFA_WidgetData* data = xsf::FieldData(self, runner)) data->DeleteItem(-1, true);
  return true;
}

bool XFA_SOMFieldNative::som_deleteItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                        CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                        CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t index = 0;
  if (!in.CheckCount(1, 1, u"deleteItem") || !in.Integer(0, index)) return false;
  CXFA_WidgetData* data = xsf::FieldData(self, runner);
  if (!data) return true;
  // Every index below 0 empties the list, as -1 does.
  result.SetInteger(data->DeleteItem(index < 0 ? -1 : index, true) ? 1 : 0);
  return true;
}

bool XFA_SOMFieldNative::som_execCalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                           CKL_WideString& error) {
  return self.execCalculate(runner, args, result, error);
}

bool XFA_SOMFieldNative::som_execEvent(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                       CKL_WideString& error) {
  return self.execEvent(runner, args, result, error);
}

bool XFA_SOMFieldNative::som_execInitialize(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                            CKL_WideString& error) {
  return self.execInitialize(runner, args, result, error);
}

bool XFA_SOMFieldNative::som_execValidate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                          CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                          CKL_WideString& error) {
  return self.execValidate(runner, args, result, error);
}

bool XFA_SOMFieldNative::som_getDisplayItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                            CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t index = 0;
  if (!in.CheckCount(1, 1, u"getDisplayItem") || !in.Integer(0, index)) return false;
  CXFA_WidgetData* data = xsf::FieldData(self, runner);
  if (!data) return true;
  CKL_WideString text;
  if (xsf::InItems(data, index) && data->GetChoiceListItem(text, index, kXFAValueRaw))
    result.SetStringValue(text);
  else
    result.SetNull();
  return true;
}

bool XFA_SOMFieldNative::som_getItemState(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                          CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                          CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t index = 0;
  if (!in.CheckCount(1, 1, u"getItemState") || !in.Integer(0, index)) return false;
  CXFA_WidgetData* data = xsf::FieldData(self, runner);
  if (!data) return true;
  result.SetInteger(xsf::InItems(data, index) && data->GetItemState(index) ? 1 : 0);
  return true;
}

bool XFA_SOMFieldNative::som_getSaveItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                         CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t index = 0;
  if (!in.CheckCount(1, 1, u"getSaveItem") || !in.Integer(0, index)) return false;
  CXFA_WidgetData* data = xsf::FieldData(self, runner);
  if (!data) return true;
  CKL_WideString text;
  if (xsf::InItems(data, index)) data->GetChoiceListItem(text, index, xsf::kSaveValueForm);
  result.SetStringValue(text);
  return true;
}

bool XFA_SOMFieldNative::som_setItemState(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                          CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                          CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t index = 0;
  bool on = false;
  if (!in.CheckCount(2, 2, u"setItemState") || !in.Integer(0, index) || !in.Switch(1, on))
    return false;
  CXFA_WidgetData* data = xsf::FieldData(self, runner);
  if (!data || !xsf::InItems(data, index)) return true;
  if (on)
    data->SetItemState(index, true, true);
  else if (data->GetItemState(index))
    data->SetItemState(index, false, true);
  return true;
}
