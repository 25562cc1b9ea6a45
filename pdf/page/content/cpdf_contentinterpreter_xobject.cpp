// The handlers that bring content in from outside the stream (XObjects,
// inline images, shadings) or annotate it (marked content, Type 3 glyph
// metrics).
#include <memory>
#include <new>
#include <optional>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/page/content/cpdf_contentbudget.h"
#include "pdf/page/content/cpdf_contentinterpreter.h"
#include "pdf/page/content/cpdf_contenttokenizer.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/render/cpdf_pattern.h"
#include "pdf/page/render/pdf_shadingpainters.h"

bool CPDF_ContentInterpreter::AppendObject(CPDF_PageObject* object, bool always) {
  CPDF_ContentBudget* budget = CPDF_ContentBudget::Current();
  const bool within = !budget || budget->ChargeObject();
  if (!object_list_ || (!within && !always)) {
    CPDF_PageObject::Release(object);
    return false;
  }
  object_list_->InsertBefore(nullptr, object);
  return true;
}

CPDF_Path CPDF_ContentInterpreter::MakeBBoxClip(const CKL_FloatRect& rect,
                                                const CKL_Matrix& matrix) {
  CPDF_Path path;
  CKL_PathData* data = path.New();
  if (!data) return path;
  data->AppendRect(rect.left, rect.bottom, rect.right, rect.top);
  data->Transform(&matrix);
  return path;
}

void CPDF_ContentInterpreter::IntersectClip(const CPDF_Path& path) {
  if (path.IsNull() || !states_) return;
  states_->clip_path_.AppendPath(path, CPDF_ClipPathData::kWinding, true);
}

// "Do".
void CPDF_ContentInterpreter::Handle_ExecuteXObject() {
  const CKL_ByteString name = OperandString(0);
  if (last_image_ && !last_image_name_.IsEmpty() && name == last_image_name_) {
    CreateImageObject(nullptr, last_image_, false);
    return;
  }
  if (flags_.text_only) {
    // A cheap look at the entry first: only forms can hold text.
    CPDF_Dictionary* xobjects = resources_ ? resources_->GetDict("XObject") : nullptr;
    CPDF_Object* raw = xobjects ? xobjects->GetRawValue(name) : nullptr;
    const CPDF_Reference* ref = raw ? raw->AsReference() : nullptr;
    if (!ref) return;
    bool is_form = false;
    if (document_ && document_->IsFormXObject(ref->GetRefObjNum(), is_form) && !is_form) return;
  }
  CPDF_Object* object = FindResource("XObject", name);
  CPDF_Stream* stream = object ? object->AsStream() : nullptr;
  if (!stream) {
    resource_missing_ = 1;
    return;
  }
  const CPDF_Dictionary* dict = stream->GetDict();
  const CKL_ByteString subtype = dict ? dict->GetString("Subtype") : CKL_ByteString();
  if (subtype == "Image") {
    if (flags_.text_only) return;
    CPDF_ImageObject* image = CreateImageObject(stream, nullptr, false);
    last_image_name_ = name;
    last_image_ = image ? image->image_ : nullptr;
    // An image the object owns dies with it: only document images are
    // remembered.
    if (last_image_ && last_image_->IsOwnedByObject()) last_image_ = nullptr;
  } else if (subtype == "Form") {
    ExecuteForm(stream);
  }
}

CPDF_ImageObject* CPDF_ContentInterpreter::CreateImageObject(CPDF_Stream* stream, CPDF_Image* image,
                                                             bool is_inline) {
  if (!stream && !image) return nullptr;
  auto* object = new (std::nothrow) CPDF_ImageObject;
  if (!object) return nullptr;
  object->matrix_ = ObjectMatrix();
  if (image) {
    object->image_ = image;
  } else if (stream->GetObjNum() != 0 && document_ && document_->GetImage(stream)) {
    object->image_ = document_->GetImage(stream);
  } else {
    auto* own = new (std::nothrow) CPDF_Image(document_);
    if (!own) {
      CPDF_PageObject::Release(object);
      return nullptr;
    }
    own->BindStream(stream, is_inline);
    object->image_ = own;
  }
  ApplyStates(object, object->image_->IsMask(), false, false);
  object->UpdateBounds();
  if (!AppendObject(object)) return nullptr;
  return object;
}

