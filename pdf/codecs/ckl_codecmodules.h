// The set of codec modules: the one object through which the rest of the
// program reaches every image codec. The application makes one long-lived set
// at start-up; features that handle a single image file may make a short-lived
// one of their own.
#ifndef PDF_CODECS_CKL_CODECMODULES_H_
#define PDF_CODECS_CKL_CODECMODULES_H_

#include "base/kl_memory.h"

class CKL_BasicModule;
class CKL_FaxModule;
class CKL_JpegModule;
class CKL_JpxModule;
class CKL_JBig2Module;
class CKL_IccModule;
class CKL_FlateModule;
class CKL_PngModule;
class CKL_GifModule;
class CKL_BmpModule;
class CKL_TiffModule;
class CKL_ImageFileDecoder;

class CKL_CodecModules : public CKL_Object {
 public:
  // Returns an owned set with every module constructed; release with
  // Delete. A module whose allocation failed is null (callers test each
  // module before use). Null only when the set itself cannot be allocated.
  static CKL_CodecModules* New();
  // Destroys the modules, then the set. A null set is ignored.
  static void Delete(CKL_CodecModules* modules);

  CKL_CodecModules(const CKL_CodecModules&) = delete;
  CKL_CodecModules& operator=(const CKL_CodecModules&) = delete;

  // Borrowed: each valid until Delete; null when the module is missing.
  CKL_BasicModule* GetBasicModule() const { return basic_; }
  CKL_FaxModule* GetFaxModule() const { return fax_; }
  CKL_JpegModule* GetJpegModule() const { return jpeg_; }
  CKL_JpxModule* GetJpxModule() const { return jpx_; }
  CKL_JBig2Module* GetJBig2Module() const { return jbig2_; }
  CKL_IccModule* GetIccModule() const { return icc_; }
  CKL_FlateModule* GetFlateModule() const { return flate_; }
  CKL_PngModule* GetPngModule() const { return png_; }
  CKL_GifModule* GetGifModule() const { return gif_; }
  CKL_BmpModule* GetBmpModule() const { return bmp_; }
  CKL_TiffModule* GetTiffModule() const { return tiff_; }

  // A new progressive image-file decoder over these modules (null when
  // memory runs out); delete it through its virtual destructor.
  CKL_ImageFileDecoder* NewImageFileDecoder();

 private:
  CKL_CodecModules();
  ~CKL_CodecModules();

  // Owned. Raw pointers because the modules are created and destroyed in
  // fixed orders that differ from this field order.
  CKL_BasicModule* basic_ = nullptr;
  CKL_FaxModule* fax_ = nullptr;
  CKL_JpegModule* jpeg_ = nullptr;
  CKL_JpxModule* jpx_ = nullptr;
  CKL_JBig2Module* jbig2_ = nullptr;
  CKL_IccModule* icc_ = nullptr;
  CKL_FlateModule* flate_ = nullptr;
  CKL_PngModule* png_ = nullptr;
  CKL_GifModule* gif_ = nullptr;
  CKL_BmpModule* bmp_ = nullptr;
  CKL_TiffModule* tiff_ = nullptr;
};

// Stores modules (null allowed) in the graphics module, with its ICC module
// as the engine's ICC translator (none when the set or the module is
// missing). The application calls it after KL_InitGraphicsEngine; nothing
// happens while the graphics engine is not running.
void KL_SetGraphicsCodecModules(CKL_CodecModules* modules);

#endif  // PDF_CODECS_CKL_CODECMODULES_H_
