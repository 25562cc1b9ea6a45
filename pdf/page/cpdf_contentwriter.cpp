#include "pdf/page/cpdf_contentwriter.h"

#include <cstring>

#include "base/ckl_matrix.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/page/content/cpdf_contenttokenizer.h"
#include "pdf/page/cpdf_color.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_resourcenamecache.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/pdf_extgstate.h"
#include "pdf/page/render/cpdf_pattern.h"

namespace contentwriter_detail {

// The 2x2 part of the CTM a text object was shown with (kept a, c, b, d).
CKL_Matrix TextCTM(const CPDF_TextStateParams& text) {
  return CKL_Matrix(text.ctm_[0], text.ctm_[2], text.ctm_[1], text.ctm_[3], 0, 0);
}

// Only a true identity may skip the "cm": a shear with unit scale (a = d = 1
// and b or c not 0) still has to be written.
bool IsIdentityPart(const KL_FLOAT* ctm) {
  return ctm[0] == 1 && ctm[3] == 1 && ctm[1] == 0 && ctm[2] == 0;
}

bool TextCTMIsIdentity(const CPDF_TextObject* text) {
  const CPDF_TextStateParams* params = text->text_state_.GetObject();
  return !params || IsIdentityPart(params->ctm_);
}

bool IsIdentityMatrix(const CKL_Matrix& m) {
  return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0;
}

void WriteName(CKL_ByteTextBuf& out, const CKL_ByteString& name) {
  out << "/" << PDF_EscapeName(name);
}

// Inline images store their values in the short form of the BI syntax.
void WriteInlineValue(CKL_ByteTextBuf& out, const CPDF_Object* value) {
  switch (value->GetType()) {
    case CPDF_Object::kBoolean:
    case CPDF_Object::kNumber:
      out << " " << value->GetString();
      break;
    case CPDF_Object::kString: {
      // An empty string is still a value: leaving it out would make the
      // next key read as this key's value.
      CKL_ByteString hex;
      PDF_QuoteString(hex, value->AsString()->GetBytes(), true);
      out << hex;
      break;
    }
    case CPDF_Object::kName:
      out << " ";
      WriteName(out, value->AsName()->GetName());
      break;
    case CPDF_Object::kArray: {
      const CPDF_Array* array = value->AsArray();
      out << "[";
      for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
        const CPDF_Object* element = array->GetRawValue(i);
        if (!element) continue;
        if (element->IsReference() || element->IsIndirect()) {
          const KL_UINT32 objnum = element->IsReference() ? element->AsReference()->GetRefObjNum()
                                                          : element->GetObjNum();
          out << " " << static_cast<int>(objnum) << " 0 R";
        } else if (!element->IsStream()) {
          WriteInlineValue(out, element);
        }
      }
      out << "]";
      break;
    }
    case CPDF_Object::kDictionary: {
      const CPDF_Dictionary* dict = value->AsDictionary();
      out << "<<";
      CKL_ByteString key;
      for (KL_POSITION pos = dict->FirstPosition(); pos;) {
        const CPDF_Object* element = dict->NextEntry(pos, key);
        if (!element || element->IsStream()) continue;
        WriteName(out, key);
        if (element->IsReference() || element->IsIndirect()) {
          const KL_UINT32 objnum = element->IsReference() ? element->AsReference()->GetRefObjNum()
                                                          : element->GetObjNum();
          out << " " << static_cast<int>(objnum) << " 0 R ";
        } else {
          WriteInlineValue(out, element);
        }
      }
      out << ">>";
      break;
    }
    case CPDF_Object::kNull:
      out << " null";
      break;
    case CPDF_Object::kReference:
      out << " " << static_cast<int>(value->AsReference()->GetRefObjNum()) << " 0 R";
      break;
    default:
      break;
  }
}

}  // namespace contentwriter_detail

using contentwriter_detail::IsIdentityMatrix;
using contentwriter_detail::TextCTMIsIdentity;
using contentwriter_detail::WriteName;

