#include "bench/pdfprobe_forms.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/pdf_widgetappearance.h"

namespace pdfprobe_forms_detail {

constexpr int kExitNoField = 6;
constexpr int kExitUnwritable = 7;
constexpr int kExitRefused = 8;

const char* const kTypeWords[8] = {"unknown", "button", "check", "radio",
                                   "combo",   "list",   "text",  "signature"};

void AppendUtf8(std::string& out, KL_UINT32 code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-8 with surrogate pairs joined (an unpaired one as U+FFFD) and
// backslash, line feed, carriage return and tab escaped.
std::string Escaped(const CKL_WideString& text) {
  std::string out;
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    KL_UINT32 unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
      continue;
    }
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
    switch (unit) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        AppendUtf8(out, unit);
    }
  }
  return out;
}

std::string Bytes(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

// Widget dictionary to the 1-based index of the first page whose "Annots"
// hold it.
std::map<const CPDF_Dictionary*, int> WidgetPages(CPDF_Document* document) {
  std::map<const CPDF_Dictionary*, int> pages;
  for (KL_INT32 i = 0; i < document->PageCount(); ++i) {
    const CPDF_Dictionary* page = document->PageDictAt(i);
    const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
    if (!annots) continue;
    for (KL_INT32 j = 0; j < annots->GetCount(); ++j) {
      if (const CPDF_Dictionary* annot = annots->GetDict(j)) pages.emplace(annot, i + 1);
    }
  }
  return pages;
}

}  // namespace pdfprobe_forms_detail

