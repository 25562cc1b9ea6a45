#include "pdf/page/render/cpdf_imagedrawer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_bitmapstorer.h"
#include "pdf/graphics/ckl_imagestretcher.h"
#include "pdf/graphics/ckl_imagetransformer.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/kl_dibcolor.h"
#include "pdf/page/cpdf_generalstate.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/ipdf_occontext.h"
#include "pdf/page/render/cpdf_pagerendercache.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_renderstatus.h"
#include "pdf/page/render/cpdf_transferbitmapfilter.h"
#include "pdf/page/render/cpdf_transferfunc.h"

namespace imagedrawer_detail {

bool IsCompressedPhoto(const CPDF_Dictionary* dict) {
  const CPDF_Object* filter = dict ? dict->GetValue("Filter") : nullptr;
  if (!filter) return false;
  auto is_photo = [](const CKL_ByteString& name) {
    return name == "DCTDecode" || name == "JPXDecode";
  };
  if (const CPDF_Array* array = filter->AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      if (is_photo(array->GetString(i))) return true;
    }
    return false;
  }
  return filter->IsName() && is_photo(filter->GetString());
}

// The fill colour's alpha byte scaled by alpha / 255.
KL_UINT32 ScaleArgbAlpha(KL_UINT32 argb, KL_INT32 alpha) {
  if (alpha >= 255) return argb;
  const KL_UINT32 scaled = (argb >> 24) * static_cast<KL_UINT32>(alpha) / 255;
  return (argb & 0xFFFFFF) | scaled << 24;
}

bool HasNoAlpha(const CKL_DIBSource* bitmap) {
  return !bitmap->IsAlphaMask() && !bitmap->HasAlpha();
}

// Device pixels an image axis covers, whose device vector is (x, y); 0 (the
// image's own size) when the matrix is not finite.
KL_INT32 DrawnExtent(KL_FLOAT x, KL_FLOAT y) {
  const double length = std::ceil(std::hypot(static_cast<double>(x), static_cast<double>(y)));
  if (!(length < 2147483647.0)) return 0;
  return std::max(1, static_cast<KL_INT32>(length));
}

// Stretched copies above this many bytes are not kept: an image zoomed far
// in needs only the part on screen.
constexpr KL_INT64 kScaledCopyLimit = 0x1000000;

// The destination an upright matrix stretches a source to, as the bitmap
// device's image renderer works it out: the unit square's outer rectangle,
// and its signed size (negative mirrors). False for other matrices and for
// a destination that does not shrink the source (an enlarging filter reads
// pixels by the clip, so a copy would differ at the clip's edges).
bool ShrinkingDest(const CKL_Matrix& matrix, const CKL_DIBSource* source, KL_RECT& rect,
                   KL_INT32& width, KL_INT32& height) {
  const double a = matrix.a, b = matrix.b, c = matrix.c, d = matrix.d;
  if (!std::isfinite(a) || !std::isfinite(d) || !std::isfinite(matrix.e) ||
      !std::isfinite(matrix.f) || !(std::fabs(b) < 0.5) || !(std::fabs(c) < 0.5) || a == 0 ||
      d == 0)
    return false;
  rect = matrix.GetUnitRect().GetOuterRect();
  const KL_INT64 w = KL_INT64{rect.right} - rect.left;
  const KL_INT64 h = KL_INT64{rect.bottom} - rect.top;
  if (w <= 0 || h <= 0 || w > source->GetWidth() || h > source->GetHeight() ||
      (w == source->GetWidth() && h == source->GetHeight()))
    return false;
  width = static_cast<KL_INT32>(a < 0 ? -w : w);
  height = static_cast<KL_INT32>(d > 0 ? -h : h);
  return true;
}

}  // namespace imagedrawer_detail

CPDF_ImageDrawer::CPDF_ImageDrawer() = default;

CPDF_ImageDrawer::~CPDF_ImageDrawer() {
  scaler_.reset();
  transformer_.reset();
  if (device_handle_ && status_ && status_->GetDevice())
    status_->GetDevice()->CancelDIBits(device_handle_);
}