CPDF_ContentWriter::CPDF_ContentWriter(CPDF_Page* page) : target_(page) {
  graph_state_.New();
  text_state_.New();
  general_state_.New();
  color_state_.New();
}

CPDF_ContentWriter::CPDF_ContentWriter(CPDF_FormXObject* form) : target_(form), form_(1) {
  graph_state_.New();
  text_state_.New();
  general_state_.New();
  color_state_.New();
}

CPDF_ContentWriter::~CPDF_ContentWriter() = default;

void CPDF_ContentWriter::WriteContent() {
  if (!target_ || !target_->document_) return;
  CKL_ByteTextBuf buffer;
  buffer.EstimateSize(kGrowStep, kGrowStep);
  if (form_) {
    CKL_Matrix matrix;
    if (target_->form_dict_) matrix = target_->form_dict_->GetMatrix("Matrix");
    CKL_Matrix inverse = matrix;
    inverse.SetReverse(matrix);
    PDF_WriteMatrix(buffer, inverse);
    buffer << " cm q ";
    ++open_levels_;
  }
  WriteObjects(buffer);
  CPDF_Stream* stream = nullptr;
  if (form_) {
    stream = target_->form_stream_;
  } else if (target_->form_dict_) {
    stream = target_->document_->GetPageContentForEdit(target_->form_dict_);
  }
  if (!stream) return;
  (void)stream->ReplaceData(buffer.GetBuffer(), static_cast<KL_UINT32>(buffer.GetSize()), false,
                            false);
}

void CPDF_ContentWriter::ReleaseStates(bool clip_too) {
  if (clip_too) clip_path_.SetNull();
  graph_state_.SetNull();
  color_state_.SetNull();
  text_state_.SetNull();
  general_state_.SetNull();
}

void CPDF_ContentWriter::EndTextBlock(CKL_ByteTextBuf& out) {
  out << "ET\nQ\n";
  --open_levels_;
  kind_ = 0;
}

void CPDF_ContentWriter::BeginText(CKL_ByteTextBuf& out) {
  out << "BT\n";
  text_x_ = 0;
  text_y_ = 0;
  if (!text_state_.IsNull()) {
    if (CPDF_TextStateParams* text = text_state_.GetModify()) {
      text->font_ = nullptr;
      text->font_size_ = 0;
      text->matrix_[0] = 1;
      text->matrix_[1] = 0;
      text->matrix_[2] = 0;
      text->matrix_[3] = 1;
    }
  }
}

void CPDF_ContentWriter::WriteObjects(CKL_ByteTextBuf& out) {
  for (KL_POSITION pos = target_->GetFirstObjectPosition(); pos;) {
    const CPDF_PageObject* object = target_->GetNextObject(pos);
    if (!object) continue;
    WriteClipPath(out, object->clip_path_);
    const bool is_text = object->GetType() == CPDF_PageObject::kText;
    if (kind_ == 1) {
      if (is_text) {
        CPDF_TextStateParams* current = text_state_.GetModify();
        const CPDF_TextStateParams* own = object->text_state_.GetObject();
        const KL_FLOAT identity[4] = {1, 0, 0, 1};
        const KL_FLOAT* ctm = own ? own->ctm_ : identity;
        if (current && memcmp(current->ctm_, ctm, sizeof(current->ctm_)) != 0) {
          // The clip was set up outside the text block's "q", so it is still
          // in force after the "Q": only the states set inside are dropped.
          EndTextBlock(out);
          ReleaseStates(false);
        }
      } else {
        EndTextBlock(out);
        ReleaseStates(false);
      }
    }
    if (kind_ != 1 && is_text) {
      out << "q\n";
      ++open_levels_;
      const auto* text = static_cast<const CPDF_TextObject*>(object);
      if (!TextCTMIsIdentity(text)) {
        const KL_FLOAT* ctm = text->text_state_.GetObject()->ctm_;
        out << static_cast<double>(ctm[0]) << " " << static_cast<double>(ctm[2]) << " "
            << static_cast<double>(ctm[1]) << " " << static_cast<double>(ctm[3]) << " 0 0 cm\n";
      }
      BeginText(out);
    }
    kind_ = object->GetType();
    CKL_ByteTextBuf object_buffer;
    WriteObject(object_buffer, object, false);
    out << object_buffer;
  }
  const CPDF_ContentMarkData* marks = content_mark_.GetObject();
  for (KL_INT32 i = 0; marks && i < marks->CountItems(); ++i) out << "EMC ";
  if (kind_ == 1) EndTextBlock(out);
  // Content appended to the page later must not inherit a clip or a form
  // prefix, so every save level opened here is closed.
  for (; open_levels_ > 0; --open_levels_) out << "Q\n";
}

