// The render status's transparency: group bitmaps, soft masks, compositing
// onto the device and the offscreen fall-back.
#include <algorithm>
#include <new>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_pageobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/functions/cpdf_function.h"
#include "pdf/page/render/cpdf_devicebuffer.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_renderstatus.h"

namespace render_transparency {

KL_INT32 RectWidth(const KL_RECT& rect) { return rect.right - rect.left; }
KL_INT32 RectHeight(const KL_RECT& rect) { return rect.bottom - rect.top; }

// The soft mask of an image whose own dictionary has SMask is its own.
bool HasOwnSoftMask(const CPDF_PageObject* object) {
  if (object->GetType() != CPDF_PageObject::kImage) return false;
  const CPDF_Image* image = static_cast<const CPDF_ImageObject*>(object)->image_;
  if (!image) return false;
  const CPDF_Dictionary* dict = image->IsInline() ? image->GetInlineDict() : nullptr;
  if (!dict && image->GetStream()) dict = image->GetStream()->GetDict();
  return dict && dict->HasKey("SMask");
}

// Whether an object of the list, or of a form inside it that is not an
// isolated group of its own, is composited with a blend mode other than
// Normal. Such objects blend with what lies under them, which for an
// isolated group is the group's own transparent start, never the page.
bool BlendsInside(const CPDF_PageObjectList* list, int depth) {
  constexpr int kMaxDepth = 8;
  if (!list || !list->IsParsed() || depth > kMaxDepth) return false;
  constexpr KL_DWORD kOwnGroup =
      CPDF_PageObjectList::kTransparencyGroup | CPDF_PageObjectList::kIsolated;
  for (KL_POSITION pos = list->GetFirstObjectPosition(); pos;) {
    const CPDF_PageObject* object = list->GetNextObject(pos);
    if (!object) continue;
    const CPDF_ExtGStateParams* general = object->general_state_.GetObject();
    if (general && general->blend_type_ != PDF_BLEND_NORMAL) return true;
    if (object->GetType() != CPDF_PageObject::kForm) continue;
    const CPDF_FormXObject* form = static_cast<const CPDF_FormObject*>(object)->form_.get();
    if (form && (form->transparency_ & kOwnGroup) != kOwnGroup && BlendsInside(form, depth + 1))
      return true;
  }
  return false;
}

// A form that is an isolated group and blends inside must be drawn as a
// group even when it is put on the page plainly.
bool IsIsolatedGroupThatBlends(const CPDF_PageObject* object, KL_DWORD flags) {
  if (object->GetType() != CPDF_PageObject::kForm) return false;
  if (!(flags & CPDF_PageObjectList::kTransparencyGroup) ||
      !(flags & CPDF_PageObjectList::kIsolated))
    return false;
  return BlendsInside(static_cast<const CPDF_FormObject*>(object)->form_.get(), 0);
}

}  // namespace render_transparency

struct CPDF_RenderBudget::MaskEntry {
  const void* dict;
  KL_RECT rect;
  CKL_Matrix matrix;
  std::unique_ptr<CKL_Bitmap> mask;
};

CPDF_RenderBudget::CPDF_RenderBudget() = default;
CPDF_RenderBudget::~CPDF_RenderBudget() = default;

void CPDF_RenderBudget::Reset() {
  drawn_ = 0;
  masks_.clear();
  mask_bytes_ = 0;
}

std::unique_ptr<CKL_Bitmap> CPDF_RenderBudget::FindMask(const void* dict, const KL_RECT& rect,
                                                        const CKL_Matrix& matrix) const {
  for (const auto& entry : masks_) {
    if (entry->dict == dict && entry->rect.left == rect.left && entry->rect.top == rect.top &&
        entry->rect.right == rect.right && entry->rect.bottom == rect.bottom &&
        entry->matrix.a == matrix.a && entry->matrix.b == matrix.b && entry->matrix.c == matrix.c &&
        entry->matrix.d == matrix.d && entry->matrix.e == matrix.e && entry->matrix.f == matrix.f)
      return entry->mask->Clone();
  }
  return nullptr;
}

