#include "pdf/interactive/cpdf_annotation.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/ipdf_annotappearancemaker.h"
#include "pdf/interactive/pdf_widgetappearance.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"

namespace annotation_detail {

constexpr KL_INT32 kPrinterClass = 2;

bool IsPrinting(const CKL_RenderDevice* device, const CPDF_RenderSettings* settings) {
  return (device && device->GetDeviceClass() == kPrinterClass) ||
         (settings && (settings->flags_ & CPDF_Annotation::kPrintRenderFlag));
}

KL_UINT32 ToByte(KL_FLOAT value) {
  // Multiplied by 255 and truncated toward zero, kept within a byte.
  const KL_FLOAT scaled = value * 255;
  if (!(scaled > 0)) return 0;
  if (scaled >= 255) return 255;
  return static_cast<KL_UINT32>(scaled);
}

// The border colour as opaque ARGB from "C": gray, RGB or CMYK by length.
// False for an empty "C" (a transparent border).
bool BorderColor(const CPDF_Dictionary* dict, KL_UINT32& argb) {
  argb = 0xFF000000;
  const CPDF_Array* color = dict->GetArray("C");
  if (!color) return true;
  const KL_INT32 count = color->GetCount();
  if (count == 0) return false;
  KL_FLOAT r = 0, g = 0, b = 0;
  if (count == 1) {
    r = g = b = color->GetNumber(0);
  } else if (count == 4) {
    const KL_FLOAT cmyk[4] = {color->GetNumber(0), color->GetNumber(1), color->GetNumber(2),
                              color->GetNumber(3)};
    const CPDF_ColorSpace* space = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICECMYK);
    if (!space || !space->ToRGB(cmyk, r, g, b)) {
      r = (1 - cmyk[0]) * (1 - cmyk[3]);
      g = (1 - cmyk[1]) * (1 - cmyk[3]);
      b = (1 - cmyk[2]) * (1 - cmyk[3]);
    }
  } else {
    r = color->GetNumber(0);
    g = count > 1 ? color->GetNumber(1) : 0;
    b = count > 2 ? color->GetNumber(2) : 0;
  }
  argb = 0xFF000000 | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
  return true;
}

// Whether dashing the border path (rect) would make more than 2^20 dashes (an empty
// dash counted as the rasteriser's 0.1); such a border is drawn solid, as
// dashing it would take unbounded time.
bool TooManyDashes(const std::vector<KL_FLOAT>& dashes, const CKL_FloatRect& rect) {
  double period = 0;
  for (size_t i = 0; i < dashes.size(); ++i) {
    const double dash = dashes[i];
    if (i % 2 == 0)
      period += dash > 0.000001 ? dash : 0.1;
    else if (dash > 0)
      period += dash;
  }
  const double length = 2 * std::fabs(static_cast<double>(rect.right) - rect.left) +
                        2 * std::fabs(static_cast<double>(rect.top) - rect.bottom);
  return !std::isfinite(period) || !std::isfinite(length) || !(length <= period * (1 << 20));
}

}  // namespace annotation_detail

// An appearance made in memory for an annotation without one.
struct CPDF_Annotation::MadeAppearance {
  ~MadeAppearance() {
    if (owned && stream) stream->Release();
  }
  // The document the stream's objects belong to: the list's scratch
  // document, or the annotation's own for a widget.
  CPDF_Document* document = nullptr;
  // Owned when detached (a widget's), else borrowed from the scratch copy.
  CPDF_Stream* stream = nullptr;
  bool owned = false;
  CKL_FloatRect rect;
};

CPDF_Annotation::CPDF_Annotation(CPDF_Dictionary* annot_dict) : annot_dict_(annot_dict) {}

CPDF_Annotation::~CPDF_Annotation() { ClearCachedAP(); }

CKL_ByteString CPDF_Annotation::GetSubtype(const CPDF_Dictionary* annot_dict) {
  return annot_dict ? annot_dict->GetString("Subtype") : CKL_ByteString();
}

KL_INT32 CPDF_Annotation::GetFlags() const {
  return annot_dict_ ? annot_dict_->GetInteger("F") : 0;
}

