// Page object records of the page object archive: the five states, paths,
// matrices, colours and the kinds of page objects.
#include "pdf/page/cpdf_pageobjectarchive.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/render/cpdf_pattern.h"

namespace pageobjectarchive_detail {

// The smallest page object record: type, box and three state tags.
constexpr KL_INT32 kMinPageObjectRecord = 4 + 16 + 12;
// The most colour components a colour keeps.
constexpr KL_INT32 kMaxComponents = 16;

void* NumberKey(KL_UINT32 objnum) {
  return reinterpret_cast<void*>(static_cast<KL_UINTPTR>(objnum));
}

void SaveMatrix(CKL_ArchiveSaver& ar, const CKL_Matrix& m) {
  ar << m.a << m.b << m.c << m.d << m.e << m.f;
}

bool LoadMatrix(CPDF_ObjectArchiveLoader& loader, CKL_Matrix& m) {
  KL_FLOAT v[6];
  for (KL_FLOAT& value : v)
    if (!loader.ReadFloat(value)) return false;
  m.Set(v[0], v[1], v[2], v[3], v[4], v[5]);
  return true;
}

void SavePath(CKL_ArchiveSaver& ar, const CPDF_Path& path) {
  const CKL_PathData* data = path.GetObject();
  if (!data) {
    ar << 1;
    return;
  }
  ar << 0 << static_cast<int>(data->GetPointCount());
  for (KL_INT32 i = 0; i < data->GetPointCount(); ++i)
    ar << static_cast<int>(data->GetFlag(i)) << data->GetPointX(i) << data->GetPointY(i);
}

bool LoadPath(CPDF_ObjectArchiveLoader& loader, CPDF_Path& path) {
  KL_INT32 none = 0;
  if (!loader.ReadInt(none)) return false;
  if (none == 1) {
    path.SetNull();
    return true;
  }
  KL_INT32 count = 0;
  if (!loader.ReadInt(count) || !loader.CheckCount(count, 12)) return false;
  CKL_PathData* data = path.New();
  if (!data || !data->SetPointCount(count)) {
    loader.Fail();
    return false;
  }
  for (KL_INT32 i = 0; i < count; ++i) {
    KL_INT32 flag = 0;
    KL_FLOAT x = 0, y = 0;
    if (!loader.ReadInt(flag) || !loader.ReadFloat(x) || !loader.ReadFloat(y)) return false;
    data->SetPoint(i, x, y, flag);
  }
  return true;
}

void SaveColor(CPDF_PageObjectArchiveSaver& saver, const CPDF_Color& color) {
  CKL_ArchiveSaver& ar = saver.archive_;
  CPDF_ColorSpace* space = color.GetColorSpace();
  if (!space) {
    ar << 0;
    return;
  }
  ar << static_cast<int>(space->GetFamily());
  CPDF_Array* array = space->GetArray();
  ar << static_cast<int>(array ? 1 : 0);
  if (array) PDF_ArchiveSaveObject(saver, array);
  if (space->GetFamily() == PDFCS_PATTERN) {
    CPDF_Pattern* pattern = color.GetPattern();
    PDF_ArchiveSaveObject(saver, pattern ? pattern->GetPatternObject() : nullptr);
    CPDF_ColorSpace* base = color.GetPatternCS();
    const KL_INT32 count = base ? base->CountComponents() : 0;
    const KL_FLOAT* values = color.GetPatternColor();
    ar << static_cast<int>(count);
    for (KL_INT32 i = 0; i < count; ++i) ar << (values ? values[i] : 0.0f);
    return;
  }
  const KL_INT32 count = space->CountComponents();
  const KL_FLOAT* values = color.GetBuffer();
  ar << static_cast<int>(count);
  for (KL_INT32 i = 0; i < count; ++i) ar << (values ? values[i] : 0.0f);
}

// The target document's copy of the object read next for the category;
// null for a null record (failed or not).
CPDF_Object* LoadAndImport(CPDF_PageObjectArchiveLoader& loader, const CKL_ByteStringView& category,
                           bool drop_oc = false) {
  CPDF_Object* object = nullptr;
  PDF_ArchiveLoadObject(loader, object);
  if (!object) return nullptr;
  if (drop_oc) {
    if (CPDF_Dictionary* dict = object->GetDict()) dict->Remove("OC");
  }
  CPDF_Object* imported = loader.Import(object, category);
  if (!object->IsIndirect()) object->Release();
  return imported;
}

bool LoadColor(CPDF_PageObjectArchiveLoader& loader, CPDF_Color& color) {
  KL_INT32 family = 0;
  if (!loader.ReadInt(family)) return false;
  if (family == 0) return true;
  KL_INT32 has_array = 0;
  if (!loader.ReadInt(has_array)) return false;
  CPDF_Document* document = loader.target_->document_;
  CPDF_ColorSpace* space = nullptr;
  if (has_array) {
    CPDF_Object* array = LoadAndImport(loader, "ColorSpace");
    if (loader.IsFailed()) return false;
    if (array && document) space = document->GetColorSpace(array, nullptr);
  } else {
    space = CPDF_ColorSpace::SharedDeviceSpace(family);
  }
  CPDF_Pattern* pattern = nullptr;
  if (family == PDFCS_PATTERN) {
    CPDF_Object* object = LoadAndImport(loader, "Pattern");
    if (loader.IsFailed()) return false;
    if (object && document) pattern = document->GetPattern(object, false);
  }
  KL_INT32 count = 0;
  if (!loader.ReadInt(count) || !loader.CheckCount(count, 4)) return false;
  KL_FLOAT values[kMaxComponents] = {};
  for (KL_INT32 i = 0; i < count; ++i) {
    KL_FLOAT value = 0;
    if (!loader.ReadFloat(value)) return false;
    if (i < kMaxComponents) values[i] = value;
  }
  const KL_INT32 kept = std::min(count, kMaxComponents);
  if (!space) return true;
  color.SetColorSpace(space);
  if (family == PDFCS_PATTERN) {
    color.SetPatternValue(pattern, values, kept);
  } else if (space->CountComponents() <= kMaxComponents) {
    // Components the record lacks keep the space's defaults.
    KL_FLOAT full[kMaxComponents] = {};
    space->GetDefaultColor(full);
    std::copy(values, values + std::min(kept, space->CountComponents()), full);
    color.SetValue(full);
  }
  return true;
}

// Reads a state tag: 0 none, 1 the last one, 2 a new one follows.
bool ReadTag(CPDF_ObjectArchiveLoader& loader, KL_UINT32& tag) {
  if (!loader.ReadUInt(tag)) return false;
  if (tag > 2) {
    loader.Fail();
    return false;
  }
  return true;
}

// Writes the tag of a state; true when its fields must follow.
template <typename State>
bool SaveTag(CKL_ArchiveSaver& ar, const State& state, const State& last) {
  if (state.IsNull()) {
    ar << static_cast<KL_UINT32>(0);
    return false;
  }
  if (state == last) {
    ar << static_cast<KL_UINT32>(1);
    return false;
  }
  ar << static_cast<KL_UINT32>(2);
  return true;
}

}  // namespace pageobjectarchive_detail