void CPDF_RenderBudget::KeepMask(const void* dict, const KL_RECT& rect, const CKL_Matrix& matrix,
                                 const CKL_Bitmap& mask) {
  const size_t bytes = static_cast<size_t>(mask.GetPitch()) * mask.GetHeight() + sizeof(MaskEntry) +
                       sizeof(CKL_Bitmap);
  if (masks_.size() >= kMaxCachedMasks || mask_bytes_ + bytes > kMaxCachedMaskBytes) return;
  std::unique_ptr<CKL_Bitmap> copy = mask.Clone();
  if (!copy) return;
  try {
    masks_.push_back(
        std::unique_ptr<MaskEntry>(new MaskEntry{dict, rect, matrix, std::move(copy)}));
  } catch (const std::bad_alloc&) {
    return;
  }
  mask_bytes_ += bytes;
}

bool CPDF_RenderStatus::ProcessTransparency(CPDF_PageObject* object, const CKL_Matrix* matrix) {
  using namespace render_transparency;
  const CPDF_ExtGStateParams* general = object->general_state_.GetObject();
  const KL_INT32 blend = general ? general->blend_type_ : PDF_BLEND_NORMAL;
  const CPDF_Dictionary* smask = general ? general->soft_mask_ : nullptr;
  if (smask && HasOwnSoftMask(object)) smask = nullptr;
  KL_FLOAT group_alpha = 1;
  KL_DWORD flags = group_flags_;
  const bool is_form = object->GetType() == CPDF_PageObject::kForm;
  if (is_form) {
    const CPDF_FormXObject* form = static_cast<CPDF_FormObject*>(object)->form_.get();
    group_alpha = general ? general->fill_alpha_ : 1;
    flags = form ? form->transparency_ : 0;
  }
  const bool text_clip = object->clip_path_.GetTextCount() > 0 &&
                         device_->GetDeviceClass() == KL_DEVICE_DISPLAY &&
                         !(device_->GetRenderCaps() & KL_RENDER_SOFT_CLIP);
  if (!smask && group_alpha == 1.0f && blend == PDF_BLEND_NORMAL && !text_clip &&
      !IsIsolatedGroupThatBlends(object, flags))
    return false;
  if (offscreen_) {
    DrawObjWithBackground(object, matrix);
    return true;
  }
  if (level_ >= kMaxLevel) return true;
  KL_RECT rect = object->GetDeviceBox(matrix);
  rect.Intersect(device_->GetClipBox());
  const KL_INT32 width = RectWidth(rect);
  const KL_INT32 height = RectHeight(rect);
  if (width <= 0 || height <= 0) return true;

  std::unique_ptr<CKL_Bitmap> backdrop;
  if (!(flags & CPDF_PageObjectList::kIsolated) &&
      (device_->GetRenderCaps() & KL_RENDER_GET_BITS)) {
    backdrop.reset(new CKL_Bitmap);
    if (!backdrop || !device_->CreateCompatibleBitmap(backdrop.get(), width, height)) return true;
    device_->GetDIBits(backdrop.get(), rect.left, rect.top);
  }
  CKL_BitmapDevice group_device;
  if (!group_device.Create(width, height, KL_DIB_Argb, 0, backdrop.get())) return true;
  CKL_Bitmap* bitmap = group_device.GetBitmap();
  bitmap->Clear(0);
  CKL_Matrix group_matrix;
  if (matrix) group_matrix = *matrix;
  group_matrix.Translate(static_cast<KL_FLOAT>(-rect.left), static_cast<KL_FLOAT>(-rect.top));

  std::unique_ptr<CKL_Bitmap> text_mask;
  if (text_clip) {
    text_mask.reset(new CKL_Bitmap);
    if (!text_mask || !text_mask->Create(width, height, KL_DIB_8bppMask)) return true;
    text_mask->Clear(0);
    ApplyTextClipMask(text_mask.get(), object->clip_path_, &group_matrix);
  }
  {
    CPDF_RenderStatus status;
    status.SetCreator(this, nullptr);
    status.Initialize(level_ + 1, context_, &group_device, nullptr, stop_object_, nullptr, nullptr,
                      &options_, 0);
    group_device.SaveState();
    status.ProcessObjectNoClip(object, &group_matrix);
    group_device.RestoreState(false);
    stopped_ = stopped_ || status.stopped_;
  }
  if (smask) {
    CKL_Matrix smask_matrix(general->smask_matrix_[0], general->smask_matrix_[1],
                            general->smask_matrix_[2], general->smask_matrix_[3],
                            general->smask_matrix_[4], general->smask_matrix_[5]);
    if (matrix) smask_matrix.Concat(*matrix);
    std::unique_ptr<CKL_Bitmap> mask = LoadSMask(smask, rect, &smask_matrix);
    if (mask) bitmap->MultiplyAlphaByMask(mask.get());
  }
  if (text_mask) bitmap->MultiplyAlphaByMask(text_mask.get());
  if ((flags & CPDF_PageObjectList::kTransparencyGroup) && group_alpha != 1.0f)
    bitmap->MultiplyAlpha(static_cast<KL_INT32>(group_alpha * 255));
  if (is_form) flags |= CPDF_PageObjectList::kTransparencyGroup;
  CompositeDIBitmap(bitmap, rect.left, rect.top, 0, 255, blend, flags);
  return true;
}

