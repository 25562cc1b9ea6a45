// The trigger runs of the form filler and the widgets' keystroke and
// drop-down hooks. A trigger may run a script that changes the field, its
// appearance or closes the document, so every run ends by checking that
// its document, view, page view and annotation still exist.
#include "forms/creader_formfiller.h"

#include <algorithm>

#include "annot/actions/creader_fieldeventdata.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_fieldfiller.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace formfiller_runs {

constexpr float kDropDownWantedHeight = 140.0f;
constexpr UINT kKeyDown = 0x100;
constexpr UINT kChar = 0x102;
constexpr UINT kLButtonDown = 0x201;
constexpr UINT kLButtonUp = 0x202;
constexpr WPARAM kTab = 9;
constexpr WPARAM kReturn = 13;

// Every run starts from an empty record with the keyboard state of now.
CReader_FieldEventData NewRecord() {
  CReader_FieldEventData data;
  data.modifier = GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
  data.shift = GetKeyState(VK_SHIFT) & 0x8000;
  return data;
}

void FillAndSave(CReader_FieldFiller* filler, CReader_PageView* page_view, int32_t trigger,
                 CReader_FieldEventData& data) {
  filler->FillEventData(page_view, trigger, data);
  filler->SaveWidgetState(page_view);
}

void FillOnly(CReader_FieldFiller* filler, CReader_PageView* page_view, int32_t trigger,
              CReader_FieldEventData& data) {
  filler->FillEventData(page_view, trigger, data);
}

// Where the run's objects are read before it starts: afterwards they may
// be gone.
struct RunPlace {
  explicit RunPlace(CReader_PageView* page_view)
      : view(page_view ? page_view->GetDocView() : nullptr),
        document(view ? view->GetDocument() : nullptr) {}
  CReader_DocView* view;
  IReader_Document* document;
};

}  // namespace formfiller_runs

int32_t CReader_FormFiller::IsValidView(CReader_App* app, IReader_Document* document,
                                        CReader_DocView* view, CReader_PageView* page_view,
                                        CReader_Annot* annot) {
  if (!app || !document || !view || !page_view || !annot) return 0;
  if (!app->IsDocumentOpen(document)) return 0;
  // The view is asked of the document first: a closed view is gone with
  // its page views.
  if (!document->HasView(view) || !view->HasPageView(page_view)) return 0;
  CReader_Page* page = page_view->GetPage();
  return page && page->ContainsAnnot(annot) ? 1 : 0;
}

int32_t CReader_FormFiller::CommitKeyFromLastInput() {
  const MSG& message = Reader_GetLastInputMessage();
  // Return ends a single-line edit on its character message, which follows
  // the key-down: both stand for the key.
  if (message.message == formfiller_runs::kKeyDown || message.message == formfiller_runs::kChar) {
    if (message.wParam == formfiller_runs::kTab) return 3;
    if (message.wParam == formfiller_runs::kReturn) return 2;
    return 0;
  }
  if (message.message == formfiller_runs::kLButtonDown ||
      message.message == formfiller_runs::kLButtonUp)
    return 1;
  return 0;
}

int32_t CReader_FormFiller::KeyDownFromLastInput() {
  const UINT message = Reader_GetLastInputMessage().message;
  return message >= 0x100 && message <= 0x108 ? 1 : 0;
}

int32_t CReader_FormFiller::Run(CReader_Widget* widget, CReader_PageView* page_view,
                                int32_t trigger, bool xfa, bool watch_age, Prepare prepare,
                                CReader_FieldEventData& data, bool& reset, bool& gone,
                                bool keep_busy) {
  if (busy_ || !widget || !page_view) return 0;
  if (xfa ? !widget->HasXFAEvent(trigger) : !widget->HasTriggerAction(trigger)) return 0;
  busy_ = 1;
  const int32_t appearance_age = widget->GetAppearanceAge();
  const int32_t value_age = widget->GetValueAge();
  formfiller_runs::RunPlace place(page_view);
  if (prepare) {
    if (CReader_FieldFiller* filler = GetFiller(widget, false))
      prepare(filler, page_view, trigger, data);
  }
  const int32_t result = xfa ? widget->OnXFAEvent(trigger, &data, page_view)
                             : widget->OnTrigger(trigger, &data, page_view);
  if (!keep_busy) busy_ = 0;
  if (!IsValidView(app_, place.document, place.view, page_view, widget)) {
    gone = true;
    return result;
  }
  if (watch_age && widget->GetAppearanceAge() != appearance_age) {
    if (CReader_FieldFiller* filler = GetFiller(widget, false))
      filler->ResetWidget(page_view, widget->GetValueAge() == value_age);
    reset = true;
  }
  return result;
}

void CReader_FormFiller::RunMouseTrigger(CReader_Widget* widget, CReader_PageView* page_view,
                                         int32_t trigger, bool& reset, bool& gone) {
  CReader_FieldEventData data = formfiller_runs::NewRecord();
  Run(widget, page_view, trigger, false, true, nullptr, data, reset, gone);
}