bool CPDF_ImageDrawer::Start(CPDF_RenderStatus* status, const CPDF_ImageObject* object,
                             const CKL_Matrix* matrix, bool std_cs) {
  using namespace imagedrawer_detail;
  status_ = status;
  object_ = object;
  std_cs_ = std_cs;
  const CPDF_Image* image = object ? object->image_ : nullptr;
  if (!status || !image || !status->GetDevice()) return false;
  const CPDF_RenderSettings& options = status->GetOptions();
  if (image->GetOC() && options.oc_context_ &&
      !options.oc_context_->CheckOCGVisible(image->GetOC()))
    return false;
  image_matrix_ = object->matrix_;
  if (matrix) image_matrix_.Concat(*matrix);
  // A display takes no more of an image than the pixels it covers, so a
  // DCT image drawn at half its size or less decodes at a fraction of it. A
  // printer may resample at a resolution of its own.
  KL_INT32 drawn_width = 0, drawn_height = 0;
  if (status->GetDevice()->GetDeviceClass() == KL_DEVICE_DISPLAY) {
    drawn_width = DrawnExtent(image_matrix_.a, image_matrix_.b);
    drawn_height = DrawnExtent(image_matrix_.c, image_matrix_.d);
  }
  CPDF_RenderLayerList* context = status->GetContext();
  // Drawn upright on a bitmap display, a shrunk image is drawn from
  // stretched copies (see StartPlain and DrawMasked).
  const bool scaled_copies = drawn_width > 0 && status->GetDevice()->GetBitmap() && IsUpright();
  if (!loader_.Load(object, context ? context->GetPageCache() : nullptr, std_cs,
                    status->GetGroupFamily(), status->IsLoadMask(), drawn_width, drawn_height,
                    scaled_copies))
    return false;
  bitmap_ = loader_.GetBitmap();
  const CPDF_ExtGStateParams* general = object->general_state_.GetObject();
  alpha_ = general ? KL_Round(general->fill_alpha_ * 255.0) : 255;
  alpha_ = std::clamp(alpha_, 0, 255);
  if (options.color_mode_ == CPDF_RenderSettings::kAlpha) {
    DrawAlphaOnly();
    return false;
  }
  if (general && general->transfer_func_) {
    auto* record = const_cast<CPDF_ExtGStateParams*>(general);
    if (!record->transfer_table_)
      record->transfer_table_ = status->GetTransferFunc(general->transfer_func_);
    const auto* table = static_cast<const CPDF_TransferFunc*>(record->transfer_table_);
    if (table && !table->IsIdentity()) {
      const bool owns = !loader_.IsCached();
      const CKL_DIBSource* source = owns ? loader_.TakeBitmap().release() : bitmap_;
      filter_ = table->CreateFilter(source, owns);
      if (!filter_) {
        if (owns) delete source;
        loader_.Release();
        return false;
      }
      bitmap_ = filter_.get();
    }
  }
  fill_argb_ = 0;
  if (bitmap_->IsAlphaMask()) {
    fill_argb_ = status->GetFillArgb(object);
    // The fill alpha reaches the device once, as the bitmap alpha; the
    // colour's own alpha already carries it outside Type 3 glyphs.
    if (general && !status->GetType3Char()) fill_argb_ |= 0xFF000000;
  } else if (options.color_mode_ == CPDF_RenderSettings::kGray) {
    converted_ = bitmap_->Clone();
    if (!converted_) return false;
    KL_INT32 a = 0;
    KL_DWORD fore = 0, back = 0;
    KL_ArgbToColorRef(options.fore_color_, a, fore);
    KL_ArgbToColorRef(options.back_color_, a, back);
    converted_->ConvertColorScale(fore, back);
    bitmap_ = converted_.get();
  }
  flags_ = 0;
  if (options.flags_ & CPDF_RenderSettings::kForceDownSample) {
    flags_ |= kFlagQuick;
  } else if (options.flags_ & CPDF_RenderSettings::kForceHalftone) {
    flags_ |= kFlagHalftone;
  }
  if (status->GetDevice()->GetDeviceClass() != KL_DEVICE_DISPLAY &&
      IsCompressedPhoto(image->GetStream()->GetDict()))
    flags_ |= kFlagCompressed;
  if (image->IsInterpolate()) flags_ |= kFlagInterpolate;
  if (loader_.GetMask()) return DrawMasked();
  return StartPlain();
}