CKL_FloatRect CPDF_Annotation::GetRect() const {
  CKL_FloatRect rect = annot_dict_ ? annot_dict_->GetRect("Rect") : CKL_FloatRect();
  rect.Normalize();
  return rect;
}

CPDF_Reference* CPDF_Annotation::GetReference() {
  if (!annot_dict_) return nullptr;
  CPDF_Document* document = list_ ? list_->GetDocument() : nullptr;
  if (!annot_dict_->IsIndirect()) {
    // The dictionary of a stream belongs to its stream and cannot be numbered.
    const CPDF_Object* parent = annot_dict_->GetParent();
    if (parent && parent->IsStream()) return nullptr;
    if (!document || PDF_AddObjectInPlace(document->GetObjectTable(), annot_dict_) == 0)
      return nullptr;
  }
  return CPDF_Reference::Create(document ? document->GetObjectTable() : nullptr,
                                annot_dict_->GetObjNum());
}

CPDF_Stream* CPDF_Annotation::GetAnnotAP(const CPDF_Dictionary* annot_dict, KL_INT32 mode) {
  if (!annot_dict) return nullptr;
  const CPDF_Dictionary* ap = annot_dict->GetDict("AP");
  if (!ap) return nullptr;
  const char* key = mode == kDown ? "D" : mode == kRollover ? "R" : "N";
  if (!ap->HasKey(key)) key = "N";
  CPDF_Object* value = ap->GetValue(key);
  if (!value) return nullptr;
  if (value->IsStream()) return value->AsStream();
  if (!value->IsDictionary()) return nullptr;
  const CPDF_Dictionary* states = value->AsDictionary();
  CKL_ByteString state = annot_dict->GetString("AS");
  if (state.IsEmpty()) {
    CKL_ByteString v = annot_dict->GetString("V");
    if (v.IsEmpty()) {
      if (const CPDF_Dictionary* parent = annot_dict->GetDict("Parent")) v = parent->GetString("V");
    }
    state = !v.IsEmpty() && states->HasKey(v) ? v : CKL_ByteString("Off");
  }
  return states->GetStream(state);
}

bool CPDF_Annotation::HasKnownLook() const {
  const CKL_ByteString subtype = GetSubtype();
  return subtype == "Widget" || (!subtype.IsEmpty() && PDF_GetAnnotAppearanceMaker(subtype));
}

void CPDF_Annotation::MakeAppearance() {
  made_tried_ = true;
  if (!annot_dict_ || !list_) return;
  const CKL_ByteString subtype = GetSubtype();
  auto made = std::make_unique<MadeAppearance>();
  if (subtype == "Widget") {
    made->document = list_->GetDocument();
    made->stream = PDF_MakeWidgetAppearance(made->document, annot_dict_);
    made->owned = true;
    made->rect = GetRect();
  } else if (IPDF_AnnotAppearanceMaker* maker = PDF_GetAnnotAppearanceMaker(subtype)) {
    CPDF_Document* scratch = list_->GetScratchDocument();
    CPDF_Object* copy = scratch ? annot_dict_->Clone(false) : nullptr;
    CPDF_Dictionary* dict = copy && copy->IsDictionary() ? copy->AsDictionary() : nullptr;
    if (!dict) {
      if (copy) copy->Release();
      return;
    }
    // A broken "AP" of the original is no part of the copy: the maker
    // writes its own, and an indirect one would be the document's.
    dict->Remove("AP");
    if (!scratch->GetObjectTable()->AddObject(dict)) {
      dict->Release();
      return;
    }
    {
      // The makers belong to modules written for one thread at a time.
      static std::mutex making;
      const std::lock_guard<std::mutex> guard(making);
      if (!maker->MakeAppearance(scratch, dict)) return;
    }
    made->document = scratch;
    made->stream = GetAnnotAP(dict, kNormal);
    made->rect = dict->GetRect("Rect");
    made->rect.Normalize();
  }
  if (made->stream) made_ = std::move(made);
}

