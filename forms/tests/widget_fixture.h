// A form opened the way the program opens one, with a widget object for
// every field widget of its first page, for the appearance tests.
#ifndef FORMS_TESTS_WIDGET_FIXTURE_H_
#define FORMS_TESTS_WIDGET_FIXTURE_H_

#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tests/view_test_fakes.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/tests/ap_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace ap_test {

// The owner that allows everything, as the view tests' documents have.
using FormOwner = view_test::Owner;

// The widgets are objects 4, 5, ... of the file, in the order given; each
// is its own field. `extra` objects follow them.
inline std::string MakeWidgetForm(const std::vector<std::string>& widgets,
                                  const std::vector<std::string>& extra = {}) {
  std::string refs;
  for (size_t i = 0; i < widgets.size(); ++i) refs += std::to_string(4 + i) + " 0 R ";
  const std::string helv = std::to_string(4 + widgets.size());
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + refs + "] /DR << /Font << /Helv " +
          helv + " 0 R >> >> /DA (/Helv 0 Tf 0 g) >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Annots [" + refs + "] >>",
  };
  for (const std::string& widget : widgets)
    objects.push_back("<< /Type /Annot /Subtype /Widget /P 3 0 R " + widget + " >>");
  objects.push_back(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  objects.insert(objects.end(), extra.begin(), extra.end());
  return MakePdf(objects);
}

class WidgetForm {
 public:
  explicit WidgetForm(const std::string& bytes) : pdf_(bytes) {
    if (!pdf_.document()) return;
    document_ = std::make_unique<CReader_Document>(&owner_);
    document_->Initialize(pdf_.document());
    page_ = document_->GetPage(0);
    form_ = std::make_unique<CReader_InterForm>(document_.get(), nullptr, nullptr);
    CPDF_Array* annots = pdf_.document()->PageDictAt(0)->GetArray("Annots");
    for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
      auto annot = std::make_unique<CPDF_Annotation>(annots->GetDict(i));
      widgets_.push_back(
          std::make_unique<CReader_Widget>(annot.get(), page_, form_.get(), nullptr));
      annots_.push_back(std::move(annot));
    }
  }
  ~WidgetForm() {
    widgets_.clear();
    annots_.clear();
    form_.reset();
    document_.reset();
  }
  bool ok() const { return page_ && !widgets_.empty(); }
  CReader_Widget* widget(size_t index) const {
    return index < widgets_.size() ? widgets_[index].get() : nullptr;
  }
  size_t count() const { return widgets_.size(); }
  CPDF_Document* document() const { return pdf_.document(); }

 private:
  OpenPdf pdf_;
  FormOwner owner_;
  std::unique_ptr<CReader_Document> document_;
  CReader_Page* page_ = nullptr;
  std::unique_ptr<CReader_InterForm> form_;
  std::vector<std::unique_ptr<CPDF_Annotation>> annots_;
  std::vector<std::unique_ptr<CReader_Widget>> widgets_;
};

}  // namespace ap_test

#endif  // FORMS_TESTS_WIDGET_FIXTURE_H_