void CPDF_ContentWriter::WriteObject(CKL_ByteTextBuf& out, const CPDF_PageObject* object,
                                     bool clip) {
  WriteColorState(out, object->color_state_);
  WriteGraphState(out, object->graph_state_);
  if (object->GetType() == CPDF_PageObject::kText)
    WriteTextState(out, static_cast<const CPDF_TextObject*>(object), clip);
  WriteGeneralState(out, object->general_state_);
  WriteContentMarks(out, object->content_mark_);
  switch (object->GetType()) {
    case CPDF_PageObject::kText:
      WriteText(out, static_cast<const CPDF_TextObject*>(object));
      break;
    case CPDF_PageObject::kPath:
      WritePathObject(out, static_cast<const CPDF_PathObject*>(object));
      break;
    case CPDF_PageObject::kImage:
      WriteImage(out, static_cast<const CPDF_ImageObject*>(object));
      break;
    case CPDF_PageObject::kShading:
      WriteShading(out, static_cast<const CPDF_ShadingObject*>(object));
      break;
    case CPDF_PageObject::kForm:
      WriteForm(out, static_cast<const CPDF_FormObject*>(object));
      break;
    default:
      break;
  }
}

void CPDF_ContentWriter::WriteClipPath(CKL_ByteTextBuf& out, const CPDF_ClipPath& clip_path) {
  if (clip_path == clip_path_) return;
  CKL_ByteTextBuf clip;
  KL_INT32 levels = 0;
  if (kind_ == 1) {
    EndTextBlock(out);
    if (!clip_path_.IsNull()) clip << "Q q ";
    ReleaseStates(true);
  }
  if (clip_path.IsNull()) {
    out << "Q ";
    --open_levels_;
    ReleaseStates(true);
    return;
  }
  if (!clip_path_.IsNull()) {
    clip << "Q q ";
    ReleaseStates(true);
  } else {
    clip << "q ";
    ++levels;
  }
  for (KL_INT32 i = 0; i < clip_path.GetPathCount(); ++i) {
    const CKL_PathData* path = clip_path.GetPath(i).GetObject();
    if (path && path->GetPointCount() > 0) {
      WritePath(clip, path);
      clip << (clip_path.GetClipType(i) == CPDF_ClipPathData::kWinding ? "W n\n" : "W* n\n");
    } else {
      clip << "0 0 m W n ";
    }
  }
  const KL_INT32 texts = clip_path.GetTextCount();
  if (texts > 0) {
    BeginText(clip);
    clip << "7 Tr ";
    for (KL_INT32 i = 0; i < texts; ++i) {
      const CPDF_TextObject* text = clip_path.GetText(i);
      if (text) {
        WriteObject(clip, text, true);
      } else {
        clip << "ET\n";
        if (i + 1 < texts) BeginText(clip);
      }
    }
    if (CPDF_TextStateParams* state = text_state_.GetModify()) state->render_mode_ = 7;
  }
  out << clip;
  open_levels_ += levels;
  clip_path_ = clip_path;
}

