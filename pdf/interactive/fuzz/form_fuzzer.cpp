// The core's part of form_fuzzer (forms/fuzz/form_fuzzer.cpp runs the
// reader's form filler after it): the input is a PDF file, opened from
// memory. The form is built; every field and control is enumerated and
// every value, flag, name, default appearance, appearance characteristic
// and icon fit read; every field is reset (with a notify interface that
// refuses every other change), its options selected, inserted and deleted
// and its controls toggled and given export values; every widget gets a
// generated appearance (with fonts: the page-data module and the graphics
// engine are started once); the form is reloaded.
// The seed corpus is pdf/interactive/tests/data/form_seeds; the test suite
// replays it on every build through PDF_FormFuzzOne. The target itself
// parses each input once and hands the document the form filler's part
// left to PDF_FormFuzzDocument.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/interactive/cpdf_apcharacteristics.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_iconfit.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/fuzz/alternating_form_notify.h"
#include "pdf/interactive/pdf_widgetappearance.h"
#include "pdf/page/cpdf_pagedatamodule.h"

int PDF_FormFuzzDocument(CPDF_Document* document);

namespace form_fuzzer_detail {

// Bounds the work one input may cause.
constexpr KL_INT32 kMaxFields = 500;
constexpr KL_INT32 kMaxControls = 50;
constexpr KL_INT32 kMaxPages = 1000;

void ReadDA(const CKL_ByteString& text) {
  CPDF_DefaultAppearance da(text);
  CKL_ByteString name;
  KL_FLOAT size;
  da.GetFont(name, size);
  KL_DWORD argb;
  int type;
  da.GetColor(argb, type, false);
  da.GetColor(argb, type, true);
  (void)da.GetTextMatrix();
  da.SetFont(name.IsEmpty() ? CKL_ByteString("Helv") : name, size);
  da.SetColor(argb, type, true);
  da.SetTextMatrix(1, 0, 0, 1, 0, 0);
}

void ReadControl(CPDF_FormControl* control) {
  (void)control->GetRect();
  CPDF_Dictionary* widget = control->GetWidget();
  if (!widget) return;
  CPDF_ApCharacteristics mk(widget->GetDict("MK"));
  (void)mk.GetRotation();
  for (const char* key : {"BC", "BG"}) {
    int type;
    (void)mk.GetColor(type, key);
    KL_FLOAT v[4];
    mk.GetOriginalColor(type, v, key);
  }
  for (const char* key : {"CA", "RC", "AC"}) (void)mk.GetCaption(key);
  for (const char* key : {"I", "RI", "IX"}) (void)mk.GetIcon(key);
  (void)mk.GetTextPosition();
  CPDF_IconFit fit(mk.GetIconFit());
  (void)fit.GetScaleMethod();
  (void)fit.IsProportionalScale();
  KL_FLOAT x, y;
  fit.GetIconPosition(x, y);
  (void)fit.GetFittingBounds();
  ReadDA(widget->GetString("DA"));
}

void ReadField(CPDF_Field* field) {
  (void)field->GetFullName();
  (void)field->GetFieldType();
  (void)field->GetFieldFlags();
  (void)field->GetValue();
  (void)field->GetDefaultValue();
  (void)field->GetAlternateName();
  (void)field->GetMappingName();
  (void)field->GetDefaultStyle();
  (void)field->GetRichTextValue();
  (void)field->GetMaxLen();
  (void)field->GetAdditionalAction();
  const CPDF_Object* da = PDF_GetFieldAttr(field->GetFieldDict(), "DA");
  ReadDA(da ? da->GetString() : CKL_ByteString());
  (void)PDF_FieldTreeHasUnicodeName(field->GetFieldDict());
  (void)PDF_FieldNameHasUnicodePart(field->GetFullName());
  const KL_INT32 controls = field->CountControls();
  for (KL_INT32 i = 0; i < controls && i < kMaxControls; ++i) ReadControl(field->GetControl(i));
}

// Options and buttons: every option selected and deselected, one inserted
// and deleted, every control toggled and given an export value.
void EditChoicesAndButtons(CPDF_Field* field) {
  const KL_INT32 options = field->CountOptions();
  for (KL_INT32 i = 0; i < options && i < kMaxControls; ++i) {
    (void)field->GetOptionLabel(i);
    (void)field->IsItemSelected(i);
    (void)field->SetItemSelection(i, true, true);
    (void)field->SetItemSelection(i, false, true);
  }
  (void)field->GetSelectedIndex(0);
  (void)field->GetDefaultSelectedItem();
  const KL_INT32 inserted = field->InsertOption(u"fuzz", options / 2, true);
  if (inserted >= 0) {
    (void)field->ReplaceOptionText(inserted, u"fuzzed", false);
    (void)field->DeleteOption(inserted, true);
  }
  const KL_INT32 controls = field->CountControls();
  for (KL_INT32 i = 0; i < controls && i < kMaxControls; ++i) {
    CPDF_FormControl* control = field->GetControl(i);
    (void)control->GetOnStateName();
    (void)control->GetCheckedAPState();
    (void)control->IsDefaultChecked();
    (void)field->CheckControl(i, !control->IsChecked(), true);
    control->SetExportValue(i % 2 ? CKL_WideString(u"\u03b1") : control->GetExportValue(), true);
  }
  (void)field->GetCheckValue(false);
}

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules())
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
}