void CReader_FormFiller::RunButtonUp(CReader_Widget* widget, CReader_PageView* page_view,
                                     bool& reset, bool& gone) {
  RunMouseTrigger(widget, page_view, kFillerTriggerButtonUp, reset, gone);
}

void CReader_FormFiller::RunFocus(CReader_Widget* widget, CReader_PageView* page_view, bool& gone) {
  CReader_FieldEventData data = formfiller_runs::NewRecord();
  bool reset = false;
  Run(widget, page_view, kFillerTriggerFocus, false, true, &formfiller_runs::FillOnly, data, reset,
      gone);
}

void CReader_FormFiller::RunBlur(CReader_Widget* widget, CReader_PageView* page_view, bool& gone) {
  CReader_FieldEventData data = formfiller_runs::NewRecord();
  bool reset = false;
  Run(widget, page_view, kFillerTriggerBlur, false, false, &formfiller_runs::FillOnly, data, reset,
      gone);
}

void CReader_FormFiller::RunKeystrokeCommit(CReader_Widget* widget, CReader_PageView* page_view,
                                            int32_t& rc, bool& gone) {
  CReader_FieldEventData data = formfiller_runs::NewRecord();
  data.willCommit = 1;
  data.commitKey = CommitKeyFromLastInput();
  data.keyDown = KeyDownFromLastInput();
  data.rc = rc;
  bool reset = false;
  Run(widget, page_view, kFillerTriggerKeystroke, false, false, &formfiller_runs::FillAndSave, data,
      reset, gone);
  rc = data.rc;
}

void CReader_FormFiller::RunValidate(CReader_Widget* widget, CReader_PageView* page_view,
                                     int32_t& rc, bool& gone) {
  CReader_FieldEventData data = formfiller_runs::NewRecord();
  data.keyDown = KeyDownFromLastInput();
  data.rc = rc;
  bool reset = false;
  Run(widget, page_view, kFillerTriggerValidate, false, false, &formfiller_runs::FillAndSave, data,
      reset, gone);
  rc = data.rc;
}

void CReader_FormFiller::RunCalculate(CReader_Widget* widget, CReader_PageView* page_view,
                                      bool& gone) {
  if (busy_ || !widget || !page_view) return;
  CReader_InterForm* form = widget->GetInterForm();
  if (!form) return;
  formfiller_runs::RunPlace place(page_view);
  form->RunCalculations(widget->GetFormField());
  gone = !IsValidView(app_, place.document, place.view, page_view, widget);
}

void CReader_FormFiller::RunFormat(CReader_Widget* widget, CReader_PageView* page_view,
                                   bool& gone) {
  if (busy_ || !widget || !page_view) return;
  CReader_InterForm* form = widget->GetInterForm();
  CPDF_Field* field = widget->GetFormField();
  if (!form || !field) return;
  formfiller_runs::RunPlace place(page_view);
  bool formatted = false;
  const CKL_WideString value = form->GetFormattedValue(field, CommitKeyFromLastInput(), formatted);
  gone = !IsValidView(app_, place.document, place.view, page_view, widget);
  if (gone || !formatted) return;
  form->ResetFieldAppearances(field, &value, true);
  form->UpdateFieldViews(field);
}

void CReader_FormFiller::RunXFAEvent(CReader_Widget* widget, CReader_PageView* page_view,
                                     int32_t xfa_event, bool& reset, bool& gone) {
  CReader_FieldEventData data = formfiller_runs::NewRecord();
  Run(widget, page_view, xfa_event, true, true, nullptr, data, reset, gone);
}

// The widgets' hooks.

void CReader_FormFiller::BeforeChange(bool /*is_edit*/, void* attached_data, KL_INT32 /*key_code*/,
                                      CKL_WideString& change, CKL_WideString& change_ex,
                                      KL_INT32 sel_start, KL_INT32 sel_end, bool key_down, bool& rc,
                                      bool& exit) {
  auto* attached = static_cast<CReader_FillerWidgetData*>(attached_data);
  if (!attached || !attached->widget || !attached->page_view) return;
  CReader_Widget* widget = attached->widget;
  CReader_PageView* page_view = attached->page_view;
  CReader_FieldFiller* filler = GetFiller(widget, false);
  if (filler && filler->IsWidgetFull(page_view)) {
    bool reset = false, gone = false;
    RunXFAEvent(widget, page_view, kFillerXFAFull, reset, gone);
    if (reset || gone) {
      exit = true;
      return;
    }
  }
  if (busy_ || !widget->HasTriggerAction(kFillerTriggerKeystroke)) return;
  CReader_FieldEventData data = formfiller_runs::NewRecord();
  data.change = change;
  data.changeEx = change_ex;
  data.selStart = sel_start;
  data.selEnd = sel_end;
  data.keyDown = key_down ? 1 : 0;
  data.willCommit = 0;
  formfiller_runs::RunPlace place(page_view);
  bool reset = false, gone = false;
  // The busy flag stays up until the script's answer has been applied, so
  // a focus change the script causes starts no runs of its own.
  const int32_t result = Run(widget, page_view, kFillerTriggerKeystroke, false, true,
                             &formfiller_runs::FillAndSave, data, reset, gone, true);
  if (!result) {
    busy_ = 0;
    if (gone) exit = true;
    return;
  }
  if (gone) {
    busy_ = 0;
    exit = true;
    return;
  }
  // The caller's widget was replaced: it must stop, and the filler works on
  // the new one.
  if (reset) exit = true;
  filler = GetFiller(widget, false);
  if (filler) {
    if (data.rc == 1) {
      filler->ApplyEventData(page_view, kFillerTriggerKeystroke, data);
    } else {
      filler->RestoreWidgetState(page_view);
    }
  }
  rc = false;
  if (filler && place.document && place.document->GetFocusAnnot() != widget) {
    filler->CommitValue(page_view);
    exit = true;
  }
  busy_ = 0;
}

