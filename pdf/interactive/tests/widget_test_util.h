// Helpers of the widget-appearance and form-font tests: a suite with the
// pinned font set, the page-data module and the graphics engine, forms
// built from object texts, and saved copies checked by qpdf.
#ifndef PDF_INTERACTIVE_TESTS_WIDGET_TEST_UTIL_H_
#define PDF_INTERACTIVE_TESTS_WIDGET_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/kl_encoding.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/interactive/tests/interactive_test_util.h"
#include "pdf/page/tests/font_test_util.h"

namespace widget_test {

// The suite runs over the pinned font set (when fontconfig has not been
// started with another configuration by an earlier suite of the process)
// with fonts loadable through documents. Each test starts and ends with the
// UTF-8 system code page.
class WidgetSuite : public font_test::FontSuite {
 protected:
  static void SetUpTestSuite() {
    fonts_test::PinnedFonts::Get();
    FontSuite::SetUpTestSuite();
  }
  void SetUp() override { KL_SetSystemCodePage(KL_CODEPAGE_UTF8); }
  void TearDown() override { KL_SetSystemCodePage(KL_CODEPAGE_UTF8); }
};

// Objects 1-5 of a one-page form: catalog, pages, the page (its Annots
// list the widgets, objects 6 on), the AcroForm (DA and Fields as given)
// and Helvetica as DR "Helv". Each widget text is the inside of a widget
// dictionary of the page.
inline std::vector<std::string> FormObjects(const std::vector<std::string>& widgets,
                                            const std::string& form_da = "/Helv 0 Tf 0 g") {
  std::string refs;
  for (size_t i = 0; i < widgets.size(); ++i) refs += std::to_string(6 + i) + " 0 R ";
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Annots [" + refs + "] >>",
      "<< /Fields [" + refs + "] /DA (" + form_da + ") /DR << /Font << /Helv 5 0 R >> >> >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
  for (const std::string& widget : widgets)
    objects.push_back("<< /Type /Annot /Subtype /Widget /P 3 0 R " + widget + " >>");
  return objects;
}

// The decoded data of the widget's "AP" "N" stream; empty without one.
inline std::string NormalAppearance(const CPDF_Dictionary* widget) {
  const CPDF_Dictionary* ap = widget ? widget->GetDict("AP") : nullptr;
  const CPDF_Stream* stream = ap ? ap->GetStream("N") : nullptr;
  if (!stream) return std::string();
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(stream, false)) return std::string();
  return std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
}

// Saves a full copy of the document to path; false when it fails.
inline bool SaveCopy(CPDF_Document* document, const std::string& path) {
  CPDF_FileWriter writer(document);
  return writer.BeginFileA(path.c_str(), 0);
}

// A number as generated content writes it.
inline std::string Num(KL_FLOAT value) {
  return std::string(static_cast<const char*>(CKL_ByteString::FormatFloat(value)));
}

}  // namespace widget_test

#endif  // PDF_INTERACTIVE_TESTS_WIDGET_TEST_UTIL_H_