void CPDF_RenderStatus::ApplyTextClipMask(CKL_Bitmap* mask, const CPDF_ClipPath& clip_path,
                                          const CKL_Matrix* matrix) {
  CKL_BitmapDevice mask_device;
  if (!mask_device.Attach(mask, 0, false, nullptr, false)) return;
  // Colour mode 3 paints every glyph opaque white: full coverage in the
  // mask, a clip being shape alone.
  CPDF_RenderSettings options = options_;
  options.color_mode_ = CPDF_RenderSettings::kAlpha;
  CPDF_RenderStatus status;
  status.SetCreator(this, nullptr);
  status.SetCellAlpha(false);
  status.Initialize(level_ + 1, context_, &mask_device, nullptr, nullptr, nullptr, nullptr,
                    &options, 0);
  for (KL_INT32 i = 0; i < clip_path.GetTextCount(); ++i) {
    if (CPDF_TextObject* text = clip_path.GetText(i)) status.ProcessText(text, matrix);
  }
}

void CPDF_RenderStatus::DrawObjWithBackground(CPDF_PageObject* object, const CKL_Matrix* matrix) {
  // Each fall-back nests a status one level deeper; an object the device
  // keeps refusing ends at the nesting bound.
  if (level_ >= kMaxLevel) return;
  KL_RECT rect = object->GetDeviceBox(matrix);
  rect.Intersect(device_->GetClipBox());
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const KL_INT32 max_dpi =
      object->GetType() == CPDF_PageObject::kImage && device_->GetDeviceClass() == KL_DEVICE_PRINTER
          ? 0
          : kOffscreenDpi;
  CPDF_DeviceBuffer buffer;
  if (!buffer.Initialize(context_, device_, rect, object, max_dpi, this)) return;
  CKL_RenderDevice* device = buffer.GetDevice();
  CKL_Matrix object_matrix;
  if (matrix) object_matrix = *matrix;
  object_matrix.Concat(buffer.GetMatrix());
  {
    CPDF_RenderStatus status;
    status.SetCreator(this, nullptr);
    status.Initialize(level_ + 1, context_, device, &buffer.GetMatrix(), nullptr, nullptr, nullptr,
                      &options_, group_flags_);
    device->SaveState();
    status.RenderSingleObject(object, &object_matrix);
    device->RestoreState(false);
    stopped_ = stopped_ || status.stopped_;
  }
  buffer.OutputToDevice();
}

