#include "transitions/creader_transitionrenderers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/kl_blend.h"
#include "pdf/graphics/kl_dibcolor.h"

namespace {

// Pixels a step of the strip, wipe, push and fly animations travels.
constexpr int32_t kSpeed = 15;

int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

// Coordinates are worked out in 64 bits and kept well inside the 32-bit
// range, where a clip or a blit far off the device still draws nothing.
int32_t Pos(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

KL_RECT Rect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {Pos(left), Pos(top), Pos(right), Pos(bottom)};
}

void AddRect(CKL_PathData& path, const KL_RECT& r) {
  path.AppendRect(static_cast<float>(r.left), static_cast<float>(r.bottom),
                  static_cast<float>(r.right), static_cast<float>(r.top));
}

void AddPolygon(CKL_PathData& path, const std::array<int64_t, 8>& xy) {
  const int32_t first = path.GetPointCount();
  if (!path.AddPointCount(4)) return;
  for (int32_t i = 0; i < 4; ++i) {
    path.SetPoint(
        first + i, static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1]),
        i == 0 ? KL_PT_MOVETO : (i == 3 ? KL_PT_LINETO | KL_PT_CLOSEFIGURE : KL_PT_LINETO));
  }
}

// A 24-bit copy of what device shows at (left, top), of image's size: the
// old page. Empty (no buffer) when it cannot be made.
std::unique_ptr<CKL_Bitmap> Snapshot(CKL_RenderDevice* device, const CKL_Bitmap* image,
                                     const KL_RECT& target) {
  auto snapshot = std::make_unique<CKL_Bitmap>();
  if (!device || !image) return snapshot;
  if (!snapshot->Create(image->GetWidth(), image->GetHeight(), KL_DIB_Rgb)) return snapshot;
  device->GetDIBits(snapshot.get(), target.left, target.top);
  return snapshot;
}

// Draws bitmap at (x, y) clipped to clip.
void Blit(CKL_RenderDevice* device, const CKL_Bitmap* bitmap, const KL_RECT& clip, int32_t x,
          int32_t y) {
  if (!device || !bitmap || !bitmap->GetBuffer()) return;
  device->SaveState();
  device->SetClipRect(clip);
  device->SetDIBits(bitmap, x, y, KL_BLEND_NORMAL);
  device->RestoreState(false);
}

class CReader_SplitAnimation final : public CReader_TransitionAnimation {
 public:
  CReader_SplitAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image, int32_t dimension,
                         int32_t motion)
      : CReader_TransitionAnimation(device, image), dimension_(dimension), motion_(motion) {
    step_count_ = dimension_ == 2 ? CeilDiv(Width(), 2 * kSpeed) : CeilDiv(Height(), 2 * kSpeed);
  }

  void DrawStep(int32_t n) override {
    const int64_t s = static_cast<int64_t>(kSpeed) * (static_cast<int64_t>(n) + 1);
    const int64_t l = target_.left, t = target_.top, r = target_.right, b = target_.bottom;
    KL_RECT first, second;
    if (dimension_ == 2 && motion_ != 2) {
      first = Rect(l, t, l + s, b);
      second = Rect(r - s, t, r, b);
    } else if (dimension_ == 2) {
      const int64_t e = Width() / 2;
      first = Rect(l + e - s, t, l + e, b);
      second = Rect(l + e, t, r - e + s, b);
    } else if (motion_ != 2) {
      first = Rect(l, t, r, t + s);
      second = Rect(l, b - s, r, b);
    } else {
      const int64_t e = Height() / 2;
      first = Rect(l, t + e - s, r, t + e);
      second = Rect(l, t + e, r, b - e + s);
    }
    first.Intersect(target_);
    second.Intersect(target_);
    DrawClipped(first);
    DrawClipped(second);
  }

 private:
  int32_t dimension_;
  int32_t motion_;
};

class CReader_BlindsAnimation final : public CReader_TransitionAnimation {
 public:
  static constexpr int32_t kBand = 80;
  static constexpr int32_t kGrowth = 1;