bool CPDF_ImageDrawer::StartBitmap(CPDF_RenderStatus* status, const CKL_DIBSource* bitmap,
                                   KL_UINT32 fill_argb, KL_INT32 alpha,
                                   const CKL_Matrix* image_matrix, KL_INT32 flags, bool std_cs) {
  status_ = status;
  bitmap_ = bitmap;
  fill_argb_ = fill_argb;
  alpha_ = std::clamp(alpha, 0, 255);
  if (image_matrix) image_matrix_ = *image_matrix;
  flags_ = flags;
  std_cs_ = std_cs;
  if (!status || !bitmap || !status->GetDevice()) return false;
  return StartPlain();
}

KL_RECT CPDF_ImageDrawer::GetImageRect() const {
  return image_matrix_.GetUnitRect().GetOuterRect();
}

bool CPDF_ImageDrawer::IsUpright() const {
  return std::fabs(image_matrix_.b) < 0.5f && image_matrix_.a != 0 &&
         std::fabs(image_matrix_.c) < 0.5f && image_matrix_.d != 0;
}

void CPDF_ImageDrawer::GetStretchDest(KL_INT32& left, KL_INT32& top, KL_INT32& width,
                                      KL_INT32& height) const {
  const KL_RECT rect = GetImageRect();
  width = image_matrix_.a > 0 ? rect.right - rect.left : rect.left - rect.right;
  height = rect.bottom - rect.top;
  // PDF y grows upwards: a positive d turns the image upside down.
  if (image_matrix_.d > 0) height = -height;
  left = width > 0 ? rect.left : rect.right;
  top = height > 0 ? rect.top : rect.bottom;
}

KL_INT32 CPDF_ImageDrawer::PlainFlags(const CKL_DIBSource* source) const {
  if (!(flags_ & (kFlagQuick | kFlagHalftone)) && source->GetBPP() > 1 &&
      static_cast<KL_INT64>(source->GetBPP() / 8) * source->GetHeight() * source->GetWidth() >
          kQuickSize)
    return flags_ | kFlagQuick;
  return flags_;
}

const CPDF_Stream* CPDF_ImageDrawer::CachedStream(CPDF_PageRenderCache** cache) const {
  CPDF_RenderLayerList* context = status_->GetContext();
  *cache = context ? context->GetPageCache() : nullptr;
  const CPDF_Image* image = object_ ? object_->image_ : nullptr;
  if (!*cache || !image || !loader_.IsCached()) return nullptr;
  return image->GetStream();
}

bool CPDF_ImageDrawer::GetScaledDest(const CKL_DIBSource* source, const CKL_Matrix& matrix,
                                     ScaledDest* dest) const {
  using namespace imagedrawer_detail;
  if (!source || !CPDF_ImageCacheEntry::StretchesExactly(source) ||
      !ShrinkingDest(matrix, source, dest->rect, dest->width, dest->height))
    return false;
  const KL_INT64 abs_width = std::abs(dest->width), abs_height = std::abs(dest->height);
  const KL_INT64 bytes_per_pixel = source->GetBPP() > 8 ? source->GetBPP() / 8 : 1;
  if (abs_width * abs_height * bytes_per_pixel > kScaledCopyLimit) return false;
  dest->flags = PlainFlags(source);
  // The copy is already the right way round: drawn upright into the same
  // rectangle, each of its pixels lands on one device pixel.
  dest->matrix = CKL_Matrix(
      static_cast<KL_FLOAT>(abs_width), 0, 0, -static_cast<KL_FLOAT>(abs_height),
      static_cast<KL_FLOAT>(dest->rect.left), static_cast<KL_FLOAT>(dest->rect.top + abs_height));
  return true;
}