std::unique_ptr<CKL_Bitmap> CPDF_RenderStatus::GetBackdrop(const CPDF_PageObject* object,
                                                           const KL_RECT& rect, KL_INT32& left,
                                                           KL_INT32& top, bool alpha) {
  KL_RECT box = rect;
  box.Intersect(device_->GetClipBox());
  left = box.left;
  top = box.top;
  const KL_INT32 width = box.right - box.left;
  const KL_INT32 height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<CKL_Bitmap> bitmap(new CKL_Bitmap);
  if (!bitmap) return nullptr;
  if (alpha) {
    if (!bitmap->Create(width, height, KL_DIB_Argb)) return nullptr;
  } else if (!device_->CreateCompatibleBitmap(bitmap.get(), width, height)) {
    return nullptr;
  }
  const KL_INT32 caps = device_->GetRenderCaps();
  const bool readable = alpha ? (caps & KL_RENDER_ALPHA_OUTPUT) : (caps & KL_RENDER_GET_BITS);
  if (!readable) {
    bitmap->Clear(alpha ? 0 : 0xFFFFFFFF);
    CKL_BitmapDevice device;
    if (context_ && device.Attach(bitmap.get(), 0, false, nullptr, false)) {
      CKL_Matrix shifted = device_matrix_;
      shifted.Translate(static_cast<KL_FLOAT>(-left), static_cast<KL_FLOAT>(-top));
      context_->DrawLayers(&device, object, &options_, &shifted, budget_);
    }
  } else {
    device_->GetDIBits(bitmap.get(), left, top);
  }
  return bitmap;
}