void CPDF_ContentWriter::WriteColorState(CKL_ByteTextBuf& out, const CPDF_ColorState& state) {
  const CPDF_ColorParams* colors = state.GetObject();
  if (!colors || state == color_state_) return;
  const CPDF_ColorParams* current = color_state_.GetObject();
  if (!current || !current->fill_color_.IsEqual(colors->fill_color_))
    out << PDF_ColorOperatorText(colors->fill_color_, false, target_);
  if (!current || !current->stroke_color_.IsEqual(colors->stroke_color_))
    out << PDF_ColorOperatorText(colors->stroke_color_, true, target_);
  color_state_ = state;
}

void CPDF_ContentWriter::WriteGraphState(CKL_ByteTextBuf& out, const CPDF_GraphState& state) {
  const CPDF_GraphStateParams* graph = state.GetObject();
  if (!graph || state == graph_state_) return;
  const CPDF_GraphStateParams* current = graph_state_.GetObject();
  if (!current || current->line_cap_ != graph->line_cap_) out << graph->line_cap_ << " J ";
  const bool dash_differs =
      !current || current->dash_count_ != graph->dash_count_ ||
      current->dash_phase_ != graph->dash_phase_ ||
      (graph->dash_count_ > 0 && memcmp(current->dash_array_, graph->dash_array_,
                                        sizeof(KL_FLOAT) * graph->dash_count_) != 0);
  if (dash_differs) {
    out << "[";
    for (KL_INT32 i = 0; i < graph->dash_count_; ++i)
      out << static_cast<double>(graph->dash_array_[i]) << " ";
    out << "] " << static_cast<double>(graph->dash_phase_) << " d ";
  }
  if (!current || current->line_join_ != graph->line_join_) out << graph->line_join_ << " j ";
  if (!current || current->line_width_ != graph->line_width_)
    out << static_cast<double>(graph->line_width_) << " w ";
  // Without it a regenerated page draws every miter join with the default
  // limit, changing the shape of sharp corners.
  if (!current || current->miter_limit_ != graph->miter_limit_)
    out << static_cast<double>(graph->miter_limit_) << " M ";
  graph_state_ = state;
}

void CPDF_ContentWriter::WriteTextState(CKL_ByteTextBuf& out, const CPDF_TextObject* text,
                                        bool clip) {
  const CPDF_TextStateParams* params = text->text_state_.GetObject();
  if (!params || text->text_state_ == text_state_) return;
  const CPDF_TextStateParams* current = text_state_.GetObject();
  if (params->font_ &&
      (!current || current->font_ != params->font_ || current->font_size_ != params->font_size_)) {
    WriteName(out, target_->FontName(params->font_));
    out << " " << static_cast<double>(params->font_size_) << " Tf ";
  }
  if (!current || current->char_space_ != params->char_space_)
    out << static_cast<double>(params->char_space_) << " Tc ";
  if (!current || current->word_space_ != params->word_space_)
    out << static_cast<double>(params->word_space_) << " Tw ";
  if ((kind_ == 1 || clip) && contentwriter_detail::IsIdentityPart(params->ctm_)) {
    out << static_cast<double>(params->matrix_[0]) << " " << static_cast<double>(params->matrix_[2])
        << " " << static_cast<double>(params->matrix_[1]) << " "
        << static_cast<double>(params->matrix_[3]) << " 0 0 Tm ";
    text_x_ = 0;
    text_y_ = 0;
  }
  if (!clip && (!current || current->render_mode_ != params->render_mode_)) {
    const KL_INT32 mode =
        params->render_mode_ < 4 ? params->render_mode_ : params->render_mode_ - 4;
    out << mode << " Tr ";
  }
  text_state_ = text->text_state_;
}

