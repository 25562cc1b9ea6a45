// The 2-D graphics layer over a render device on which XFA widgets draw.
// This is its first, least form: it binds to a device and answers for it;
// the drawing operations come with the widget library.
#ifndef XFA_WIDGETS_GRAPHICS_CKL_GRAPHICS_H_
#define XFA_WIDGETS_GRAPHICS_CKL_GRAPHICS_H_

#include <cstdint>

class CKL_RenderDevice;

class CKL_Graphics {
 public:
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kNullArgument = -100;
  static constexpr int32_t kAlreadyCreated = -200;

  CKL_Graphics() = default;
  virtual ~CKL_Graphics() = default;
  CKL_Graphics(const CKL_Graphics&) = delete;
  CKL_Graphics& operator=(const CKL_Graphics&) = delete;

  // Binds the graphics to a device (borrowed: it must outlive the
  // graphics). kNullArgument for a null device, kAlreadyCreated when bound.
  virtual int32_t Create(CKL_RenderDevice* device, bool antialias) {
    if (!device) return kNullArgument;
    if (device_) return kAlreadyCreated;
    device_ = device;
    antialias_ = antialias;
    return kOk;
  }
  CKL_RenderDevice* GetRenderDevice() const { return device_; }
  bool IsAntialiased() const { return antialias_; }

 private:
  CKL_RenderDevice* device_ = nullptr;
  bool antialias_ = false;
};

#endif  // XFA_WIDGETS_GRAPHICS_CKL_GRAPHICS_H_
