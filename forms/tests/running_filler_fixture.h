// The running form filler the filler tests share: the running filler's
// application (running_filler_app.h) with a test document opened in it
// with one view, page 0 laid out at one pixel per point.
#ifndef FORMS_TESTS_RUNNING_FILLER_FIXTURE_H_
#define FORMS_TESTS_RUNNING_FILLER_FIXTURE_H_

#include <memory>
#include <string>

#include "annot/actions/creader_actionhandler.h"
#include "annot/modules/creader_systemhandle.h"
#include "annot/tests/annot_router_fakes.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_formfillermodule.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/creader_widgetannothandler.h"
#include "forms/tests/form_document_view.h"
#include "forms/tests/form_test_support.h"
#include "forms/tests/recording_runtime.h"
#include "forms/tests/running_filler_app.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/win/win_message.h"

namespace forms_test {

struct RunningFillerFixture : RunningFillerApp, FormDocumentView {
  // file: a name in the test data folder.
  explicit RunningFillerFixture(const char* file) {
    parser = pdftest::Open(std::string(PAGORY_TEST_DATA) + "/" + file);
    if (!module || !parser || !filler) {
      ADD_FAILURE() << "no forms module, form filler or fixture";
      return;
    }
    OpenDocument(app, &owner, parser->GetDocument(), true);
    ClickInput();
  }
  ~RunningFillerFixture() {
    if (document) document->KillFocusAnnot(0);
    CloseDocument(app, true);
  }

  forms_test::RecordingRuntime* Runtime() {
    document->GetScriptRuntime();
    return recording.last;
  }

  // The last input message the commit runs read.
  void KeyInput(WPARAM key) {
    MSG message{};
    message.message = kKeyDownMessage;
    message.wParam = key;
    Reader_SetLastInputMessage(message);
  }
  void ClickInput() {
    MSG message{};
    message.message = kLButtonUpMessage;
    Reader_SetLastInputMessage(message);
  }

  CReader_UndoManager* Undo() { return Reader_GetUndoManager(&app); }

  static constexpr UINT kKeyDownMessage = 0x100;
  static constexpr UINT kLButtonUpMessage = 0x202;
};

}  // namespace forms_test

#endif  // FORMS_TESTS_RUNNING_FILLER_FIXTURE_H_