void CPDF_ContentWriter::WriteGeneralState(CKL_ByteTextBuf& out, const CPDF_GeneralState& state) {
  static const char* const kIntents[4] = {"RelativeColorimetric", "AbsoluteColorimetric",
                                          "Saturation", "Perceptual"};
  const CPDF_ExtGStateParams* general = state.GetObject();
  if (!general || state == general_state_) return;
  const CPDF_ExtGStateParams* current = general_state_.GetObject();
  if (!current || current->render_intent_ != general->render_intent_) {
    const KL_INT32 intent = general->render_intent_;
    if (intent >= 0 && intent < 4) out << "/" << kIntents[intent] << " ri ";
  }
  if (!current || current->flatness_ != general->flatness_)
    out << static_cast<double>(general->flatness_) << " i ";
  const CKL_ByteString name = RealizeExtGState(current, general);
  if (!name.IsEmpty()) {
    const CKL_Matrix matrix(general->matrix_[0], general->matrix_[1], general->matrix_[2],
                            general->matrix_[3], general->matrix_[4], general->matrix_[5]);
    // The matrix places a soft mask as it was placed when parsed; without
    // one it has nothing to place, and a "cm" inside a text block would
    // break the block.
    const bool with_matrix = general->soft_mask_ && !IsIdentityMatrix(matrix);
    if (with_matrix) {
      out << " ";
      PDF_WriteMatrix(out, matrix);
      out << " cm ";
    }
    WriteName(out, name);
    out << " gs ";
    if (with_matrix) {
      CKL_Matrix inverse = matrix;
      inverse.SetReverse(matrix);
      out << " ";
      PDF_WriteMatrix(out, inverse);
      out << " cm ";
    }
  }
  general_state_ = state;
}

void CPDF_ContentWriter::WriteContentMarks(CKL_ByteTextBuf& out, const CPDF_ContentMark& mark) {
  if (mark == content_mark_) return;
  const CPDF_ContentMarkData* current = content_mark_.GetObject();
  const CPDF_ContentMarkData* next = mark.GetObject();
  const KL_INT32 n = current ? current->CountItems() : 0;
  const KL_INT32 m = next ? next->CountItems() : 0;
  KL_INT32 j = 0;
  while (j < m && j < n) {
    const CPDF_ContentMarkItem& a = current->GetItem(j);
    const CPDF_ContentMarkItem& b = next->GetItem(j);
    if (a.name_ != b.name_ || a.kind_ != b.kind_) break;
    if ((a.kind_ == CPDF_ContentMarkItem::kPropertiesDict ||
         a.kind_ == CPDF_ContentMarkItem::kDirectDict) &&
        a.dict_ != b.dict_)
      break;
    if (a.kind_ == CPDF_ContentMarkItem::kMCID && a.mcid_ != b.mcid_) break;
    ++j;
  }
  for (KL_INT32 i = j; i < n; ++i) out << "EMC ";
  for (KL_INT32 i = j; i < m; ++i) {
    const CPDF_ContentMarkItem& item = next->GetItem(i);
    WriteName(out, item.name_);
    out << " ";
    switch (item.kind_) {
      case CPDF_ContentMarkItem::kPropertiesDict:
        WriteName(out, target_->RealizeResource(item.dict_, nullptr, "Properties"));
        out << " BDC ";
        break;
      case CPDF_ContentMarkItem::kDirectDict:
        PDF_AppendObjectText(out, item.dict_);
        out << " BDC ";
        break;
      case CPDF_ContentMarkItem::kMCID:
        out << "<</MCID " << item.mcid_ << ">> BDC ";
        break;
      default:
        out << "BMC ";
        break;
    }
  }
  content_mark_ = mark;
}