std::unique_ptr<CKL_Bitmap> CPDF_RenderStatus::LoadSMask(const CPDF_Dictionary* smask_dict,
                                                         const KL_RECT& rect,
                                                         const CKL_Matrix* matrix) {
  if (!smask_dict) return nullptr;
  // A mask whose group is being drawn above would only draw itself again.
  if (IsDrawingSource(smask_dict)) return nullptr;
  if (level_ >= kMaxLevel || !context_) return nullptr;
  const KL_INT32 width = rect.right - rect.left;
  const KL_INT32 height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return nullptr;
  const bool luminosity = smask_dict->GetString("S") != "Alpha";
  CPDF_Stream* group = smask_dict->GetStream("G");
  if (!group) return nullptr;
  std::unique_ptr<CPDF_Function> func;
  if (const CPDF_Object* tr = smask_dict->GetValue("TR")) {
    if (tr->IsDictionary() || tr->IsStream()) func = CPDF_Function::Load(tr);
  }
  CKL_Matrix mask_matrix;
  if (matrix) mask_matrix = *matrix;
  // A mask drawn for the same rectangle and matrix in this draw is taken
  // again: masks of masks used many times would otherwise be drawn for
  // every use at every level.
  if (std::unique_ptr<CKL_Bitmap> kept = budget_->FindMask(smask_dict, rect, mask_matrix))
    return kept;
  const CKL_Matrix key_matrix = mask_matrix;
  mask_matrix.Translate(static_cast<KL_FLOAT>(-rect.left), static_cast<KL_FLOAT>(-rect.top));

  CPDF_FormXObject form(context_->GetDocument(), context_->GetPageResources(), group);
  form.ParseAll(nullptr, nullptr, nullptr, nullptr, 0);

  // An alpha mask is the group's own alpha, drawn over nothing: fill and
  // stroke alphas, images' soft masks and nested groups all count, which a
  // drawing of every shape in opaque white would lose.
  CKL_BitmapDevice device;
  if (!device.Create(width, height, luminosity ? KL_DIB_Rgb : KL_DIB_Argb, 0, nullptr))
    return nullptr;
  CKL_Bitmap* drawn = device.GetBitmap();
  CPDF_ColorSpace* group_cs = nullptr;
  const CPDF_Dictionary* form_dict = group->GetDict();
  if (const CPDF_Dictionary* group_dict = form_dict ? form_dict->GetDict("Group") : nullptr) {
    if (const CPDF_Object* cs_object = group_dict->GetValue("CS")) {
      if (CPDF_Document* document = context_->GetDocument())
        group_cs = document->GetColorSpace(cs_object, form.resources_);
    }
  }
  if (luminosity) {
    KL_UINT32 back_color = 0xFF000000;
    const CPDF_Array* bc = smask_dict->GetArray("BC");
    if (bc && group_cs) {
      // Room for every component of the space, whatever BC holds; only its
      // first 8 numbers count.
      std::vector<KL_FLOAT> components(
          static_cast<size_t>(std::max<KL_INT32>(group_cs->CountComponents(), 1)), 0.0f);
      const KL_INT32 count =
          std::min<KL_INT32>({bc->GetCount(), 8, static_cast<KL_INT32>(components.size())});
      for (KL_INT32 i = 0; i < count; ++i) components[i] = bc->GetNumber(i);
      KL_FLOAT r = 0;
      KL_FLOAT g = 0;
      KL_FLOAT b = 0;
      if (group_cs->ToRGB(components.data(), r, g, b)) {
        auto byte = [](KL_FLOAT v) {
          const KL_INT32 value = static_cast<KL_INT32>(v * 255);
          return static_cast<KL_UINT32>(std::clamp(value, 0, 255));
        };
        back_color = 0xFF000000 | byte(r) << 16 | byte(g) << 8 | byte(b);
      }
    }
    drawn->Clear(back_color);
  } else {
    drawn->Clear(0);
  }
  {
    CPDF_RenderSettings options;
    CPDF_RenderStatus status;
    status.SetCreator(this, smask_dict);
    status.Initialize(level_ + 1, context_, &device, nullptr, nullptr, nullptr, nullptr, &options,
                      0, nullptr, 0, inherited_, true, group_cs ? group_cs->GetFamily() : 0,
                      luminosity);
    device.SaveState();
    status.RenderObjectList(&form, &mask_matrix);
    device.RestoreState(false);
  }
  std::unique_ptr<CKL_Bitmap> result(new CKL_Bitmap);
  if (!result || !result->Create(width, height, KL_DIB_8bppMask)) return nullptr;

  KL_BYTE ramp[256];
  if (func) {
    std::vector<KL_FLOAT> outputs(
        static_cast<size_t>(std::max<KL_INT32>(16, func->CountOutputs())));
    for (KL_INT32 i = 0; i < 256; ++i) {
      KL_FLOAT input = i * 0.003921569f;
      KL_INT32 count = 0;
      KL_INT32 value = i;
      if (func->Call(&input, 1, outputs.data(), count) && count > 0)
        value = KL_Round(outputs[0] * 255);
      ramp[i] = static_cast<KL_BYTE>(value & 0xFF);
    }
  } else {
    for (KL_INT32 i = 0; i < 256; ++i) ramp[i] = static_cast<KL_BYTE>(i);
  }
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_BYTE* src = drawn->GetScanline(row);
    KL_BYTE* dest = result->GetBuffer() + static_cast<size_t>(row) * result->GetPitch();
    if (luminosity) {
      for (KL_INT32 x = 0; x < width; ++x, src += 3)
        dest[x] = ramp[(src[2] * 30 + src[1] * 59 + src[0] * 11) / 100];
    } else {
      for (KL_INT32 x = 0; x < width; ++x, src += 4) dest[x] = ramp[src[3]];
    }
  }
  budget_->KeepMask(smask_dict, rect, key_matrix, *result);
  return result;
}

