// The choice and button filler tests' running form filler, over
// choices.pdf.
#ifndef FORMS_TESTS_CHOICEFILLER_FIXTURE_H_
#define FORMS_TESTS_CHOICEFILLER_FIXTURE_H_

#include <string>
#include <vector>

#include "app/objects/document/creader_pageview.h"
#include "forms/creader_buttonfiller.h"
#include "forms/creader_choicefillers.h"
#include "forms/tests/running_filler_fixture.h"
#include "pdf/interactive/cpdf_field.h"

namespace choicefiller_test {

using forms_test::Utf8;
using forms_test::Wide;

struct ChoiceFixture : forms_test::RunningFillerFixture {
  ChoiceFixture() : RunningFillerFixture("choices.pdf") {}

  // The widget object of the field's control number index.
  CReader_Widget* Widget(const std::string& name, int index = 0) {
    int seen = 0;
    for (CReader_Annot* annot : page ? page->GetAnnotObjects() : std::vector<CReader_Annot*>()) {
      auto* widget = dynamic_cast<CReader_Widget*>(annot);
      if (!widget || widget->GetFullName() != Wide(name)) continue;
      if (seen++ == index) return widget;
    }
    return nullptr;
  }
  template <typename Filler>
  Filler* FillerOf(const std::string& name, int index = 0) {
    CReader_Widget* widget = Widget(name, index);
    return widget ? dynamic_cast<Filler*>(filler->GetFiller(widget, true)) : nullptr;
  }
  std::string Value(const std::string& name) {
    CReader_Widget* widget = Widget(name);
    CPDF_Field* field = widget ? widget->GetFormField() : nullptr;
    return field ? Utf8(field->GetValue()) : "<none>";
  }
  // The selected option indices of the field, space-separated.
  std::string Selection(const std::string& name) {
    return forms_test::SelectedOptions(Widget(name));
  }
  POINT Inside(CReader_Widget* widget) {
    KL_RECT rect{};
    page_view->PageRectToDevice(widget->GetRect(), &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  // A press and release inside the control, as the widget handler hands
  // them on.
  void Click(CReader_Widget* widget) {
    POINT point = Inside(widget);
    ClickInput();
    filler->OnMouseEnter(page_view, widget);
    filler->OnMouseMove(page_view, widget, 0, point);
    filler->OnLButtonDown(page_view, widget, 0, point);
    filler->OnLButtonUp(page_view, widget, 0, point);
  }
  bool Focus(CReader_Widget* widget) {
    return widget && document->SetFocusAnnot(widget) && document->GetFocusAnnot() == widget;
  }
  // A key as the view's key translation sends it: the key-down, then its
  // character (the message loop makes one whatever the key-down answered),
  // through the document's current selection handler.
  void Key(uint32_t key) {
    KeyInput(key);
    filler->KeyDown(document.get(), document->GetFocusAnnot(), key, 0);
    if (CReader_Annot* focus = document->GetFocusAnnot())
      filler->Char(document.get(), focus, key, 0);
  }
  // A key that makes no character (arrows, Home, End).
  void NavigationKey(uint32_t key) {
    KeyInput(key);
    filler->KeyDown(document.get(), document->GetFocusAnnot(), key, 0);
  }
  void Blur() { document->KillFocusAnnot(0); }
};

}  // namespace choicefiller_test

#endif  // FORMS_TESTS_CHOICEFILLER_FIXTURE_H_