void CPDF_ContentWriter::WritePath(CKL_ByteTextBuf& out, const CKL_PathData* path) {
  if (!path) return;
  if (path->IsRect()) {
    const KL_FLOAT x = path->GetPointX(0);
    const KL_FLOAT y = path->GetPointY(0);
    out << static_cast<double>(x) << " " << static_cast<double>(y) << " "
        << static_cast<double>(path->GetPointX(2) - x) << " "
        << static_cast<double>(path->GetPointY(2) - y) << " re\n";
    return;
  }
  const KL_INT32 count = path->GetPointCount();
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_INT32 flag = path->GetFlag(i);
    out << static_cast<double>(path->GetPointX(i)) << " "
        << static_cast<double>(path->GetPointY(i));
    switch (flag & KL_PT_TYPE) {
      case KL_PT_MOVETO:
        out << " m\n";
        break;
      case KL_PT_LINETO:
        out << ((flag & KL_PT_CLOSEFIGURE) ? " l h\n" : " l\n");
        break;
      case KL_PT_BEZIERTO: {
        if (i + 2 >= count) {
          // A cut-off curve: its first point as a line keeps the figure.
          out << " l\n";
          break;
        }
        out << " " << static_cast<double>(path->GetPointX(i + 1)) << " "
            << static_cast<double>(path->GetPointY(i + 1)) << " "
            << static_cast<double>(path->GetPointX(i + 2)) << " "
            << static_cast<double>(path->GetPointY(i + 2));
        out << ((path->GetFlag(i + 2) & KL_PT_CLOSEFIGURE) ? " c h\n" : " c\n");
        i += 2;
        break;
      }
      default:
        out << " l\n";
        break;
    }
  }
}

void CPDF_ContentWriter::WriteText(CKL_ByteTextBuf& out, const CPDF_TextObject* text) {
  if (text->CountItems() == 0) return;
  const CPDF_TextStateParams* params = text->text_state_.GetObject();
  if (!params) return;
  const CKL_Matrix full(params->matrix_[0], params->matrix_[2], params->matrix_[1],
                        params->matrix_[3], 0, 0);
  if (!TextCTMIsIdentity(text)) {
    CKL_Matrix written = full;
    written.ConcatInverse(contentwriter_detail::TextCTM(*params));
    PDF_WriteMatrix(out, written);
    out << " Tm ";
    text_x_ = 0;
    text_y_ = 0;
  }
  KL_FLOAT u = text->GetPosX();
  KL_FLOAT v = text->GetPosY();
  CKL_Matrix inverse = full;
  inverse.SetReverse(full);
  if (!full.IsInvertible()) inverse = CKL_Matrix();
  inverse.TransformPoint(u, v);
  out << static_cast<double>(u - text_x_) << " " << static_cast<double>(v - text_y_) << " TD";
  text_x_ = u;
  text_y_ = v;
  out << "[";
  CPDF_Font* font = params->font_;
  CKL_ByteString bytes;
  auto flush = [&]() {
    if (bytes.IsEmpty()) return;
    CKL_ByteString quoted;
    PDF_QuoteString(quoted, bytes, false);
    out << quoted;
    bytes = CKL_ByteString();
  };
  const KL_INT32 items = text->CountItems();
  for (KL_INT32 i = 0; i < items; ++i) {
    const KL_DWORD code = text->GetCode(i);
    if (code == CPDF_TextObject::kMarker && items > 1) {
      flush();
      if (i > 0) out << static_cast<double>(text->GetPosition(i));
      continue;
    }
    if (font) {
      font->AppendCodeBytes(bytes, code);
    } else {
      bytes += static_cast<char>(code & 0xFF);
    }
  }
  flush();
  out << "]TJ\n";
}

void CPDF_ContentWriter::WritePathObject(CKL_ByteTextBuf& out, const CPDF_PathObject* path) {
  const bool with_matrix = !IsIdentityMatrix(path->matrix_);
  if (with_matrix) {
    out << "q ";
    PDF_WriteMatrix(out, path->matrix_);
    out << " cm ";
  }
  WritePath(out, path->path_.GetObject());
  if (path->stroke_) {
    out << (path->fill_type_ == 1 ? "B*\n" : path->fill_type_ == 2 ? "B\n" : "S\n");
  } else {
    out << (path->fill_type_ == 1 ? "f*\n" : path->fill_type_ == 2 ? "f\n" : "n\n");
  }
  if (with_matrix) out << "Q ";
}