  CReader_BlindsAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image, int32_t dimension)
      : CReader_TransitionAnimation(device, image), dimension_(dimension) {
    step_count_ = CeilDiv(kBand, kGrowth);
  }

  void DrawStep(int32_t n) override {
    path_.TrimPoints(0);
    const int64_t grow = static_cast<int64_t>(n) + 1;
    if (dimension_ == 2) {
      for (int64_t x = target_.left; x < target_.right; x += kBand)
        AddRect(path_, Rect(x, target_.top, x + grow, target_.bottom));
    } else {
      for (int64_t y = target_.top; y < target_.bottom; y += kBand)
        AddRect(path_, Rect(target_.left, y, target_.right, y + grow));
    }
    DrawClipped(path_);
  }

 private:
  int32_t dimension_;
  CKL_PathData path_;
};

class CReader_BoxAnimation final : public CReader_TransitionAnimation {
 public:
  CReader_BoxAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image, int32_t motion)
      : CReader_TransitionAnimation(device, image),
        motion_(motion),
        xs_(CeilDiv(Width(), 2 * kSpeed)),
        ys_(CeilDiv(Height(), 2 * kSpeed)) {
    step_count_ = kSpeed;
  }

  void DrawStep(int32_t n) override {
    path_.TrimPoints(0);
    const int64_t k = static_cast<int64_t>(n) + 1;
    const int64_t a = k * xs_, b = k * ys_;
    const int64_t l = target_.left, t = target_.top, r = target_.right, bt = target_.bottom;
    if (motion_ == 2) {
      const int64_t cx = l + (Width() + 1) / 2, cy = t + (Height() + 1) / 2;
      AddRect(path_, Rect(cx - a, cy - b, cx + a, cy + b));
    } else {
      AddRect(path_, Rect(l, t, r, t + b));
      AddRect(path_, Rect(l, t + b, l + a, bt - b));
      AddRect(path_, Rect(r - a, t + b, r, bt - b));
      AddRect(path_, Rect(l, bt - b, r, bt));
    }
    DrawClipped(path_);
  }

 private:
  int32_t motion_;
  int32_t xs_;
  int32_t ys_;
  CKL_PathData path_;
};

class CReader_WipeAnimation final : public CReader_TransitionAnimation {
 public:
  CReader_WipeAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image, int32_t direction)
      : CReader_TransitionAnimation(device, image), direction_(direction) {
    step_count_ = (direction_ == 3 || direction_ == 4) ? Height() / kSpeed : Width() / kSpeed;
  }

  void DrawStep(int32_t n) override {
    const int64_t s = static_cast<int64_t>(kSpeed) * n;
    const int64_t l = target_.left, t = target_.top, r = target_.right, b = target_.bottom;
    const int64_t w = Width();
    switch (direction_) {
      case 2:
        DrawClipped(Rect(r - s, t, r, b));
        return;
      case 3:
        DrawClipped(Rect(l, t, r, t + s));
        return;
      case 4:
        DrawClipped(Rect(l, b - s, r, b));
        return;
      case 5:
        return DrawPolygon({l, t, l + 2 * s, t, l + 2 * s - w, b, l - w, b});
      case 6:
        return DrawPolygon({r, b, r - 2 * s, b, l + 2 * w - 2 * s, t, l + 2 * w, t});
      case 7:
        return DrawPolygon({r - 2 * s, t, r, t, r + w, b, r + w - 2 * s, b});
      case 8:
        return DrawPolygon({l - w, t, l + 2 * s - w, t, l + 2 * s, b, l, b});
      default:
        DrawClipped(Rect(l, t, l + s, b));
        return;
    }
  }

 private:
  void DrawPolygon(const std::array<int64_t, 8>& xy) {
    path_.TrimPoints(0);
    AddPolygon(path_, xy);
    DrawClipped(path_);
  }

  int32_t direction_;
  CKL_PathData path_;
};

class CReader_DissolveAnimation final : public CReader_TransitionAnimation {
 public:
  static constexpr int32_t kCell = 20;
  static constexpr std::array<int32_t, 25> kOrder = {
      3, 22, 14, 2, 5, 16, 8, 19, 15, 4, 23, 12, 0, 11, 17, 20, 7, 1, 21, 13, 9, 6, 24, 10, 18};

