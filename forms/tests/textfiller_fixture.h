// The text field filler tests' running form filler, over textfiller.pdf.
#ifndef FORMS_TESTS_TEXTFILLER_FIXTURE_H_
#define FORMS_TESTS_TEXTFILLER_FIXTURE_H_

#include <string>
#include <vector>

#include "forms/creader_textfieldfiller.h"
#include "forms/tests/running_filler_fixture.h"

namespace textfiller_test {

using forms_test::Utf8;
using forms_test::Wide;

struct FillerFixture : forms_test::RunningFillerFixture {
  FillerFixture() : RunningFillerFixture("textfiller.pdf") {}

  CReader_Widget* Widget(const std::string& name) {
    for (CReader_Annot* annot : page ? page->GetAnnotObjects() : std::vector<CReader_Annot*>()) {
      auto* widget = dynamic_cast<CReader_Widget*>(annot);
      if (widget && widget->GetFullName() == Wide(name)) return widget;
    }
    return nullptr;
  }
  CReader_TextFieldFiller* Filler(const std::string& name) {
    CReader_Widget* widget = Widget(name);
    return widget ? dynamic_cast<CReader_TextFieldFiller*>(filler->GetFiller(widget, true))
                  : nullptr;
  }
  CPWL_Edit* Edit(const std::string& name) {
    CReader_TextFieldFiller* text = Filler(name);
    return text ? text->GetEdit(page_view, false) : nullptr;
  }
  std::string Value(const std::string& name) {
    CReader_Widget* widget = Widget(name);
    return widget ? Utf8(widget->GetValue(false)) : "<none>";
  }
  std::string EditText(const std::string& name) {
    CPWL_Edit* edit = Edit(name);
    return edit ? Utf8(edit->GetText()) : "<no edit>";
  }
  bool Focus(const std::string& name) {
    CReader_Widget* widget = Widget(name);
    return widget && document->SetFocusAnnot(widget) && document->GetFocusAnnot() == widget;
  }
  // Keys reach the field through the document's current selection handler,
  // as the view's key translation sends them.
  void Type(const std::string& text) {
    for (char ch : text) KeyInput(static_cast<unsigned char>(ch)), Char(ch);
  }
  void Char(uint32_t ch) { filler->Char(document.get(), document->GetFocusAnnot(), ch, 0); }
  void Tab() {
    KeyInput(9);
    document->KillFocusAnnot(0);
  }
};

}  // namespace textfiller_test

#endif  // FORMS_TESTS_TEXTFILLER_FIXTURE_H_