void CPDF_ContentWriter::WriteImage(CKL_ByteTextBuf& out, const CPDF_ImageObject* image) {
  const CKL_Matrix& m = image->matrix_;
  if ((m.a == 0 && m.b == 0) || (m.c == 0 && m.d == 0)) return;
  if (!image->image_ || !image->image_->GetStream()) return;
  if (const CPDF_ColorParams* colors = image->color_state_.GetObject())
    out << PDF_ColorOperatorText(colors->fill_color_, false, target_);
  out << "q ";
  PDF_WriteMatrix(out, m);
  out << " cm ";
  if (image->image_->IsInline()) {
    out << "\n";
    PDF_WriteInlineImage(out, image);
    out << " Q\n";
    return;
  }
  WriteName(out, target_->RealizeResource(image->image_->GetStream(), nullptr, "XObject"));
  out << " Do Q\n";
}

void CPDF_ContentWriter::WriteShading(CKL_ByteTextBuf& out, const CPDF_ShadingObject* shading) {
  CPDF_Object* object = shading->shading_ ? shading->shading_->GetShadingObject() : nullptr;
  if (!object) return;
  out << "q ";
  PDF_WriteMatrix(out, shading->matrix_);
  out << " cm ";
  WriteName(out, target_->RealizeResource(object, nullptr, "Shading"));
  out << " sh Q\n";
}

void CPDF_ContentWriter::WriteForm(CKL_ByteTextBuf& out, const CPDF_FormObject* form) {
  CPDF_Stream* stream = form->form_ ? form->form_->form_stream_ : nullptr;
  if (!stream) return;
  out << "q ";
  PDF_WriteMatrix(out, form->form_matrix_);
  out << " cm ";
  WriteName(out, target_->RealizeResource(stream, nullptr, "XObject"));
  out << " Do Q\n";
}

CKL_ByteString PDF_ColorOperatorText(const CPDF_Color& color, bool stroke,
                                     CPDF_PageObjectList* target) {
  CPDF_ColorSpace* space = color.GetColorSpace();
  if (!space || color.IsNull() || !target) return CKL_ByteString();
  const CKL_ByteString space_name = target->ColorSpaceName(space);
  if (space_name.IsEmpty()) return CKL_ByteString();
  CKL_ByteTextBuf text;
  WriteName(text, space_name);
  text << (stroke ? " CS " : " cs ");
  if (color.IsPattern()) {
    CPDF_Pattern* pattern = color.GetPattern();
    if (pattern && pattern->GetPatternObject()) {
      CPDF_ColorSpace* base = color.GetPatternCS();
      const KL_FLOAT* components = color.GetPatternColor();
      if (base && components) {
        for (KL_INT32 i = 0; i < base->CountComponents(); ++i)
          text << static_cast<double>(components[i]) << " ";
      }
      WriteName(text, target->RealizeResource(pattern->GetPatternObject(), nullptr, "Pattern"));
      text << " " << (stroke ? "SCN " : "scn ");
    }
    return text.GetByteString();
  }
  const KL_FLOAT* values = color.GetBuffer();
  for (KL_INT32 i = 0; i < space->CountComponents(); ++i)
    text << static_cast<double>(values[i]) << " ";
  text << (stroke ? "SCN " : "scn ");
  return text.GetByteString();
}

void PDF_WriteMatrix(CKL_ByteTextBuf& out, const CKL_Matrix& m) {
  out << static_cast<double>(m.a) << " " << static_cast<double>(m.b) << " "
      << static_cast<double>(m.c) << " " << static_cast<double>(m.d) << " "
      << static_cast<double>(m.e) << " " << static_cast<double>(m.f);
}