using namespace pageobjectarchive_detail;

CPDF_PageObjectArchiveLoader::CPDF_PageObjectArchiveLoader(const KL_BYTE* data, KL_INT32 size,
                                                           CPDF_PageObjectList* target)
    : CPDF_ObjectArchiveLoader(data, size), target_(target), number_map_(10) {}

CPDF_PageObjectArchiveLoader::~CPDF_PageObjectArchiveLoader() = default;

CPDF_Object* CPDF_PageObjectArchiveLoader::Import(CPDF_Object* object,
                                                  const CKL_ByteStringView& category) {
  if (!object || !target_ || !target_->document_) return nullptr;
  CPDF_IndirectObjectTable* table = target_->document_->GetObjectTable();
  void* mapped = nullptr;
  if (object->IsIndirect() && number_map_.Lookup(NumberKey(object->GetObjNum()), mapped)) {
    return table->GetObject(static_cast<KL_UINT32>(reinterpret_cast<KL_UINTPTR>(mapped)));
  }
  CPDF_Object* out = nullptr;
  target_->RealizeResource(object, GetPrivateDocument(), category, &out, &number_map_);
  return out;
}

CPDF_PageObjectArchiveSaver& PDF_ArchiveSaveClipPath(CPDF_PageObjectArchiveSaver& saver,
                                                     const CPDF_ClipPath& state) {
  CKL_ArchiveSaver& ar = saver.archive_;
  if (!SaveTag(ar, state, saver.last_clip_path_)) return saver;
  const KL_INT32 paths = state.GetPathCount();
  const KL_INT32 texts = state.GetTextCount();
  ar << static_cast<KL_UINT32>(paths) << static_cast<KL_UINT32>(texts);
  for (KL_INT32 i = 0; i < paths; ++i) {
    SavePath(ar, state.GetPath(i));
    ar << static_cast<int>(state.GetClipType(i));
  }
  for (KL_INT32 i = 0; i < texts; ++i) {
    CPDF_TextObject* text = state.GetText(i);
    if (!text) {
      ar << static_cast<KL_UINT32>(0);
      continue;
    }
    ar << static_cast<KL_UINT32>(1);
    PDF_ArchiveSavePageObject(saver, text);
  }
  saver.last_clip_path_ = state;
  return saver;
}

CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadClipPath(CPDF_PageObjectArchiveLoader& loader,
                                                      CPDF_ClipPath& state) {
  state.SetNull();
  KL_UINT32 tag = 0;
  if (!ReadTag(loader, tag)) return loader;
  if (tag == 1) state = loader.last_clip_path_;
  if (tag != 2) return loader;
  KL_UINT32 paths = 0, texts = 0;
  if (!loader.ReadUInt(paths) || !loader.ReadUInt(texts)) return loader;
  // A path slot takes at least 8 bytes, a text slot 4.
  if (!loader.CheckCount(static_cast<KL_INT64>(paths) * 2 + texts, 4)) return loader;
  CPDF_ClipPath clip;
  CPDF_ClipPathData* data = clip.New();
  if (!data) {
    loader.Fail();
    return loader;
  }
  data->SetCount(static_cast<KL_INT32>(paths), static_cast<KL_INT32>(texts));
  for (KL_UINT32 i = 0; i < paths; ++i) {
    KL_INT32 type = 0;
    if (!LoadPath(loader, data->paths_[i]) || !loader.ReadInt(type)) return loader;
    data->types_[i] = static_cast<KL_BYTE>(type);
  }
  for (KL_UINT32 i = 0; i < texts; ++i) {
    KL_UINT32 present = 0;
    if (!loader.ReadUInt(present)) return loader;
    if (!present) continue;
    CPDF_PageObject* object = nullptr;
    PDF_ArchiveLoadPageObject(loader, object);
    if (!object || object->GetType() != CPDF_PageObject::kText) {
      CPDF_PageObject::Release(object);
      loader.Fail();
      return loader;
    }
    data->texts_[i] = static_cast<CPDF_TextObject*>(object);
  }
  state = clip;
  loader.last_clip_path_ = clip;
  return loader;
}

CPDF_PageObjectArchiveSaver& PDF_ArchiveSaveColorState(CPDF_PageObjectArchiveSaver& saver,
                                                       const CPDF_ColorState& state) {
  CKL_ArchiveSaver& ar = saver.archive_;
  if (!SaveTag(ar, state, saver.last_color_state_)) return saver;
  const CPDF_ColorParams* colors = state.GetObject();
  ar << static_cast<KL_UINT32>(colors->fill_rgb_) << static_cast<KL_UINT32>(colors->stroke_rgb_);
  SaveColor(saver, colors->fill_color_);
  SaveColor(saver, colors->stroke_color_);
  saver.last_color_state_ = state;
  return saver;
}

CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadColorState(CPDF_PageObjectArchiveLoader& loader,
                                                        CPDF_ColorState& state) {
  state.SetNull();
  KL_UINT32 tag = 0;
  if (!ReadTag(loader, tag)) return loader;
  if (tag == 1) state = loader.last_color_state_;
  if (tag != 2) return loader;
  CPDF_ColorState colors_state;
  CPDF_ColorParams* colors = colors_state.New();
  if (!colors) {
    loader.Fail();
    return loader;
  }
  KL_UINT32 fill_rgb = 0, stroke_rgb = 0;
  if (!loader.ReadUInt(fill_rgb) || !loader.ReadUInt(stroke_rgb)) return loader;
  if (!LoadColor(loader, colors->fill_color_) || !LoadColor(loader, colors->stroke_color_))
    return loader;
  colors->fill_rgb_ = fill_rgb;
  colors->stroke_rgb_ = stroke_rgb;
  state = colors_state;
  loader.last_color_state_ = colors_state;
  return loader;
}

CPDF_PageObjectArchiveSaver& PDF_ArchiveSaveGeneralState(CPDF_PageObjectArchiveSaver& saver,
                                                         const CPDF_GeneralState& state) {
  CKL_ArchiveSaver& ar = saver.archive_;
  if (!SaveTag(ar, state, saver.last_general_state_)) return saver;
  const CPDF_ExtGStateParams* params = state.GetObject();
  ar << CKL_ByteStringView(params->blend_mode_);
  PDF_ArchiveSaveObject(saver, params->soft_mask_);
  for (KL_FLOAT value : params->smask_matrix_) ar << value;
  ar << params->stroke_alpha_ << params->fill_alpha_;
  for (KL_FLOAT value : params->matrix_) ar << value;
  saver.last_general_state_ = state;
  return saver;
}

CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadGeneralState(CPDF_PageObjectArchiveLoader& loader,
                                                          CPDF_GeneralState& state) {
  state.SetNull();
  KL_UINT32 tag = 0;
  if (!ReadTag(loader, tag)) return loader;
  if (tag == 1) state = loader.last_general_state_;
  if (tag != 2) return loader;
  CPDF_GeneralState general;
  CPDF_ExtGStateParams* params = general.New();
  if (!params) {
    loader.Fail();
    return loader;
  }
  CKL_ByteString blend;
  if (!loader.ReadBytes(blend)) return loader;
  params->SetBlendMode(blend);
  CPDF_Object* mask = nullptr;
  PDF_ArchiveLoadObject(loader, mask);
  if (loader.IsFailed()) return loader;
  if (mask && loader.target_ && loader.target_->document_) {
    CPDF_Object* copy = loader.target_->document_->GetObjectTable()->CopyFromOtherDocument(
        mask, loader.number_map_);
    params->soft_mask_ = copy ? copy->AsDictionary() : nullptr;
  }
  if (mask && !mask->IsIndirect()) mask->Release();
  for (KL_FLOAT& value : params->smask_matrix_)
    if (!loader.ReadFloat(value)) return loader;
  if (!loader.ReadFloat(params->stroke_alpha_) || !loader.ReadFloat(params->fill_alpha_))
    return loader;
  for (KL_FLOAT& value : params->matrix_)
    if (!loader.ReadFloat(value)) return loader;
  state = general;
  loader.last_general_state_ = general;
  return loader;
}

CPDF_PageObjectArchiveSaver& PDF_ArchiveSaveGraphState(CPDF_PageObjectArchiveSaver& saver,
                                                       const CPDF_GraphState& state) {
  CKL_ArchiveSaver& ar = saver.archive_;
  if (!SaveTag(ar, state, saver.last_graph_state_)) return saver;
  const CPDF_GraphStateParams* params = state.GetObject();
  const KL_INT32 dashes = params->dash_array_ ? params->dash_count_ : 0;
  ar << static_cast<int>(params->line_cap_) << params->dash_phase_
     << static_cast<int>(params->line_join_) << params->line_width_ << params->miter_limit_
     << static_cast<int>(dashes);
  for (KL_INT32 i = 0; i < dashes; ++i) ar << params->dash_array_[i];
  saver.last_graph_state_ = state;
  return saver;
}

CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadGraphState(CPDF_PageObjectArchiveLoader& loader,
                                                        CPDF_GraphState& state) {
  state.SetNull();
  KL_UINT32 tag = 0;
  if (!ReadTag(loader, tag)) return loader;
  if (tag == 1) state = loader.last_graph_state_;
  if (tag != 2) return loader;
  CPDF_GraphState graph;
  CPDF_GraphStateParams* params = graph.New();
  if (!params) {
    loader.Fail();
    return loader;
  }
  KL_INT32 cap = 0, join = 0, dashes = 0;
  if (!loader.ReadInt(cap) || !loader.ReadFloat(params->dash_phase_) || !loader.ReadInt(join) ||
      !loader.ReadFloat(params->line_width_) || !loader.ReadFloat(params->miter_limit_) ||
      !loader.ReadInt(dashes) || !loader.CheckCount(dashes, 4))
    return loader;
  params->line_cap_ = cap;
  params->line_join_ = join;
  if (dashes > 0 && !params->SetDashCount(dashes)) {
    loader.Fail();
    return loader;
  }
  for (KL_INT32 i = 0; i < dashes; ++i)
    if (!loader.ReadFloat(params->dash_array_[i])) return loader;
  state = graph;
  loader.last_graph_state_ = graph;
  return loader;
}

CPDF_PageObjectArchiveSaver& PDF_ArchiveSaveTextState(CPDF_PageObjectArchiveSaver& saver,
                                                      const CPDF_TextState& state) {
  CKL_ArchiveSaver& ar = saver.archive_;
  if (!SaveTag(ar, state, saver.last_text_state_)) return saver;
  const CPDF_TextStateParams* params = state.GetObject();
  ar << params->char_space_ << params->font_size_;
  for (KL_FLOAT value : params->matrix_) ar << value;
  ar << static_cast<int>(params->render_mode_) << params->word_space_;
  PDF_ArchiveSaveObject(saver, params->font_ ? params->font_->GetFontDict() : nullptr);
  saver.last_text_state_ = state;
  return saver;
}

CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadTextState(CPDF_PageObjectArchiveLoader& loader,
                                                       CPDF_TextState& state) {
  state.SetNull();
  KL_UINT32 tag = 0;
  if (!ReadTag(loader, tag)) return loader;
  if (tag == 1) state = loader.last_text_state_;
  if (tag != 2) return loader;
  CPDF_TextState text;
  CPDF_TextStateParams* params = text.New();
  if (!params) {
    loader.Fail();
    return loader;
  }
  if (!loader.ReadFloat(params->char_space_) || !loader.ReadFloat(params->font_size_))
    return loader;
  for (KL_FLOAT& value : params->matrix_)
    if (!loader.ReadFloat(value)) return loader;
  if (!loader.ReadInt(params->render_mode_) || !loader.ReadFloat(params->word_space_))
    return loader;
  CPDF_Object* font_dict = LoadAndImport(loader, "Font");
  if (loader.IsFailed()) return loader;
  if (font_dict && font_dict->IsDictionary() && loader.target_->document_)
    params->font_ = loader.target_->document_->GetFontForDict(font_dict->AsDictionary());
  state = text;
  loader.last_text_state_ = text;
  return loader;
}

