// One page of a book in the e-book layout engine: its sizes at zoom 1.0,
// its place in the current frame, the tiles it renders into and its
// content-box cache.
#ifndef EPUB_LAYOUT_CEPUB_LAYOUTPAGE_H_
#define EPUB_LAYOUT_CEPUB_LAYOUTPAGE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "platform/ebook/lectrix_api.h"

class CEPUB_LayoutEngine;
class CKL_BitmapDevice;
class CKL_GdiSectionBitmap;

// One rectangle of a visible page that the saved frame does not show.
struct CEPUB_PageTile {
  CEPUB_PageTile();
  ~CEPUB_PageTile();
  CEPUB_PageTile(const CEPUB_PageTile&) = delete;
  CEPUB_PageTile& operator=(const CEPUB_PageTile&) = delete;

  std::unique_ptr<CKL_GdiSectionBitmap> bitmap;
  std::unique_ptr<CKL_BitmapDevice> device;
  KL_RECT rect{};  // frame coordinates
};

class CEPUB_LayoutPage {
 public:
  CEPUB_LayoutPage(CEPUB_LayoutEngine* owner, int32_t index);
  virtual ~CEPUB_LayoutPage();
  CEPUB_LayoutPage(const CEPUB_LayoutPage&) = delete;
  CEPUB_LayoutPage& operator=(const CEPUB_LayoutPage&) = delete;

  // The rectangle in frame coordinates; refresh asks the mode object first.
  virtual KL_RECT GetRect(bool refresh);
  virtual bool IsVisible() const { return visible_ != 0; }
  virtual int32_t GetIndex() const { return index_; }
  virtual KL_RECT GetCellRect();

  int32_t DisplayWidth() const { return displayWidth_; }
  int32_t DisplayHeight() const { return displayHeight_; }
  float WidthPoints() const { return widthPoints_; }
  float HeightPoints() const { return heightPoints_; }
  int32_t RenderState() const { return renderState_; }
  size_t TileCount() const { return tiles_.size(); }

 private:
  friend class CEPUB_LayoutEngine;

  // The displayed size from the point size at the engine's resolution.
  void ComputeDisplaySize(int32_t rotation, int32_t dpiX, int32_t dpiY);

  int32_t displayHeight_ = 0;
  int32_t displayWidth_ = 0;
  float widthPoints_ = 0;
  float heightPoints_ = 0;
  YDP_HPAGE handle_ = nullptr;
  bool handleAsked_ = false;
  int32_t index_;
  int32_t visible_ = 0;
  CEPUB_LayoutEngine* owner_;
  KL_RECT rect_{};
  std::vector<std::unique_ptr<CEPUB_PageTile>> tiles_;
  int32_t renderState_ = 0;  // 0 not rendered in this frame, 2 done
  KL_RECT contentBox_{};
  float contentOriginX_ = 0;
  float contentOriginY_ = 0;
  int32_t contentComputed_ = 0;
  int32_t contentFound_ = 0;
};

#endif  // EPUB_LAYOUT_CEPUB_LAYOUTPAGE_H_