void PDF_WriteInlineImage(CKL_ByteTextBuf& out, const CPDF_ImageObject* image) {
  const CPDF_Image* record = image ? image->image_ : nullptr;
  const CPDF_Stream* stream = record ? record->GetStream() : nullptr;
  if (!stream) return;
  const CPDF_Dictionary* source = record->GetInlineDict();
  if (!source) source = stream->GetDict();
  out << "BI";
  if (source) {
    CPDF_ObjectPtr<CPDF_Object> clone(source->Clone(false));
    if (CPDF_Dictionary* dict = clone ? clone->AsDictionary() : nullptr) {
      CPDF_ContentTokenizer::ContractNames(dict);
      dict->Remove("Type");
      dict->Remove("Subtype");
      dict->Remove("Length");
      CKL_ByteString key;
      for (KL_POSITION pos = dict->FirstPosition(); pos;) {
        const CPDF_Object* value = dict->NextEntry(pos, key);
        // A stream cannot be written inline; its key alone would swallow
        // the next key as its value.
        if (!value || value->IsStream()) continue;
        out << " ";
        WriteName(out, key);
        contentwriter_detail::WriteInlineValue(out, value);
      }
    }
  }
  out << " ID\n";
  const KL_UINT32 size = stream->GetRawSize();
  if (size > 0) {
    if (const KL_BYTE* data = stream->GetRawData()) {
      out << CKL_ByteStringView(reinterpret_cast<const char*>(data), static_cast<int>(size));
    } else {
      CKL_BinaryBuf bytes;
      if (bytes.ExpandBuf(static_cast<int>(size)) &&
          stream->ReadRawBytes(0, bytes.GetBuffer(), size))
        out << CKL_ByteStringView(reinterpret_cast<const char*>(bytes.GetBuffer()),
                                  static_cast<int>(size));
    }
  }
  out << "\nEI ";
}

CKL_ByteString CPDF_ContentWriter::RealizeExtGState(const CPDF_ExtGStateParams* current,
                                                    const CPDF_ExtGStateParams* next) {
  if (!next || !target_ || !target_->document_) return CKL_ByteString();
  bool any = false;
  for (KL_INT32 row = 0; row < kPDFExtGStateWrittenRows; ++row)
    any = any || PDF_ExtGStateDiffers(row, current, *next);
  if (!any) return CKL_ByteString();
  CPDF_Dictionary* resources = target_->GetOrCreateResources();
  if (!resources) return CKL_ByteString();
  CPDF_Dictionary* sub = resources->GetDict("ExtGState");
  if (!sub) {
    CPDF_Dictionary* made = CPDF_Dictionary::Create();
    if (!made) return CKL_ByteString();
    resources->Put("ExtGState", made);
    sub = resources->GetDict("ExtGState");
    if (!sub) return CKL_ByteString();
  }
  CKL_ByteString name;
  if (target_->CountObjects() <= CPDF_PageObjectList::kNameCacheThreshold) {
    for (KL_POSITION pos = sub->FirstPosition(); pos;) {
      CPDF_Object* raw = sub->NextEntry(pos, name);
      CPDF_Object* value = raw ? raw->Resolve() : nullptr;
      if (value && PDF_ExtGStateMatches(value->GetDict(), current, *next)) return name;
    }
  }
  if (CPDF_ResourceNameCache* cache = target_->GetNameCache()) {
    name = cache->NextName("ExtGState", sub);
  } else {
    for (KL_INT32 n = 1;; ++n) {
      name = "KLE";
      name += CKL_ByteString::FormatInteger(n);
      if (!sub->HasKey(name)) break;
    }
  }
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return CKL_ByteString();
  for (KL_INT32 row = 0; row < kPDFExtGStateWrittenRows; ++row) {
    if (PDF_ExtGStateDiffers(row, current, *next))
      dict->Put(PDF_ExtGStateKeys[row].key, PDF_ExtGStateValue(row, *next));
  }
  CPDF_Document* document = target_->document_;
  if (document->GetObjectTable()->AddObject(dict) == 0) {
    dict->Release();
    return CKL_ByteString();
  }
  document->MakeChildrenIndirect(dict, true, false);
  sub->PutReference(name, document->GetObjectTable(), dict->GetObjNum());
  return name;
}