const CKL_DIBSource* CPDF_ImageDrawer::ScaledCopy(const CKL_DIBSource* source, bool mask,
                                                  const CKL_Matrix& matrix,
                                                  CKL_Matrix* scaled_matrix) {
  CPDF_PageRenderCache* cache = nullptr;
  const CPDF_Stream* stream = CachedStream(&cache);
  ScaledDest dest;
  if (!stream || !GetScaledDest(source, matrix, &dest)) return nullptr;
  const CKL_Bitmap* scaled = cache->FindScaled(stream, mask, dest.width, dest.height, dest.flags);
  if (!scaled)
    scaled = cache->AddScaled(stream, mask, dest.width, dest.height, dest.flags,
                              MakeScaledCopy(cache, stream, source, mask, dest));
  if (!scaled) return nullptr;
  *scaled_matrix = dest.matrix;
  return scaled;
}

std::unique_ptr<CKL_Bitmap> CPDF_ImageDrawer::MakeScaledCopy(CPDF_PageRenderCache* cache,
                                                             const CPDF_Stream* stream,
                                                             const CKL_DIBSource* source, bool mask,
                                                             const ScaledDest& dest) {
  using namespace imagedrawer_detail;
  // Drawn at several heights of one width (places that round differently),
  // a source shares the width's horizontal pass: stretched to the drawn
  // width at its own height, kept, and each height stretched from that. The
  // filter passes at scale 1 change no byte, so the copy is the one-step
  // stretch's. Row sampling (the quick flag) has no such passes.
  const KL_INT32 own_height = source->GetHeight();
  const KL_INT64 bytes_per_pixel = source->GetBPP() > 8 ? source->GetBPP() / 8 : 1;
  if (!(dest.flags & kFlagQuick) && std::abs(dest.height) < own_height &&
      std::abs(KL_INT64{dest.width}) * own_height * bytes_per_pixel <= kScaledCopyLimit) {
    const CKL_Bitmap* wide = cache->FindScaled(stream, mask, dest.width, own_height, dest.flags);
    if (!wide) {
      wide = cache->AddScaled(stream, mask, dest.width, own_height, dest.flags,
                              source->StretchTo(dest.width, own_height, dest.flags));
    }
    if (wide) return wide->StretchTo(std::abs(dest.width), dest.height, dest.flags);
  }
  return source->StretchTo(dest.width, dest.height, dest.flags);
}

bool CPDF_ImageDrawer::DrawScaledCopy(const CKL_DIBSource* copy) {
  const CKL_Matrix matrix = scaled_dest_.matrix;
  const KL_INT32 flags = PlainFlags(copy);
  if (status_->GetDevice()->StartDIBits(copy, alpha_, fill_argb_, &matrix, flags,
                                        &device_handle_) &&
      device_handle_) {
    state_ = kDeviceDrawing;
    return true;
  }
  return false;
}

bool CPDF_ImageDrawer::FinishScaling() {
  scaler_.reset();
  std::unique_ptr<CKL_Bitmap> copy = storer_ ? storer_->Detach() : nullptr;
  storer_.reset();
  state_ = kNone;
  CPDF_PageRenderCache* cache = nullptr;
  const CPDF_Stream* stream = CachedStream(&cache);
  const CKL_Bitmap* kept =
      stream ? cache->AddScaled(stream, false, scaled_dest_.width, scaled_dest_.height,
                                scaled_dest_.flags, std::move(copy))
             : nullptr;
  if (!kept) return StartDirect();
  return DrawScaledCopy(kept);
}