void CReader_FormFiller::AfterChange(bool is_edit, void* attached_data, bool& exit) {
  auto* attached = static_cast<CReader_FillerWidgetData*>(attached_data);
  if (is_edit || !attached || !attached->widget) return;
  if (CReader_FieldFiller* filler = GetFiller(attached->widget, false))
    filler->OnAfterSelChange(exit);
}

void CReader_FormFiller::BeforeDropDownOpens(void* attached_data, bool& exit) {
  auto* attached = static_cast<CReader_FillerWidgetData*>(attached_data);
  if (!attached || !attached->widget || !attached->page_view) return;
  bool reset = false, gone = false;
  RunXFAEvent(attached->widget, attached->page_view, kFillerXFAPreOpen, reset, gone);
  if (reset || gone) exit = true;
}

void CReader_FormFiller::AfterDropDownOpened(void* attached_data, bool& exit) {
  auto* attached = static_cast<CReader_FillerWidgetData*>(attached_data);
  if (!attached || !attached->widget || !attached->page_view) return;
  bool reset = false, gone = false;
  RunXFAEvent(attached->widget, attached->page_view, kFillerXFAPostOpen, reset, gone);
  if (reset || gone) exit = true;
}

// Drop-down placement.

void CReader_FormFiller::PlaceDropDown(void* attached_data, KL_FLOAT min_height,
                                       KL_FLOAT max_height, KL_INT32& above, KL_FLOAT& height) {
  auto* attached = static_cast<CReader_FillerWidgetData*>(attached_data);
  if (!attached || !attached->widget || !attached->page_view) return;
  CReader_PageView* page_view = attached->page_view;
  KL_RECT visible_device{};
  page_view->GetPageRect(&visible_device);
  RECT client{};
  if (HWND window = page_view->GetWindowHandle(); window && GetClientRect(window, &client))
    visible_device.Intersect(KL_RECT{client.left, client.top, client.right, client.bottom});
  CKL_FloatRect visible;
  page_view->DeviceRectToPage(visible_device.left, visible_device.top, visible_device.right,
                              visible_device.bottom, &visible);
  visible.Normalize();
  int32_t opens_above = 0;
  float chosen = 0;
  PlaceDropDownIn(visible, attached->widget->GetRect(), attached->widget->GetRotate(), min_height,
                  max_height, opens_above, chosen);
  above = opens_above;
  height = chosen;
}

void CReader_FormFiller::PlaceDropDownIn(const CKL_FloatRect& visible,
                                         const CKL_FloatRect& annot_rect, int32_t rotate,
                                         float min_height, float max_height, int32_t& above,
                                         float& height) {
  float space_below = 0;
  float space_above = 0;
  // The rotation is reduced first: -90 turns the list like 270.
  switch (Reader_NormalizedRotation(rotate) / 90) {
    case 1:
      space_below = visible.right - annot_rect.right;
      space_above = annot_rect.left - visible.left;
      break;
    case 2:
      space_below = visible.top - annot_rect.top;
      space_above = annot_rect.bottom - visible.bottom;
      break;
    case 3:
      space_below = annot_rect.left - visible.left;
      space_above = visible.right - annot_rect.right;
      break;
    default:
      space_below = annot_rect.bottom - visible.bottom;
      space_above = visible.top - annot_rect.top;
      break;
  }
  float wanted = max_height;
  if (max_height > formfiller_runs::kDropDownWantedHeight)
    wanted = min_height > formfiller_runs::kDropDownWantedHeight
                 ? min_height
                 : formfiller_runs::kDropDownWantedHeight;
  if (space_below > wanted) {
    above = 0;
    height = wanted;
  } else if (space_above > wanted) {
    above = 1;
    height = wanted;
  } else if (space_above > space_below) {
    above = 1;
    height = space_above;
  } else {
    above = 0;
    height = space_below;
  }
}
