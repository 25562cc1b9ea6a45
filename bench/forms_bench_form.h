// The 2,000-widget form of the appearance benchmarks: NeedAppearances true,
// 1,000 single-line text fields, 500 multiline fields of 300 characters,
// 250 comb fields and 250 list boxes of 20 options, 40 widgets to a page.
#ifndef BENCH_FORMS_BENCH_FORM_H_
#define BENCH_FORMS_BENCH_FORM_H_

#include <string>

#include "bench/bench_util.h"

namespace bench_forms {

// A form whose widgets sit 40 to a page; with blank true one empty page.
inline std::string GenerateForm(bool blank) {
  bench_util::GeneratedPdf pdf;
  const int widgets = blank ? 0 : 2000;
  const int pages = blank ? 1 : widgets / 40;
  // 1 catalog, 2 pages, 3 AcroForm, 4 font, then per page the page and its
  // 40 widgets.
  std::string kids, fields;
  for (int p = 0; p < pages; ++p) kids += std::to_string(5 + p * 41) + " 0 R ";
  for (int w = 0; w < widgets; ++w)
    fields += std::to_string(5 + (w / 40) * 41 + 1 + w % 40) + " 0 R ";
  pdf.Add("<< /Type /Catalog /Pages 2 0 R" + std::string(blank ? "" : " /AcroForm 3 0 R") + " >>");
  pdf.Add("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
  pdf.Add("<< /Fields [" + fields +
          "] /NeedAppearances true /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >>");
  pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  const std::string text300 = [] {
    std::string t;
    while (t.size() < 300) t += "The quick brown fox jumps over the lazy dog. ";
    return t.substr(0, 300);
  }();
  std::string options;
  for (int o = 0; o < 20; ++o) options += "(Option " + std::to_string(o) + ") ";
  for (int p = 0; p < pages; ++p) {
    std::string annots;
    for (int k = 0; k < (blank ? 0 : 40); ++k)
      annots += std::to_string(5 + p * 41 + 1 + k) + " 0 R ";
    pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
    for (int k = 0; k < (blank ? 0 : 40); ++k) {
      const int w = p * 40 + k;
      const std::string rect =
          "/Rect [" + std::to_string(36 + (k % 2) * 280) + " " + std::to_string(30 + (k / 2) * 37) +
          " " + std::to_string(296 + (k % 2) * 280) + " " + std::to_string(62 + (k / 2) * 37) + "]";
      std::string entries;
      if (w < 1000)
        entries = "/FT /Tx /V (Single line value " + std::to_string(w) + ")";
      else if (w < 1500)
        entries = "/FT /Tx /Ff 4096 /DA (/Helv 6 Tf 0 g) /V (" + text300 + ")";
      else if (w < 1750)
        entries = "/FT /Tx /Ff 16777216 /MaxLen 10 /V (" + std::to_string(1000000000 + w) + ")";
      else
        entries = "/FT /Ch /Opt [" + options + "] /I [3] /V (Option 3) /DA (/Helv 8 Tf 0 g)";
      pdf.Add("<< /Type /Annot /Subtype /Widget /P " + std::to_string(5 + p * 41) + " 0 R /T (f" +
              std::to_string(w) + ") " + rect + " " + entries + " >>");
    }
  }
  return pdf.Finish();
}

}  // namespace bench_forms

#endif  // BENCH_FORMS_BENCH_FORM_H_