  CReader_DissolveAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image)
      : CReader_TransitionAnimation(device, image),
        bx_(CeilDiv(Width(), 5 * kCell)),
        by_(CeilDiv(Height(), 5 * kCell)) {
    step_count_ = 25;
  }

  void DrawStep(int32_t n) override {
    const int64_t blocks = static_cast<int64_t>(bx_) * by_;
    for (int64_t i = 0; i < blocks; ++i) {
      const int32_t c = kOrder[static_cast<size_t>((n + i) % 25)];
      const int64_t column = (c % 5) + (i % bx_) * 5;
      const int64_t row = (c / 5) + (i / bx_) * 5;
      DrawClipped(Rect(target_.left + kCell * column, target_.top + kCell * row,
                       target_.left + kCell * (column + 1), target_.top + kCell * (row + 1)));
    }
  }

 private:
  int32_t bx_;
  int32_t by_;
};

class CReader_GlitterAnimation final : public CReader_TransitionAnimation {
 public:
  static constexpr int32_t kCell = 90;

  CReader_GlitterAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image, int32_t direction,
                           uint32_t seed)
      : CReader_TransitionAnimation(device, image),
        direction_(direction),
        columns_(CeilDiv(Width(), kCell)),
        rows_(CeilDiv(Height(), kCell)),
        random_(seed) {
    if (direction_ >= 5 && direction_ <= 8) {
      step_count_ = columns_ + rows_;
      return;
    }
    step_count_ = columns_ * rows_;
    order_.assign(static_cast<size_t>(std::max(step_count_, 0)), -1);
    std::vector<bool> picked(order_.size(), false);
    const bool by_column = direction_ == 1 || direction_ == 2 || direction_ < 1 || direction_ > 8;
    const int32_t outer = by_column ? columns_ : rows_;
    const int32_t inner = by_column ? rows_ : columns_;
    for (int32_t i = 0; i < outer; ++i) {
      for (int32_t j = 0; j < inner; ++j) {
        const int32_t q = i * inner + static_cast<int32_t>(Next() % static_cast<uint32_t>(inner));
        order_[static_cast<size_t>(i * inner + j)] = picked[static_cast<size_t>(q)] ? -1 : q;
        picked[static_cast<size_t>(q)] = true;
      }
    }
  }

  void DrawStep(int32_t n) override {
    if (direction_ >= 5 && direction_ <= 8) return DrawStaircase(n);
    if (order_.empty()) return;
    const int32_t m = std::clamp(n, 0, step_count_ - 1);
    const int32_t q = order_[static_cast<size_t>(m)];
    if (q < 0) return;
    const int64_t l = target_.left, t = target_.top, r = target_.right, b = target_.bottom;
    const int64_t c = columns_, rw = rows_;
    switch (direction_) {
      case 2: {
        DrawClipped(Rect(r - kCell * (n / rw), t, r, b));
        const int64_t column = q / rw, row = q % rw;
        DrawClipped(Rect(r - kCell * (column + 1), t + kCell * row, r - kCell * column,
                         t + kCell * (row + 1)));
        return;
      }
      case 3: {
        DrawClipped(Rect(l, t, r, t + kCell * (n / c)));
        const int64_t column = q % c, row = q / c;
        DrawClipped(Rect(l + kCell * column, t + kCell * row, l + kCell * (column + 1),
                         t + kCell * (row + 1)));
        return;
      }
      case 4: {
        DrawClipped(Rect(l, b - kCell * (n / c), r, b));
        const int64_t column = q % c, row = q / c;
        DrawClipped(Rect(l + kCell * column, b - kCell * (row + 1), l + kCell * (column + 1),
                         b - kCell * row));
        return;
      }
      default: {
        DrawClipped(Rect(l, t, l + kCell * (n / rw), b));
        const int64_t column = q / rw, row = q % rw;
        DrawClipped(Rect(l + kCell * column, t + kCell * row, l + kCell * (column + 1),
                         t + kCell * (row + 1)));
        return;
      }
    }
  }

 private:
  void DrawStaircase(int32_t n) {
    const int64_t l = target_.left, t = target_.top, r = target_.right, b = target_.bottom;
    const int64_t c = columns_;
    // Rows past the last one draw nothing, so the loop stops there.
    const int64_t last = std::min<int64_t>(n, rows_);
    for (int64_t i = 0; i <= last; ++i) {
      const int64_t j = static_cast<int64_t>(n) - i;
      if (j > c) continue;
      switch (direction_) {
        case 5:
          DrawClipped(Rect(l, t + kCell * i, l + kCell * (j + 1), t + kCell * (i + 1)));
          break;
        case 6:
          DrawClipped(Rect(l + kCell * (c - j - 1), b - kCell * (i + 1), r, b - kCell * i));
          break;
        case 7:
          DrawClipped(Rect(l + kCell * (c - j - 1), t + kCell * i, r, t + kCell * (i + 1)));
          break;
        default:
          DrawClipped(Rect(l, b - kCell * (i + 1), l + kCell * (j + 1), b - kCell * i));
          break;
      }
    }
  }

  // The animation's own generator (values 0-32767), so the process's rand
  // state is left alone.
  uint32_t Next() {
    random_ = random_ * 1103515245u + 12345u;
    return (random_ >> 16) & 0x7fff;
  }

  int32_t direction_;
  int32_t columns_;
  int32_t rows_;
  uint32_t random_;
  std::vector<int32_t> order_;
};