void CPDF_ContentInterpreter::ExecuteForm(CPDF_Stream* stream) {
  CPDF_ContentBudget* budget = CPDF_ContentBudget::Current();
  // A form already being parsed on this chain would only repeat itself.
  if (budget && budget->IsOnChain(stream)) return;
  CPDF_Dictionary* form_dict = stream->GetDict();
  if (flags_.forms_as_objects) {
    auto form = std::make_unique<CPDF_FormXObject>(document_, page_resources_, stream);
    auto* object = new (std::nothrow) CPDF_FormObject;
    if (!object) return;
    object->form_matrix_ = ObjectMatrix();
    CPDF_AllStates states;
    states.general_state_ = states_->general_state_;
    states.graph_state_ = states_->graph_state_;
    states.color_state_ = states_->color_state_;
    states.text_state_ = states_->text_state_;
    form->ParseAll(&states, nullptr, nullptr, &flags_, level_ + 1);
    if (form->backdrop_needed_ && object_list_ && !object_list_->backdrop_needed_)
      object_list_->backdrop_needed_ = 1;
    object->form_ = std::move(form);
    object->UpdateBounds();
    ApplyStates(object, true, true, true);
    // What the form parsed stays, even when its parse spent the budget.
    AppendObject(object, true);
  } else {
    CPDF_Dictionary* resources = form_dict ? form_dict->GetDict("Resources") : nullptr;
    CKL_Matrix form_matrix = form_dict ? form_dict->GetMatrix("Matrix") : CKL_Matrix();
    form_matrix.Concat(states_->ctm_);
    CPDF_Path clip;
    CKL_FloatRect box;
    if (form_dict && form_dict->GetArray("BBox")) {
      box = form_dict->GetRect("BBox");
      clip = MakeBBoxClip(box, form_matrix);
      box.Transform(form_matrix);
    }
    CPDF_StreamAccessor accessor;
    accessor.Load(stream);
    if (!accessor.GetData() || !accessor.GetSize()) return;
    std::optional<CPDF_ContentBudget> own_budget;
    if (!budget) budget = &own_budget.emplace();
    CPDF_ContentBudget::Scope scope(budget);
    if (!budget->ChargeFormBytes(accessor.GetSize())) {
      aborted_ = 1;
      return;
    }
    CPDF_ContentInterpreter nested;
    nested.Initialize(document_, page_resources_, &content_to_user_, object_list_, resources, &box,
                      &flags_, states_.get(), level_ + 1);
    nested.states_->ctm_ = form_matrix;
    nested.IntersectClip(clip);
    budget->PushForm(stream);
    nested.Parse(accessor.GetData(), accessor.GetSize(), 0);
    budget->PopForm();
  }
  if (budget && budget->IsExhausted()) aborted_ = 1;
}

// "BI".
void CPDF_ContentInterpreter::Handle_BeginImage() {
  if (!tokenizer_) return;
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return;
  CPDF_IndirectObjectTable* table = document_ ? document_->GetObjectTable() : nullptr;
  while (tokenizer_->NextElement() == CPDF_ContentTokenizer::kName) {
    const CKL_ByteStringView word = tokenizer_->GetWord();
    const CKL_ByteString key =
        PDF_UnescapeName(CKL_ByteStringView(word.GetPtr() + 1, word.GetLength() - 1));
    CPDF_Object* value = tokenizer_->ReadObject(false, false);
    if (key.IsEmpty()) {
      if (value) value->Release();
    } else if (value) {
      dict->Put(key, value, table);
    }
  }
  CPDF_Object* copy_object = dict->Clone();
  CPDF_Dictionary* as_written = copy_object ? copy_object->AsDictionary() : nullptr;
  CPDF_ContentTokenizer::ExpandAbbreviations(dict);
  if (CPDF_Object* space = dict->GetRawValue("ColorSpace"); space && space->IsName()) {
    const CKL_ByteString space_name = space->GetString();
    if (space_name != "DeviceRGB" && space_name != "DeviceGray" && space_name != "DeviceCMYK") {
      // Looked up quietly: a missing resource leaves the name as it is.
      CPDF_Dictionary* spaces = resources_ ? resources_->GetDict("ColorSpace") : nullptr;
      CPDF_Object* raw = spaces ? spaces->GetRawValue(space_name) : nullptr;
      CPDF_Object* found = raw ? raw->Resolve() : nullptr;
      if (found) {
        if (found->GetObjNum() != 0) {
          dict->Put("ColorSpace", found, table);
        } else {
          dict->Put("ColorSpace", found->Clone(), table);
        }
      }
    }
  }
  CPDF_Stream* stream =
      tokenizer_->ReadInlineImageData(document_, dict, flags_.decode_inline_images != 0);
  for (;;) {
    const CPDF_ContentTokenizer::ElementType type = tokenizer_->NextElement();
    if (type == CPDF_ContentTokenizer::kEndOfData) break;
    if (type == CPDF_ContentTokenizer::kKeyword && tokenizer_->GetWord() == "EI") break;
  }
  if (flags_.text_only || !stream) {
    if (stream) {
      stream->Release();
    } else {
      dict->Release();
    }
    if (copy_object) copy_object->Release();
    return;
  }
  dict->PutName("Subtype", "Image");
  CPDF_ImageObject* object = CreateImageObject(stream, nullptr, true);
  if (object && object->image_) {
    object->image_->SetInlineDict(as_written);
    if (!as_written && copy_object) copy_object->Release();
    return;
  }
  // Without an object nothing owns the stream.
  stream->Release();
  if (copy_object) copy_object->Release();
}