CPDF_PageObjectArchiveSaver& PDF_ArchiveSavePageObject(CPDF_PageObjectArchiveSaver& saver,
                                                       const CPDF_PageObject* object) {
  CKL_ArchiveSaver& ar = saver.archive_;
  if (!object) return saver;
  ar << static_cast<int>(object->GetType()) << object->left_ << object->right_ << object->top_
     << object->bottom_;
  PDF_ArchiveSaveClipPath(saver, object->clip_path_);
  PDF_ArchiveSaveColorState(saver, object->color_state_);
  PDF_ArchiveSaveGeneralState(saver, object->general_state_);
  switch (object->GetType()) {
    case CPDF_PageObject::kText: {
      auto* text = static_cast<const CPDF_TextObject*>(object);
      PDF_ArchiveSaveGraphState(saver, object->graph_state_);
      PDF_ArchiveSaveTextState(saver, object->text_state_);
      const KL_INT32 count = text->CountItems();
      ar << text->GetPosX() << text->GetPosY() << static_cast<int>(count);
      for (KL_INT32 i = 0; i < count; ++i) ar << static_cast<KL_UINT32>(text->GetCode(i));
      for (KL_INT32 i = 1; i < count; ++i) ar << text->GetPosition(i);
      break;
    }
    case CPDF_PageObject::kPath: {
      auto* path = static_cast<const CPDF_PathObject*>(object);
      ar << static_cast<int>(path->stroke_ ? 1 : 0) << static_cast<int>(path->fill_type_);
      PDF_ArchiveSaveGraphState(saver, object->graph_state_);
      SavePath(ar, path->path_);
      SaveMatrix(ar, path->matrix_);
      break;
    }
    case CPDF_PageObject::kImage: {
      auto* image = static_cast<const CPDF_ImageObject*>(object);
      SaveMatrix(ar, image->matrix_);
      PDF_ArchiveSaveObject(saver, image->image_ ? image->image_->GetStream() : nullptr);
      break;
    }
    case CPDF_PageObject::kShading: {
      auto* shading = static_cast<const CPDF_ShadingObject*>(object);
      SaveMatrix(ar, shading->matrix_);
      PDF_ArchiveSaveObject(saver,
                            shading->shading_ ? shading->shading_->GetShadingObject() : nullptr);
      break;
    }
    case CPDF_PageObject::kForm: {
      auto* form = static_cast<const CPDF_FormObject*>(object);
      SaveMatrix(ar, form->form_matrix_);
      PDF_ArchiveSaveObject(saver, form->form_ ? form->form_->form_stream_ : nullptr);
      const KL_INT32 count = form->form_ ? form->form_->CountObjects() : 0;
      ar << static_cast<KL_UINT32>(count);
      if (count) {
        KL_POSITION position = form->form_->GetFirstObjectPosition();
        while (position) PDF_ArchiveSavePageObject(saver, form->form_->GetNextObject(position));
      }
      break;
    }
    default:
      break;
  }
  return saver;
}