class CReader_FlyAnimation final : public CReader_TransitionAnimation {
 public:
  CReader_FlyAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image, int32_t direction,
                       float scale)
      : CReader_TransitionAnimation(device, image),
        direction_(direction >= 1 && direction <= 4 ? direction : 1),
        scale_(scale),
        working_(Snapshot(device, image, target_)) {
    const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
    const bool across = direction_ == 1 || direction_ == 2;
    step_count_ = KL_Round((scale_ + 1) * (across ? w : h) * 0.5f / kSpeed);
    switch (direction_) {
      case 1:
        start_ = -scale_ * w / 2;
        break;
      case 2:
        start_ = (scale_ / 2 + 1) * w;
        break;
      case 3:
        start_ = -scale_ * h / 2;
        break;
      default:
        start_ = (scale_ / 2 + 1) * h;
        break;
    }
    decrement_ = step_count_ > 0 ? (scale_ - 1) / static_cast<float>(step_count_) : 0.0f;
    if (working_->GetBuffer()) working_device_.Attach(working_.get(), 0, false, nullptr, false);
  }

  void DrawStep(int32_t n) override {
    if (!working_->GetBuffer() || !device_) return;
    const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
    const float g = scale_ - static_cast<float>(n) * decrement_;
    const float sw = g * w, sh = g * h;
    const float travel = static_cast<float>(kSpeed) * static_cast<float>(n);
    int32_t x, y;
    if (direction_ == 1 || direction_ == 2) {
      const float centre = direction_ == 1 ? start_ + travel : start_ - travel;
      x = KL_Round(centre - sw / 2);
      y = KL_Round((h - sh) / 2);
    } else {
      const float centre = direction_ == 3 ? start_ + travel : start_ - travel;
      x = KL_Round((w - sw) / 2);
      y = KL_Round(centre - sh / 2);
    }
    working_device_.StretchDIBits(image_, x, y, KL_Round(sw), KL_Round(sh));
    device_->SetDIBits(working_.get(), target_.left, target_.top, KL_BLEND_NORMAL);
  }

 private:
  int32_t direction_;
  float scale_;
  float start_ = 0;
  float decrement_ = 0;
  std::unique_ptr<CKL_Bitmap> working_;
  CKL_BitmapDevice working_device_;
};

class CReader_PushAnimation final : public CReader_TransitionAnimation {
 public:
  CReader_PushAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image, int32_t direction)
      : CReader_TransitionAnimation(device, image),
        direction_(direction >= 1 && direction <= 4 ? direction : 1),
        snapshot_(Snapshot(device, image, target_)) {
    step_count_ = direction_ <= 2 ? Width() / kSpeed : Height() / kSpeed;
  }

  void DrawStep(int32_t n) override {
    const int64_t s = static_cast<int64_t>(kSpeed) * n;
    const int64_t l = target_.left, t = target_.top, r = target_.right, b = target_.bottom;
    const int64_t w = Width(), h = Height();
    switch (direction_) {
      case 2:
        Blit(device_, image_, Rect(r - s, t, r, b), Pos(r - s), Pos(t));
        Blit(device_, snapshot_.get(), Rect(l, t, r - s, b), Pos(l - s), Pos(t));
        return;
      case 3:
        Blit(device_, image_, Rect(l, t, r, t + s), Pos(l), Pos(t + s - h));
        Blit(device_, snapshot_.get(), Rect(l, t + s, r, b), Pos(l), Pos(t + s));
        return;
      case 4:
        Blit(device_, image_, Rect(l, b - s, r, b), Pos(l), Pos(b - s));
        Blit(device_, snapshot_.get(), Rect(l, t, r, b - s), Pos(l), Pos(t - s));
        return;
      default:
        Blit(device_, image_, Rect(l, t, l + s, b), Pos(l + s - w), Pos(t));
        Blit(device_, snapshot_.get(), Rect(l + s, t, r, b), Pos(l + s), Pos(t));
        return;
    }
  }

 private:
  int32_t direction_;
  std::unique_ptr<CKL_Bitmap> snapshot_;
};

