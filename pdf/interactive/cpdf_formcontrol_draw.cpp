// CPDF_FormControl::DrawControl: a widget's appearance drawn on its own,
// outside the page's annotation list.
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"

void CPDF_FormControl::DrawControl(CKL_RenderDevice* device, const CKL_Matrix* matrix,
                                   CPDF_Page* page, KL_INT32 mode) {
  if (!widget_ || !device || (widget_->GetInteger("F") & CPDF_Annotation::kHidden)) return;
  CPDF_Stream* stream = CPDF_Annotation::GetAnnotAP(widget_, mode);
  if (!stream) return;
  const CPDF_Dictionary* stream_dict = stream->GetDict();
  CKL_FloatRect box = stream_dict ? stream_dict->GetRect("BBox") : CKL_FloatRect();
  box.Transform(stream_dict ? stream_dict->GetMatrix("Matrix") : CKL_Matrix());
  CKL_FloatRect rect = widget_->GetRect("Rect");
  rect.Normalize();
  CKL_Matrix drawing;
  drawing.MatchRect(rect, box);
  if (matrix) drawing.Concat(*matrix);
  CPDF_Document* document = form_ ? form_->GetDocument() : nullptr;
  CPDF_Dictionary* form_dict = form_ ? form_->GetFormDict() : nullptr;
  CPDF_FormXObject form(document, form_dict ? form_dict->GetDict("DR") : nullptr, stream);
  form.ParseAll(nullptr, nullptr, nullptr, nullptr, 0);
  CPDF_RenderLayerList context;
  context.BindPage(page, 1);
  context.AddLayer(&form, &drawing);
  context.Draw(device, nullptr, nullptr);
}