void CPDF_RenderStatus::CompositeDIBitmap(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top,
                                          KL_UINT32 mask_argb, KL_INT32 alpha, KL_INT32 blend_mode,
                                          KL_DWORD group_flags) {
  if (!bitmap || !device_) return;
  const bool stencil = bitmap->IsAlphaMask();
  KL_UINT32 stencil_color = mask_argb;
  if (stencil) {
    stencil_color = TranslateColor(mask_argb);
    if (alpha <= 254) {
      const KL_UINT32 scaled = (stencil_color >> 24) * static_cast<KL_UINT32>(alpha) / 255;
      stencil_color = (stencil_color & 0xFFFFFF) | scaled << 24;
    }
  }
  bool backdrop_alpha = false;
  if (blend_mode == PDF_BLEND_NORMAL) {
    if (stencil) {
      if (device_->SetBitMask(bitmap, left, top, stencil_color)) return;
    } else {
      if (alpha < 255) bitmap->MultiplyAlpha(alpha);
      if (device_->SetDIBits(bitmap, left, top)) return;
    }
  } else {
    backdrop_alpha = (group_flags & CPDF_PageObjectList::kIsolated) && !inherited_;
  }
  const KL_INT32 caps = device_->GetRenderCaps();
  const bool non_isolated_group = (group_flags & CPDF_PageObjectList::kTransparencyGroup) &&
                                  !(group_flags & CPDF_PageObjectList::kIsolated);
  if ((caps & KL_RENDER_ALPHA_OUTPUT) || ((caps & KL_RENDER_GET_BITS) && !backdrop_alpha)) {
    if (!non_isolated_group) {
      device_->SetDIBits(bitmap, left, top, blend_mode);
      return;
    }
    KL_RECT rect;
    rect.left = left;
    rect.top = top;
    rect.right = left + bitmap->GetWidth();
    rect.bottom = top + bitmap->GetHeight();
    rect.Intersect(device_->GetClipBox());
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    CKL_Bitmap* backdrop = device_->GetBackDrop();
    if (!backdrop) {
      device_->SetDIBits(bitmap, left, top, blend_mode);
      return;
    }
    const KL_INT32 width = rect.right - rect.left;
    const KL_INT32 height = rect.bottom - rect.top;
    if (stencil) {
      backdrop->CompositeMask(rect.left, rect.top, width, height, bitmap, stencil_color,
                              rect.left - left, rect.top - top, blend_mode);
    } else {
      backdrop->CompositeBitmap(rect.left, rect.top, width, height, bitmap, rect.left - left,
                                rect.top - top, blend_mode);
    }
    device_->SetDIBits(backdrop, 0, 0);
    return;
  }
  KL_RECT rect;
  rect.left = left;
  rect.top = top;
  rect.right = left + bitmap->GetWidth();
  rect.bottom = top + bitmap->GetHeight();
  KL_INT32 back_left = 0;
  KL_INT32 back_top = 0;
  const bool keep_alpha = blend_mode != PDF_BLEND_NORMAL && backdrop_alpha;
  std::unique_ptr<CKL_Bitmap> backdrop =
      GetBackdrop(cur_object_, rect, back_left, back_top, keep_alpha);
  if (!backdrop) return;
  const KL_INT32 width = backdrop->GetWidth();
  const KL_INT32 height = backdrop->GetHeight();
  if (stencil) {
    backdrop->CompositeMask(0, 0, width, height, bitmap, stencil_color, back_left - left,
                            back_top - top, blend_mode);
  } else {
    backdrop->CompositeBitmap(0, 0, width, height, bitmap, back_left - left, back_top - top,
                              blend_mode);
  }
  CKL_Bitmap result;
  if (!result.Create(width, height, KL_DIB_Rgb32)) return;
  result.Clear(0xFFFFFFFF);
  result.CompositeBitmap(0, 0, width, height, backdrop.get(), 0, 0);
  device_->SetDIBits(&result, back_left, back_top);
}