class CReader_CoverAnimation final : public CReader_TransitionAnimation {
 public:
  CReader_CoverAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image, int32_t direction)
      : CReader_TransitionAnimation(device, image),
        direction_(direction >= 1 && direction <= 8 ? direction : 1) {
    if (direction_ <= 2)
      step_count_ = Width();
    else if (direction_ <= 4)
      step_count_ = Height();
    else
      step_count_ = std::min(Width(), Height());
  }

  void DrawStep(int32_t n64) override {
    const int64_t n = n64;
    const int64_t l = target_.left, t = target_.top, r = target_.right, b = target_.bottom;
    const int64_t w = Width(), h = Height();
    switch (direction_) {
      case 1:
        return Draw(Rect(l, t, l + n, b), l + n - w, t);
      case 2:
        return Draw(Rect(r - n, t, r, b), r - n, t);
      case 3:
        return Draw(Rect(l, t, r, t + n), l, t + n - h);
      case 4:
        return Draw(Rect(l, b - n, r, b), l, b - n);
      default:
        break;
    }
    int64_t dx = 0, dy = 0;
    const bool narrow = w < h;
    switch (direction_) {
      case 5:
        if (narrow)
          dx = n - w, dy = w ? h * (n - w) / w : 0;
        else
          dy = n - h, dx = h ? w * (n - h) / h : 0;
        break;
      case 6:
        if (narrow)
          dx = w - n, dy = w ? h * (w - n) / w : 0;
        else
          dy = h - n, dx = h ? w * (h - n) / h : 0;
        break;
      case 7:
        if (narrow)
          dx = w - n, dy = w ? -(h * (w - n) / w) : 0;
        else
          dy = n - h, dx = h ? -(w * (n - h) / h) : 0;
        break;
      default:
        if (narrow)
          dx = n - w, dy = w ? -(h * (n - w) / w) : 0;
        else
          dy = h - n, dx = h ? -(w * (h - n) / h) : 0;
        break;
    }
    Draw(target_, l + dx, t + dy);
  }

 private:
  void Draw(const KL_RECT& clip, int64_t x, int64_t y) {
    Blit(device_, image_, clip, Pos(x), Pos(y));
  }

  int32_t direction_;
};

class CReader_UncoverAnimation final : public CReader_TransitionAnimation {
 public:
  CReader_UncoverAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image, int32_t direction)
      : CReader_TransitionAnimation(device, image),
        direction_(direction >= 1 && direction <= 8 ? direction : 1),
        snapshot_(Snapshot(device, image, target_)) {
    if (direction_ <= 2)
      step_count_ = Width();
    else if (direction_ <= 4)
      step_count_ = Height();
    else
      step_count_ = std::min(Width(), Height());
  }

  void DrawStep(int32_t n32) override {
    const int64_t n = n32;
    const int64_t l = target_.left, t = target_.top, r = target_.right, b = target_.bottom;
    const int64_t w = Width(), h = Height();
    switch (direction_) {
      case 1:
        DrawClipped(Rect(l, t, l + n, b));
        return Snap(Rect(l + n, t, r, b), l + n, t);
      case 2:
        DrawClipped(Rect(r - n, t, r, b));
        return Snap(Rect(l, t, r - n, b), l - n, t);
      case 3:
        DrawClipped(Rect(l, t, r, t + n));
        return Snap(Rect(l, t + n, r, b), l, t + n);
      case 4:
        DrawClipped(Rect(l, b - n, r, b));
        return Snap(Rect(l, t, r, b - n), l, t - n);
      default:
        break;
    }
    const bool narrow = w < h;
    const int64_t along_y = w ? h * n / w : 0;  // the y offset when w < h
    const int64_t along_x = h ? w * n / h : 0;  // the x offset otherwise
    int64_t dx, dy;
    switch (direction_) {
      case 5:
        dx = narrow ? n : along_x, dy = narrow ? along_y : n;
        break;
      case 6:
        dx = narrow ? -n : -along_x, dy = narrow ? -along_y : -n;
        break;
      case 7:
        dx = narrow ? -n : -along_x, dy = narrow ? along_y : n;
        break;
      default:
        dx = narrow ? n : along_x, dy = narrow ? -along_y : -n;
        break;
    }
    const int64_t x = l + dx, y = t + dy;
    path_.TrimPoints(0);
    KL_RECT visible;
    switch (direction_) {
      case 5:
        AddRect(path_, Rect(l, t, r, y));
        AddRect(path_, Rect(l, y, x, b));
        visible = Rect(x, y, r, b);
        break;
      case 6:
        AddRect(path_, Rect(x + w, t, r, b));
        AddRect(path_, Rect(l, y + h, x + w, b));
        visible = Rect(l, t, x + w, y + h);
        break;
      case 7:
        AddRect(path_, Rect(l, t, r, y));
        AddRect(path_, Rect(x + w, y, r, b));
        visible = Rect(l, y, x + w, b);
        break;
      default:
        AddRect(path_, Rect(l, t, x, b));
        AddRect(path_, Rect(x, y + h, r, b));
        visible = Rect(x, t, r, y + h);
        break;
    }
    DrawClipped(path_);
    Snap(visible, x, y);
  }

 private:
  void Snap(const KL_RECT& clip, int64_t x, int64_t y) {
    Blit(device_, snapshot_.get(), clip, Pos(x), Pos(y));
  }

  int32_t direction_;
  std::unique_ptr<CKL_Bitmap> snapshot_;
  CKL_PathData path_;
};