namespace pageobjectarchive_detail {

bool LoadTypeData(CPDF_PageObjectArchiveLoader& loader, CPDF_PageObject* object) {
  CPDF_Document* document = loader.target_ ? loader.target_->document_ : nullptr;
  switch (object->GetType()) {
    case CPDF_PageObject::kText: {
      auto* text = static_cast<CPDF_TextObject*>(object);
      PDF_ArchiveLoadGraphState(loader, object->graph_state_);
      PDF_ArchiveLoadTextState(loader, object->text_state_);
      KL_FLOAT x = 0, y = 0;
      KL_INT32 count = 0;
      if (loader.IsFailed() || !loader.ReadFloat(x) || !loader.ReadFloat(y) ||
          !loader.ReadInt(count) || !loader.CheckCount(static_cast<KL_INT64>(count) * 2 - 1, 4))
        return false;
      std::vector<KL_DWORD> codes(count);
      std::vector<KL_FLOAT> positions(count > 1 ? count - 1 : 0);
      for (KL_DWORD& code : codes)
        if (!loader.ReadUInt(code)) return false;
      for (KL_FLOAT& position : positions)
        if (!loader.ReadFloat(position)) return false;
      text->SetData(count, codes.data(), positions.data(), x, y);
      return true;
    }
    case CPDF_PageObject::kPath: {
      auto* path = static_cast<CPDF_PathObject*>(object);
      KL_INT32 stroke = 0, fill = 0;
      if (!loader.ReadInt(stroke) || !loader.ReadInt(fill)) return false;
      path->stroke_ = stroke != 0;
      path->fill_type_ = fill;
      PDF_ArchiveLoadGraphState(loader, object->graph_state_);
      return !loader.IsFailed() && LoadPath(loader, path->path_) &&
             LoadMatrix(loader, path->matrix_);
    }
    case CPDF_PageObject::kImage: {
      auto* image = static_cast<CPDF_ImageObject*>(object);
      if (!LoadMatrix(loader, image->matrix_)) return false;
      CPDF_Object* stream = LoadAndImport(loader, "XObject", true);
      if (loader.IsFailed()) return false;
      if (stream && stream->IsStream() && document)
        image->image_ = document->GetImage(stream->AsStream());
      return true;
    }
    case CPDF_PageObject::kShading: {
      auto* shading = static_cast<CPDF_ShadingObject*>(object);
      if (!LoadMatrix(loader, shading->matrix_)) return false;
      CPDF_Object* imported = LoadAndImport(loader, "Shading");
      if (loader.IsFailed()) return false;
      CPDF_Pattern* pattern = imported && document ? document->GetPattern(imported, true) : nullptr;
      if (pattern && pattern->GetPatternType() == CPDF_Pattern::kShading) {
        auto* shading_pattern = static_cast<CPDF_ShadingPattern*>(pattern);
        shading_pattern->Load();
        shading->shading_ = shading_pattern;
      }
      return true;
    }
    case CPDF_PageObject::kForm: {
      auto* form = static_cast<CPDF_FormObject*>(object);
      if (loader.form_depth_ >= CPDF_PageObjectArchiveLoader::kMaxFormNesting) {
        loader.Fail();
        return false;
      }
      if (!LoadMatrix(loader, form->form_matrix_)) return false;
      CPDF_Object* stream = LoadAndImport(loader, "XObject");
      if (loader.IsFailed()) return false;
      KL_UINT32 count = 0;
      if (!loader.ReadUInt(count) || !loader.CheckCount(count, kMinPageObjectRecord)) return false;
      if (!stream || !stream->IsStream() || !document) {
        // Nothing to hold the objects: the record is broken.
        loader.Fail();
        return false;
      }
      form->form_ = std::make_unique<CPDF_FormXObject>(document, nullptr, stream->AsStream());
      ++loader.form_depth_;
      for (KL_UINT32 i = 0; i < count && !loader.IsFailed(); ++i) {
        CPDF_PageObject* child = nullptr;
        PDF_ArchiveLoadPageObject(loader, child);
        if (child) form->form_->InsertBefore(nullptr, child);
      }
      --loader.form_depth_;
      // The loaded objects are the form's parsed content.
      form->form_->parse_state_ = CPDF_PageObjectList::kParsed;
      return !loader.IsFailed();
    }
    default:
      return false;
  }
}

}  // namespace pageobjectarchive_detail

CPDF_PageObjectArchiveLoader& PDF_ArchiveLoadPageObject(CPDF_PageObjectArchiveLoader& loader,
                                                        CPDF_PageObject*& out) {
  out = nullptr;
  if (loader.IsFailed()) return loader;
  KL_INT32 type = 0;
  if (!loader.ReadInt(type)) return loader;
  std::unique_ptr<CPDF_PageObject, void (*)(CPDF_PageObject*)> object(
      CPDF_PageObject::NewOfType(type), &CPDF_PageObject::Release);
  if (!object) return loader;
  if (loader.depth_ >= CPDF_ObjectArchiveLoader::kMaxNesting) {
    loader.Fail();
    return loader;
  }
  KL_FLOAT box[4];
  for (KL_FLOAT& value : box)
    if (!loader.ReadFloat(value)) return loader;
  ++loader.depth_;
  PDF_ArchiveLoadClipPath(loader, object->clip_path_);
  PDF_ArchiveLoadColorState(loader, object->color_state_);
  PDF_ArchiveLoadGeneralState(loader, object->general_state_);
  const bool ok = !loader.IsFailed() && LoadTypeData(loader, object.get());
  --loader.depth_;
  if (!ok || loader.IsFailed()) {
    loader.Fail();
    return loader;
  }
  object->left_ = box[0];
  object->right_ = box[1];
  object->top_ = box[2];
  object->bottom_ = box[3];
  out = object.release();
  return loader;
}