bool CPDF_ImageDrawer::StartPlain() {
  CKL_RenderDevice* device = status_->GetDevice();
  flags_ = PlainFlags(bitmap_);
  // On a bitmap display an image drawn smaller than it is comes from its
  // stretched copy: made once per size, with the decoded rows streaming
  // into the stretch rather than copied whole first, and drawn again pixel
  // for pixel. The copy is made a step at a time, as the device would draw.
  CPDF_PageRenderCache* cache = nullptr;
  const CPDF_Stream* stream = CachedStream(&cache);
  if (stream && bitmap_ == loader_.GetBitmap() && device->GetBitmap() &&
      device->GetDeviceClass() == KL_DEVICE_DISPLAY &&
      GetScaledDest(bitmap_, image_matrix_, &scaled_dest_)) {
    if (const CKL_Bitmap* copy = cache->FindScaled(stream, false, scaled_dest_.width,
                                                   scaled_dest_.height, scaled_dest_.flags))
      return DrawScaledCopy(copy);
    storer_ = std::make_unique<CKL_BitmapStorer>();
    scaler_ = std::make_unique<CKL_ImageStretcher>();
    const KL_RECT whole{0, 0, std::abs(scaled_dest_.width), std::abs(scaled_dest_.height)};
    if (scaler_->Start(storer_.get(), bitmap_, scaled_dest_.width, scaled_dest_.height, whole,
                       scaled_dest_.flags)) {
      state_ = kScaling;
      return true;
    }
    return FinishScaling();
  }
  return StartDirect();
}

bool CPDF_ImageDrawer::StartDirect() {
  using namespace imagedrawer_detail;
  CKL_RenderDevice* device = status_->GetDevice();
  if (device->StartDIBits(bitmap_, alpha_, fill_argb_, &image_matrix_, flags_, &device_handle_)) {
    if (device_handle_) {
      state_ = kDeviceDrawing;
      return true;
    }
    return false;
  }
  const bool display = device->GetDeviceClass() == KL_DEVICE_DISPLAY;
  KL_RECT rect = GetImageRect();
  if (IsUpright()) {
    KL_INT32 left, top, width, height;
    GetStretchDest(left, top, width, height);
    if (HasNoAlpha(bitmap_) && alpha_ == 255) {
      if (device->StretchDIBits(bitmap_, left, top, width, height, flags_)) return false;
    }
    if (bitmap_->IsAlphaMask()) {
      if (device->StretchBitMask(bitmap_, left, top, width, height,
                                 ScaleArgbAlpha(fill_argb_, alpha_), flags_))
        return false;
    }
    if (!display) {
      result_ = false;
      return false;
    }
    KL_RECT clip = rect;
    clip.Intersect(device->GetClipBox());
    if (clip.right <= clip.left || clip.bottom <= clip.top) return false;
    // The part of the stretched image the clip keeps, in its own pixels.
    KL_RECT dest_clip{clip.left - rect.left, clip.top - rect.top, clip.right - rect.left,
                      clip.bottom - rect.top};
    std::unique_ptr<CKL_Bitmap> stretched = bitmap_->StretchTo(width, height, flags_, &dest_clip);
    if (!stretched) return false;
    status_->CompositeDIBitmap(stretched.get(), clip.left, clip.top, fill_argb_, alpha_, 0, 0);
    return false;
  }
  if (!display) {
    result_ = false;
    return false;
  }
  KL_RECT clip = device->GetClipBox();
  clip.Intersect(rect);
  transformer_.reset(new (std::nothrow) CKL_ImageTransformer);
  if (!transformer_ || !transformer_->Start(bitmap_, &image_matrix_, flags_, &clip)) {
    transformer_.reset();
    return false;
  }
  state_ = kTransforming;
  return true;
}

bool CPDF_ImageDrawer::Continue(IKL_PauseCheck* pause) {
  using namespace imagedrawer_detail;
  if (state_ == kScaling) {
    if (scaler_->Continue(pause)) return true;
    // The copy's drawing goes on in this call: without a pause check the
    // whole image is drawn before it returns.
    if (!FinishScaling()) return false;
  }
  if (state_ == kTransforming) {
    if (transformer_->Continue(pause)) return true;
    std::unique_ptr<CKL_Bitmap> bitmap = transformer_->GetStorer().Detach();
    const KL_INT32 left = transformer_->GetResultLeft();
    const KL_INT32 top = transformer_->GetResultTop();
    transformer_.reset();
    state_ = kNone;
    if (!bitmap) return false;
    CKL_RenderDevice* device = status_->GetDevice();
    if (bitmap->IsAlphaMask()) {
      result_ = device->SetBitMask(bitmap.get(), left, top, ScaleArgbAlpha(fill_argb_, alpha_));
    } else {
      if (alpha_ < 255) bitmap->MultiplyAlpha(alpha_);
      result_ = device->SetDIBits(bitmap.get(), left, top);
    }
    return false;
  }
  if (state_ == kDeviceDrawing) {
    if (status_->GetDevice()->ContinueDIBits(device_handle_, pause)) return true;
    FinishDeviceDrawing();
    return false;
  }
  return false;
}