// "sh".
void CPDF_ContentInterpreter::Handle_ShadeFill() {
  if (flags_.text_only) return;
  CPDF_Pattern* pattern = LookupPattern(OperandString(0), true);
  if (!pattern || pattern->GetPatternType() != CPDF_Pattern::kShading) return;
  auto* shading = static_cast<CPDF_ShadingPattern*>(pattern);
  if (!shading->GetShadingObject() || !shading->Load()) return;
  auto* object = new (std::nothrow) CPDF_ShadingObject;
  if (!object) return;
  object->shading_ = shading;
  ApplyStates(object, false, false, false);
  object->matrix_ = ObjectMatrix();
  CKL_FloatRect box = object->clip_path_.IsNull() ? bbox_ : object->clip_path_.GetClipBox();
  const KL_INT32 type = shading->GetShadingType();
  if (type >= 4 && type <= 7) {
    const CPDF_Function* functions[CPDF_ShadingPattern::kMaxFunctions] = {};
    const KL_INT32 count = shading->CountFunctions();
    for (KL_INT32 i = 0; i < count && i < CPDF_ShadingPattern::kMaxFunctions; ++i)
      functions[i] = shading->GetFunction(i);
    box.Intersect(PDF_GetMeshBBox(shading->GetShadingObject(), type, object->matrix_, functions,
                                  count, shading->GetColorSpace()));
  }
  object->left_ = box.left;
  object->right_ = box.right;
  object->bottom_ = box.bottom;
  object->top_ = box.top;
  AppendObject(object);
}

// "BMC".
void CPDF_ContentInterpreter::Handle_BeginMarkedContent() {
  if (!flags_.keep_marked_content) return;
  CPDF_ContentMarkData* data = content_mark_.GetModify();
  if (data) data->AddMark(OperandString(0), nullptr, false);
}

// "BDC".
void CPDF_ContentInterpreter::Handle_BeginMarkedContentDict() {
  if (!flags_.keep_marked_content) return;
  CPDF_Object* properties = OperandObject(0);
  if (!properties) return;
  bool direct = true;
  if (properties->IsName()) {
    CPDF_Dictionary* all = resources_ ? resources_->GetDict("Properties") : nullptr;
    properties = all ? all->GetValue(properties->GetString()) : nullptr;
    if (!properties) return;
    direct = false;
  }
  CPDF_Dictionary* dict = properties->AsDictionary();
  if (!dict) return;
  CPDF_ContentMarkData* data = content_mark_.GetModify();
  if (data) data->AddMark(OperandString(1), dict, direct);
}

// "EMC".
void CPDF_ContentInterpreter::Handle_EndMarkedContent() {
  if (!flags_.keep_marked_content || content_mark_.IsNull()) return;
  if (content_mark_.GetObject()->CountItems() == 1) {
    content_mark_ = CPDF_ContentMark();
    return;
  }
  if (CPDF_ContentMarkData* data = content_mark_.GetModify()) data->DeleteLastMark();
}

// "d0".
void CPDF_ContentInterpreter::Handle_SetCharWidth() {
  type3_metrics_[0] = OperandNumber(1);
  type3_metrics_[1] = OperandNumber(0);
  type3_colored_ = 1;
}

// "d1".
void CPDF_ContentInterpreter::Handle_SetCachedDevice() {
  for (KL_INT32 i = 0; i < 6; ++i) type3_metrics_[i] = OperandNumber(5 - i);
  type3_colored_ = 0;
}
