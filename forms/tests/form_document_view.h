// The test document the form fixtures open: a parsed file in a document of
// the application with one view, page 0 loaded and laid out at (0, 0), one
// pixel per point. A fixture derives from it beside app_test::AppFixture,
// opens after its modules are up and closes before it releases them.
#ifndef FORMS_TESTS_FORM_DOCUMENT_VIEW_H_
#define FORMS_TESTS_FORM_DOCUMENT_VIEW_H_

#include <memory>

#include "annot/tests/annot_router_fakes.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"

namespace forms_test {

struct FormDocumentView {
  // in_app: the document is one of the application's documents; without
  // place_view no page view shows page 0.
  void OpenDocument(CReader_App& app, IReader_DocOwner* owner, CPDF_Document* pdf, bool in_app,
                    bool place_view = true) {
    document = std::make_unique<CReader_Document>(owner);
    document->Initialize(pdf);
    view = std::make_unique<router_test::TestView>(document.get());
    document->AddView(&view->view);
    document->SetCurrentView(&view->view);
    if (in_app) app.AddDocument(document.get());
    app.FireDocumentOpened(document.get());
    page = document->GetPage(0);
    if (page) page->GetCorePage();
    if (place_view) page_view = view->window.Place(0, 0, 0, 1.0, &view->view);
  }
  void CloseDocument(CReader_App& app, bool in_app) {
    if (document) {
      if (in_app) app.RemoveDocument(document.get());
      document->RemoveView(&view->view);
    }
    view.reset();
    document.reset();
  }

  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> view;
  CReader_Page* page = nullptr;
  CReader_PageView* page_view = nullptr;
};

}  // namespace forms_test

#endif  // FORMS_TESTS_FORM_DOCUMENT_VIEW_H_