void CPDF_ImageDrawer::FinishDeviceDrawing() {
  status_->GetDevice()->CancelDIBits(device_handle_);
  device_handle_ = nullptr;
  state_ = kNone;
  const CPDF_RenderSettings& options = status_->GetOptions();
  if (!(options.flags_ & CPDF_RenderSettings::kLimitedImageCache) || !object_) return;
  CPDF_RenderLayerList* context = status_->GetContext();
  CPDF_PageRenderCache* cache = context ? context->GetPageCache() : nullptr;
  const CPDF_Image* image = object_->image_;
  if (!cache || !image || !image->GetStream()) return;
  if (cache->GetTotalSize() < options.cache_limit_ ||
      cache->GetCachedSize(image->GetStream()) <= CPDF_PageRenderCache::kDropEntrySize)
    return;
  // Nothing may point into the entry once it is gone.
  filter_.reset();
  converted_.reset();
  bitmap_ = nullptr;
  loader_.Release();
  cache->DropEntry(image->GetStream());
}

bool CPDF_ImageDrawer::RenderOffscreen(CKL_Bitmap* target, const CKL_DIBSource* source,
                                       KL_UINT32 fill_argb, const CKL_Matrix& matrix) {
  CKL_BitmapDevice device;
  if (!device.Attach(target, 0, false, nullptr, false)) return false;
  CPDF_RenderStatus status;
  const CPDF_RenderSettings options = status_->GetOptions();
  status.Initialize(status_->GetLevel() + 1, status_->GetContext(), &device, nullptr, nullptr,
                    nullptr, nullptr, &options, 0, nullptr, 0, false, true);
  CPDF_ImageDrawer drawer;
  if (drawer.StartBitmap(&status, source, fill_argb, 255, &matrix, flags_, true)) {
    while (drawer.Continue(nullptr)) {
    }
  }
  return true;
}