CPDF_TwinAppearance* CPDF_Annotation::FindTwinAppearance(KL_INT32 mode) {
  if (!annot_dict_ || !list_) return nullptr;
  const CPDF_Dictionary* ap = annot_dict_->GetDict("AP");
  if (!ap) return nullptr;
  const char* key = mode == kDown ? "D" : mode == kRollover ? "R" : "N";
  const CPDF_Object* entry = ap->GetRawValue(key);
  if (!entry) entry = ap->GetRawValue("N");
  if (!entry || !entry->IsReference()) return nullptr;
  const CPDF_Reference* reference = entry->AsReference();
  CPDF_IndirectObjectTable* table = reference->GetTable();
  if (!table) return nullptr;
  const KL_UINT32 objnum = reference->GetRefObjNum();
  // A page is drawn often, and building the key costs more than asking
  // whether the same maker still waits under the same number.
  FoundTwin& found = found_twins_[mode == kDown ? 2 : mode == kRollover ? 1 : 0];
  if (found.twin && found.table == table && found.objnum == objnum &&
      table->IsDeferredBy(objnum, found.maker))
    return found.twin;
  found = FoundTwin();
  CKL_ByteString twin_key;
  const IPDF_DeferredObject* maker = nullptr;
  if (!table->GetDeferredTwinKey(objnum, twin_key, &maker)) return nullptr;
  CPDF_TwinAppearance* twin = nullptr;
  // The twin it draws already, even when the list has let go of it:
  // another would be made and parsed again at every drawing.
  for (const CKL_RefPtr<CPDF_TwinAppearance>& held : twins_) {
    if (held->GetKey() == twin_key) {
      twin = held.Get();
      break;
    }
  }
  if (!twin) {
    CKL_RefPtr<CPDF_TwinAppearance> made = list_->GetTwinAppearance(table, objnum, twin_key);
    if (!made) return nullptr;
    twins_.push_back(std::move(made));
    twin = twins_.back().Get();
  }
  found = FoundTwin{table, objnum, maker, twin};
  return twin;
}

CPDF_Stream* CPDF_Annotation::FindAppearance(KL_INT32 mode, CPDF_TwinAppearance** twin,
                                             CPDF_Document** owner, CKL_FloatRect* rect) {
  *owner = nullptr;
  // An appearance not made yet is drawn from its twin, which keeps it
  // unmade: what a save writes is the same either way.
  CPDF_Stream* stream = nullptr;
  if (twin) {
    *twin = FindTwinAppearance(mode);
    if (*twin) stream = (*twin)->GetStream();
  }
  if (!stream) stream = GetAnnotAP(annot_dict_, mode);
  if (stream) {
    *rect = GetRect();
    return stream;
  }
  if (!made_tried_) MakeAppearance();
  if (!made_) return nullptr;
  *owner = made_->document;
  *rect = made_->rect;
  return made_->stream;
}

namespace annotation_detail {

// A form's box (its "BBox" through its "Matrix") fitted onto the
// annotation's rectangle by scale and translation, then through the caller's
// matrix.
CKL_Matrix PlacedBoxMatrix(const CKL_FloatRect& box, const CKL_FloatRect& rect,
                           const CKL_Matrix& matrix) {
  CKL_Matrix result;
  result.MatchRect(rect, box);
  result.Concat(matrix);
  return result;
}

CKL_Matrix AppearanceMatrix(const CPDF_Stream* stream, const CKL_FloatRect& rect,
                            const CKL_Matrix& matrix) {
  const CPDF_Dictionary* dict = stream->GetDict();
  CKL_FloatRect box = dict ? dict->GetRect("BBox") : CKL_FloatRect();
  const CKL_Matrix form_matrix = dict ? dict->GetMatrix("Matrix") : CKL_Matrix();
  box.Transform(form_matrix);
  return PlacedBoxMatrix(box, rect, matrix);
}

}  // namespace annotation_detail

CPDF_FormXObject* CPDF_Annotation::GetAPForm(CPDF_Page* page, KL_INT32 mode) {
  return GetAPForm(page, mode, CKL_Matrix(), nullptr, false);
}