int PDFProbe_Fields(CPDF_Document* document) {
  using namespace pdfprobe_forms_detail;
  CPDF_InteractiveForm form(document, false);
  const std::map<const CPDF_Dictionary*, int> pages = WidgetPages(document);
  for (KL_INT32 i = 0;; ++i) {
    CPDF_Field* field = form.GetField(i);
    if (!field) break;
    const KL_INT32 type = field->GetFieldType();
    std::printf("field: %s\n", Escaped(field->GetFullName()).c_str());
    std::printf("type: %d %s\n", type, kTypeWords[type]);
    std::printf("flags: %d\n", field->GetFieldFlags());
    std::printf("value: %s\n", Escaped(field->GetValue()).c_str());
    std::printf("default: %s\n", Escaped(field->GetDefaultValue()).c_str());
    if (type == CPDF_Field::kTypeText) std::printf("maxlen: %d\n", field->GetMaxLen());
    if (type == CPDF_Field::kTypeComboBox || type == CPDF_Field::kTypeListBox) {
      std::string selected;
      const std::vector<bool> selections = field->GetItemSelections();
      for (KL_INT32 o = 0; o < field->CountOptions(); ++o) {
        std::printf("option: %d %s\t%s\n", o, Escaped(field->GetOptionValue(o)).c_str(),
                    Escaped(field->GetOptionLabel(o)).c_str());
        if (static_cast<size_t>(o) < selections.size() ? selections[static_cast<size_t>(o)]
                                                       : field->IsItemSelected(o))
          selected += " " + std::to_string(o);
      }
      std::printf("selected:%s\n", selected.empty() ? " -" : selected.c_str());
    }
    const bool button = type == CPDF_Field::kTypeCheckBox || type == CPDF_Field::kTypeRadioButton;
    for (KL_INT32 c = 0; c < field->CountControls(); ++c) {
      const CPDF_FormControl* control = field->GetControl(c);
      const CPDF_Dictionary* widget = control->GetWidget();
      auto page = pages.find(widget);
      const CPDF_Object* as = widget ? widget->GetValue("AS") : nullptr;
      const std::string as_text =
          as && as->IsName() ? Bytes(PDF_EscapeName(as->GetString())) : std::string("-");
      std::string on_state = "-", export_value = "-";
      if (button) {
        const CKL_ByteString on = control->GetOnStateName();
        if (!on.IsEmpty()) on_state = Bytes(PDF_EscapeName(on));
        export_value = Escaped(control->GetExportValue());
      }
      std::printf("control: %d %s %s %s\n", page == pages.end() ? 0 : page->second, as_text.c_str(),
                  on_state.c_str(), export_value.c_str());
    }
    std::printf("\n");
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int PDFProbe_Fill(CPDF_Document* document, const std::vector<std::string>& assignments,
                  const std::string& out, bool keep_appearances) {
  using namespace pdfprobe_forms_detail;
  CPDF_InteractiveForm::EnableUpdateAP(true);
  CPDF_InteractiveForm form(document, !keep_appearances);
  for (const std::string& assignment : assignments) {
    const size_t equals = assignment.find('=');
    const std::string name = assignment.substr(0, equals);
    const std::string value =
        equals == std::string::npos ? std::string() : assignment.substr(equals + 1);
    const CKL_WideString wide_name =
        CKL_WideString::FromUTF8(name.data(), static_cast<int>(name.size()));
    CPDF_Field* field = form.GetField(0, wide_name);
    if (!field || !(field->GetFullName() == wide_name)) {
      std::fprintf(stderr, "error: %d no field %s\n", kExitNoField, name.c_str());
      return kExitNoField;
    }
    const CKL_WideString wide_value =
        CKL_WideString::FromUTF8(value.data(), static_cast<int>(value.size()));
    if (!field->SetValue(wide_value, false)) {
      std::fprintf(stderr, "error: %d value refused for %s\n", kExitRefused, name.c_str());
      return kExitRefused;
    }
  }
  CPDF_FileWriter writer(document);
  if (!writer.BeginFileA(out.c_str(), 0)) {
    std::fprintf(stderr, "error: %d %s cannot be written\n", kExitUnwritable, out.c_str());
    return kExitUnwritable;
  }
  return 0;
}

int PDFProbe_Appearances(CPDF_Document* document, const std::string& out) {
  using namespace pdfprobe_forms_detail;
  CPDF_InteractiveForm form(document, true);
  int widgets = 0;
  int built = 0;
  for (KL_INT32 i = 0;; ++i) {
    CPDF_Field* field = form.GetField(i);
    if (!field) break;
    for (KL_INT32 c = 0; c < field->CountControls(); ++c) {
      ++widgets;
      if (PDF_BuildWidgetAppearance(document, field->GetControl(c)->GetWidget()) == 1) ++built;
    }
  }
  CPDF_FileWriter writer(document);
  if (!writer.BeginFileA(out.c_str(), 0)) {
    std::fprintf(stderr, "error: %d %s cannot be written\n", kExitUnwritable, out.c_str());
    return kExitUnwritable;
  }
  std::printf("widgets: %d\nbuilt: %d\n", widgets, built);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int PDFProbe_ExportFdf(CPDF_Document* document, const std::string& path,
                       const std::vector<std::string>& approved, const std::string& out) {
  using namespace pdfprobe_forms_detail;
  CPDF_InteractiveForm form(document, false);
  for (const std::string& name : approved) {
    const CKL_WideString wide =
        CKL_WideString::FromUTF8(name.data(), static_cast<int>(name.size()));
    CPDF_Field* field = form.GetField(0, wide);
    if (!field || !(field->GetFullName() == wide)) {
      std::fprintf(stderr, "error: %d no field %s\n", kExitNoField, name.c_str());
      return kExitNoField;
    }
    form.ApproveFileSelectPath(field, field->GetValue());
  }
  std::unique_ptr<CFDF_Document> fdf =
      form.ExportToFDF(CKL_WideString::FromUTF8(path.data(), static_cast<int>(path.size())), false);
  if (!fdf || !fdf->SaveFile(out.c_str())) {
    std::fprintf(stderr, "error: %d %s cannot be written\n", kExitUnwritable, out.c_str());
    return kExitUnwritable;
  }
  return 0;
}

int PDFProbe_ImportFdf(CPDF_Document* document, const std::string& fdf_path, const std::string& out,
                       bool keep_appearances) {
  using namespace pdfprobe_forms_detail;
  CPDF_InteractiveForm::EnableUpdateAP(true);
  CPDF_InteractiveForm form(document, !keep_appearances);
  std::unique_ptr<CFDF_Document> fdf = CFDF_Document::ParseFile(fdf_path.c_str());
  if (!fdf || !form.ImportFromFDF(fdf.get(), false)) {
    std::fprintf(stderr, "error: %d no FDF data\n", kExitNoField);
    return kExitNoField;
  }
  CPDF_FileWriter writer(document);
  if (!writer.BeginFileA(out.c_str(), 0)) {
    std::fprintf(stderr, "error: %d %s cannot be written\n", kExitUnwritable, out.c_str());
    return kExitUnwritable;
  }
  return 0;
}