// Fonts for the generated appearances: the page-data module and the
// graphics engine, started on the first input when nothing runs them.
void EnsureFonts(CPDF_Document* document) {
  if (!document->GetPageData()) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  }
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
}

// Every widget of the field gets a fresh appearance.
void BuildAppearances(CPDF_Document* document, CPDF_Field* field) {
  const KL_INT32 controls = field->CountControls();
  for (KL_INT32 i = 0; i < controls && i < kMaxControls; ++i)
    (void)PDF_BuildWidgetAppearance(document, field->GetControl(i)->GetWidget());
}

}  // namespace form_fuzzer_detail

// One input; the seed-corpus test calls it directly.
int PDF_FormFuzzOne(const uint8_t* data, size_t size) {
  using namespace form_fuzzer_detail;
  if (size == 0 || size > (1 << 22)) return 0;
  EnsureCodecs();
  auto parser = std::make_unique<CPDF_Parser>();
  if (parser->OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  if (!parser->GetDocument()->GetPageData()) {
    // The page data is made with the document: fonts need a new parse.
    EnsureFonts(parser->GetDocument());
    parser = std::make_unique<CPDF_Parser>();
    if (parser->OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
      return 0;
  }
  return PDF_FormFuzzDocument(parser->GetDocument());
}

int PDF_FormFuzzDocument(CPDF_Document* document) {
  using namespace form_fuzzer_detail;
  if (!document) return 0;
  EnsureFonts(document);
  const bool update_ap = CPDF_InteractiveForm::IsUpdateAPEnabled();
  CPDF_InteractiveForm::EnableUpdateAP(true);
  {
    CPDF_InteractiveForm form(document, true);
    form_fuzz::AlternatingNotify notify(true);
    form.SetFormNotify(&notify);
    for (KL_INT32 i = 0; i < kMaxFields; ++i) {
      CPDF_Field* field = form.GetField(i);
      if (!field) break;
      ReadField(field);
      BuildAppearances(document, field);
      (void)form.GetFieldByDict(field->GetFieldDict());
      (void)field->ResetField(true);
      EditChoicesAndButtons(field);
      (void)field->SetValue(field->GetDefaultValue(), true);
    }
    for (KL_INT32 p = 0; p < document->PageCount() && p < 20; ++p) {
      CPDF_Dictionary* page = document->PageDictAt(p);
      form.FixPageFields(page);
      (void)form.CountPageControls(page);
      (void)form.GetControlAtPoint(page, 50, 50);
      // The walk visits every page; a repaired file can claim millions.
      if (document->PageCount() <= kMaxPages) (void)form.GetPageWithWidget(p, p % 2 == 0);
    }
    form.ReloadForm();
    (void)form.CountFields();
    (void)form.CountControls();
  }
  CPDF_InteractiveForm::EnableUpdateAP(update_ap);
  return 0;
}