CPDF_FormXObject* CPDF_Annotation::GetAPForm(CPDF_Page* page, KL_INT32 mode,
                                             const CKL_Matrix& matrix, CKL_Matrix* drawing,
                                             bool to_draw) {
  CPDF_TwinAppearance* twin = nullptr;
  CPDF_Document* owner = nullptr;
  CKL_FloatRect rect;
  CPDF_Stream* stream = FindAppearance(mode, to_draw ? &twin : nullptr, &owner, &rect);
  if (!stream) return nullptr;
  // A twin's box was read once, when it was made.
  if (drawing) {
    *drawing = twin && stream == twin->GetStream()
                   ? annotation_detail::PlacedBoxMatrix(twin->GetPlacedBox(), rect, matrix)
                   : annotation_detail::AppearanceMatrix(stream, rect, matrix);
  }
  CPDF_Document* document = page ? page->document_ : nullptr;
  if (!document && list_) document = list_->GetDocument();
  // A made appearance's resources are its own document's; the page's
  // resources stand in only for the document's own streams.
  CPDF_Dictionary* page_resources =
      page && (!owner || owner == document) ? page->page_resources_ : nullptr;
  if (owner) document = owner;
  if (twin) {
    // One form for every annotation drawing the twin, as a page draws one
    // form object wherever it is placed.
    CPDF_FormXObject* form = twin->GetForm();
    if (!form) {
      auto made = std::make_unique<CPDF_FormXObject>(document, page_resources, stream);
      list_->ParseAppearance(made.get());
      form = twin->KeepForm(std::move(made));
    }
    if (form->document_ == document && form->page_resources_ == page_resources) return form;
  }
  void* cached = nullptr;
  if (ap_cache_.Lookup(stream, cached)) return static_cast<CPDF_FormXObject*>(cached);
  auto* form = new CPDF_FormXObject(document, page_resources, stream);
  if (list_)
    list_->ParseAppearance(form);
  else
    form->ParseAll(nullptr, nullptr, nullptr, nullptr, 0);
  if (!ap_cache_.SetAt(stream, form)) {
    delete form;
    return nullptr;
  }
  return form;
}

void CPDF_Annotation::ClearCachedAP() {
  KL_POSITION position = ap_cache_.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    ap_cache_.GetNextAssoc(position, key, value);
    delete static_cast<CPDF_FormXObject*>(value);
  }
  ap_cache_.RemoveAll();
  twins_.clear();
  for (FoundTwin& found : found_twins_) found = FoundTwin();
  made_.reset();
  made_tried_ = false;
}

bool CPDF_Annotation::DrawAppearance(CPDF_Page* page, CKL_RenderDevice* device,
                                     const CKL_Matrix& matrix, KL_INT32 mode,
                                     const CPDF_RenderSettings* settings) {
  CKL_Matrix drawing;
  CPDF_FormXObject* form = GetAPForm(page, mode, matrix, &drawing, true);
  if (!form) return false;
  CPDF_RenderLayerList context;
  context.BindPage(page, 1);
  context.DrawLayer(device, form, &drawing, settings);
  return true;
}

bool CPDF_Annotation::GetOpaqueBox(const CKL_Matrix& matrix, KL_INT32 mode, CKL_FloatRect* box) {
  if (!box) return false;
  // The twin is what DrawAppearance draws whenever there is one.
  CPDF_TwinAppearance* twin = FindTwinAppearance(mode);
  const CKL_FloatRect* opaque = twin ? twin->GetOpaqueBox() : nullptr;
  if (!opaque) return false;
  // Placed as GetAPForm places the twin.
  const CKL_Matrix drawing =
      annotation_detail::PlacedBoxMatrix(twin->GetPlacedBox(), GetRect(), matrix);
  // A rectangle turned but by quarter turns, or sheared, has a bounding box
  // holding points it does not cover.
  const bool upright = drawing.b == 0 && drawing.c == 0;
  const bool quarter_turned = drawing.a == 0 && drawing.d == 0;
  if (!upright && !quarter_turned) return false;
  CKL_FloatRect device = *opaque;
  device.Transform(drawing);
  if (!std::isfinite(device.left) || !std::isfinite(device.right) ||
      !std::isfinite(device.bottom) || !std::isfinite(device.top))
    return false;
  *box = device;
  return true;
}