bool CPDF_ImageDrawer::DrawMasked() {
  CKL_RenderDevice* device = status_->GetDevice();
  if (device->GetDeviceClass() != KL_DEVICE_DISPLAY) {
    result_ = false;
    return false;
  }
  KL_RECT rect = GetImageRect();
  rect.Intersect(device->GetClipBox());
  const KL_INT32 width = rect.right - rect.left;
  const KL_INT32 height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  CKL_Matrix matrix = image_matrix_;
  matrix.Translate(static_cast<KL_FLOAT>(-rect.left), static_cast<KL_FLOAT>(-rect.top));

  auto image = std::make_unique<CKL_Bitmap>();
  auto mask = std::make_unique<CKL_Bitmap>();
  if (!image->Create(width, height, KL_DIB_Rgb32) || !mask->Create(width, height, KL_DIB_Rgb32))
    return false;
  image->Clear(0xFFFFFFFF);
  mask->Clear(0xFF000000);
  // Masks are drawn in white on black into an RGB bitmap, whose blue bytes
  // then are the coverage: every kind of mask source draws there.
  // An image drawn many times (a form used over and over) is stretched once
  // per size: a big soft mask would otherwise be decoded and filtered whole
  // at every drawing.
  CKL_Matrix image_matrix = matrix, mask_matrix = matrix;
  const CKL_DIBSource* image_source = bitmap_;
  if (bitmap_ == loader_.GetBitmap()) {
    if (const CKL_DIBSource* scaled = ScaledCopy(bitmap_, false, matrix, &image_matrix))
      image_source = scaled;
  }
  const CKL_DIBSource* mask_source = loader_.GetMask();
  if (const CKL_DIBSource* scaled = ScaledCopy(mask_source, true, matrix, &mask_matrix))
    mask_source = scaled;
  RenderOffscreen(image.get(), image_source, 0, image_matrix);
  RenderOffscreen(mask.get(), mask_source, 0xFFFFFFFF, mask_matrix);

  auto result = std::make_unique<CKL_Bitmap>();
  if (!result->Create(width, height, KL_DIB_Argb)) return false;
  const KL_UINT32 matte = loader_.GetMatte();
  const bool has_matte = matte != 0xFFFFFFFF;
  const KL_INT32 matte_bgr[3] = {static_cast<KL_INT32>(matte & 0xFF),
                                 static_cast<KL_INT32>((matte >> 8) & 0xFF),
                                 static_cast<KL_INT32>((matte >> 16) & 0xFF)};
  for (KL_INT32 y = 0; y < height; ++y) {
    const KL_BYTE* src = image->GetScanline(y);
    const KL_BYTE* coverage = mask->GetScanline(y);
    KL_BYTE* dest = result->GetBuffer() + static_cast<size_t>(y) * result->GetPitch();
    for (KL_INT32 x = 0; x < width; ++x, src += 4, coverage += 4, dest += 4) {
      const KL_INT32 m = coverage[0];
      for (KL_INT32 c = 0; c < 3; ++c) {
        KL_INT32 value = src[c];
        // Undo the soft mask's pre-multiplication with the Matte colour.
        if (has_matte && m != 0) {
          value = matte_bgr[c] + (value - matte_bgr[c]) * 255 / m;
          value = std::clamp(value, 0, 255);
        }
        dest[c] = static_cast<KL_BYTE>(value);
      }
      dest[3] = static_cast<KL_BYTE>(alpha_ < 255 ? m * alpha_ / 255 : m);
    }
  }
  device->SetDIBits(result.get(), rect.left, rect.top);
  return false;
}

void CPDF_ImageDrawer::DrawAlphaOnly() {
  using namespace imagedrawer_detail;
  CKL_RenderDevice* device = status_->GetDevice();
  const KL_UINT32 gray = static_cast<KL_UINT32>(alpha_);
  const KL_UINT32 colour = 0xFF000000 | gray * 0x010101;
  std::unique_ptr<CKL_Bitmap> derived;
  const CKL_DIBSource* mask = bitmap_;
  if (HasNoAlpha(bitmap_)) {
    // An image whose transparency comes as a separate soft mask or stencil
    // (as many writers store a gradient's alpha) covers only what that mask
    // lets through: filling its whole square would make an alpha mask
    // opaque where it should fade.
    const CKL_DIBSource* own_mask = loader_.GetMask();
    if (!own_mask) {
      CKL_PathData path;
      path.AppendRect(0, 0, 1, 1);
      device->DrawPath(&path, &image_matrix_, nullptr, colour, 0, KL_FILL_WINDING);
      return;
    }
    mask = own_mask;
    if (!own_mask->IsAlphaMask()) {
      derived = own_mask->CloneConvert(KL_DIB_8bppMask);
      mask = derived.get();
    }
  } else if (!bitmap_->IsAlphaMask()) {
    if (bitmap_->GetFormat() == KL_DIB_Argb) {
      derived = bitmap_->CloneAlphaMask();
      mask = derived.get();
    } else {
      mask = bitmap_->GetAlphaMask();
    }
  }
  if (!mask) return;
  if (!IsUpright()) {
    KL_RECT clip = device->GetClipBox();
    KL_INT32 left = 0, top = 0;
    std::unique_ptr<CKL_Bitmap> transformed =
        mask->TransformTo(&image_matrix_, left, top, 0, &clip);
    if (transformed) device->SetBitMask(transformed.get(), left, top, colour);
    return;
  }
  KL_INT32 left, top, width, height;
  GetStretchDest(left, top, width, height);
  device->StretchBitMask(mask, left, top, width, height, colour);
}