class CReader_FadeAnimation final : public CReader_TransitionAnimation {
 public:
  static constexpr int32_t kAlphaStep = 5;

  CReader_FadeAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image)
      : CReader_TransitionAnimation(device, image) {
    step_count_ = 255 / kAlphaStep;
    if (image) {
      clone_ = image->Clone();
      if (clone_ && !clone_->ConvertFormat(KL_DIB_Argb)) clone_.reset();
    }
  }

  void DrawStep(int32_t n) override {
    if (!clone_ || !device_) return;
    // The alpha wraps past 255 as the low byte of 5n.
    const int32_t alpha = static_cast<int32_t>(static_cast<uint32_t>(n) * kAlphaStep & 0xff);
    clone_->FillChannel(KL_CHANNEL_ALPHA, alpha);
    device_->SetDIBits(clone_.get(), target_.left, target_.top, KL_BLEND_NORMAL);
  }

 private:
  std::unique_ptr<CKL_Bitmap> clone_;
};

}  // namespace

std::unique_ptr<CReader_TransitionAnimation> Transitions_MakeAnimation(
    CReader_AnimationKind kind, CKL_RenderDevice* device, const CKL_Bitmap* image,
    const CReader_TransitionParams& params) {
  switch (kind) {
    case CReader_AnimationKind::kSplit:
      return std::make_unique<CReader_SplitAnimation>(device, image, params.dimension,
                                                      params.motion);
    case CReader_AnimationKind::kBlinds:
      return std::make_unique<CReader_BlindsAnimation>(device, image, params.dimension);
    case CReader_AnimationKind::kBox:
      return std::make_unique<CReader_BoxAnimation>(device, image, params.motion);
    case CReader_AnimationKind::kWipe:
      return std::make_unique<CReader_WipeAnimation>(device, image, params.direction);
    case CReader_AnimationKind::kDissolve:
      return std::make_unique<CReader_DissolveAnimation>(device, image);
    case CReader_AnimationKind::kGlitter:
      return std::make_unique<CReader_GlitterAnimation>(device, image, params.direction,
                                                        params.seed);
    case CReader_AnimationKind::kFly:
      return std::make_unique<CReader_FlyAnimation>(device, image, params.direction, params.scale);
    case CReader_AnimationKind::kPush:
      return std::make_unique<CReader_PushAnimation>(device, image, params.direction);
    case CReader_AnimationKind::kCover:
      return std::make_unique<CReader_CoverAnimation>(device, image, params.direction);
    case CReader_AnimationKind::kUncover:
      return std::make_unique<CReader_UncoverAnimation>(device, image, params.direction);
    case CReader_AnimationKind::kFade:
      return std::make_unique<CReader_FadeAnimation>(device, image);
  }
  return nullptr;
}