bool CPDF_Annotation::DrawInContext(CPDF_Page* page, CPDF_RenderLayerList* context,
                                    const CKL_Matrix& matrix, KL_INT32 mode) {
  CKL_Matrix drawing;
  CPDF_FormXObject* form = GetAPForm(page, mode, matrix, &drawing, true);
  if (!form) return false;
  if (context) context->AddLayer(form, &drawing);
  return true;
}

void CPDF_Annotation::DrawBorder(CKL_RenderDevice* device, const CKL_Matrix* matrix,
                                 const CPDF_RenderSettings* settings) {
  if (!device || !annot_dict_ || GetSubtype() == "Popup" || HasKnownLook()) return;
  const KL_INT32 flags = GetFlags();
  if (flags & kHidden) return;
  const bool printing = annotation_detail::IsPrinting(device, settings);
  if (printing ? !(flags & kPrint) : (flags & kNoView) != 0) return;

  char style = 'S';
  KL_FLOAT width = 1;
  const CPDF_Array* dashes = nullptr;
  bool described = false;
  if (const CPDF_Dictionary* bs = annot_dict_->GetDict("BS")) {
    described = true;
    const CKL_ByteString s = bs->GetString("S");
    style = s.IsEmpty() ? 'S' : static_cast<char>(s[0]);
    dashes = bs->GetArray("D");
    width = bs->GetNumber("W");
  } else if (const CPDF_Array* border = annot_dict_->GetArray("Border")) {
    described = true;
    width = border->GetNumber(2);
    if (border->GetCount() == 4) {
      dashes = border->GetArray(3);
      if (!dashes) return;
      style = 'D';
    }
  }
  if (described && !(width > 0)) return;

  KL_UINT32 color = 0;
  if (!annotation_detail::BorderColor(annot_dict_, color)) return;

  const CKL_FloatRect rect = GetRect();
  CKL_GraphStateData state;
  state.line_width_ = width;
  if (style == 'D') {
    std::vector<KL_FLOAT> list;
    if (dashes) {
      for (KL_INT32 i = 0; i < dashes->GetCount(); ++i) list.push_back(dashes->GetNumber(i));
      // An odd-length pattern repeats whole, as PDF reads it.
      if (list.size() % 2) list.insert(list.end(), list.begin(), list.end());
    } else {
      list = {3, 3};
    }
    const CKL_FloatRect inset(rect.left + width / 2, rect.right - width / 2,
                              rect.bottom + width / 2, rect.top - width / 2);
    if (!list.empty() && !annotation_detail::TooManyDashes(list, inset) &&
        state.SetDashCount(static_cast<KL_INT32>(list.size()))) {
      for (size_t i = 0; i < list.size(); ++i) state.dash_array_[i] = list[i];
      state.dash_phase_ = 0;
    }
  }
  // The rectangle runs as PDF's "re" runs it (right along the bottom
  // first), so dashes fall where other readers put them.
  const KL_FLOAT left = rect.left + width / 2;
  const KL_FLOAT bottom = rect.bottom + width / 2;
  const KL_FLOAT right = rect.right - width / 2;
  const KL_FLOAT top = rect.top - width / 2;
  CKL_PathData path;
  if (!path.SetPointCount(5)) return;
  path.SetPoint(0, left, bottom, KL_PT_MOVETO);
  path.SetPoint(1, right, bottom, KL_PT_LINETO);
  path.SetPoint(2, right, top, KL_PT_LINETO);
  path.SetPoint(3, left, top, KL_PT_LINETO);
  path.SetPoint(4, left, bottom, KL_PT_LINETO | KL_PT_CLOSEFIGURE);
  device->DrawPath(&path, matrix, &state, color, color, 0);
}

KL_INT32 CPDF_Annotation::CountIRTNotes() const {
  return list_ && annot_dict_ ? list_->CountIRTNotesOf(annot_dict_) : 0;
}

CPDF_Annotation* CPDF_Annotation::GetIRTNote(KL_INT32 n) const {
  return list_ && annot_dict_ ? list_->GetIRTNoteOf(annot_dict_, n) : nullptr;
}
