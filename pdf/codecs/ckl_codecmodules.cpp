#include "pdf/codecs/ckl_codecmodules.h"

#include "pdf/codecs/ckl_basicmodule.h"
#include "pdf/codecs/ckl_bmpmodule.h"
#include "pdf/codecs/ckl_faxmodule.h"
#include "pdf/codecs/ckl_flatemodule.h"
#include "pdf/codecs/ckl_gifmodule.h"
#include "pdf/codecs/ckl_iccmodule.h"
#include "pdf/codecs/ckl_jbig2module.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/codecs/ckl_jpxmodule.h"
#include "pdf/codecs/ckl_pngmodule.h"
#include "pdf/codecs/ckl_tiffmodule.h"
#include "pdf/graphics/ckl_graphicsmodule.h"

CKL_CodecModules* CKL_CodecModules::New() { return new CKL_CodecModules; }

void CKL_CodecModules::Delete(CKL_CodecModules* modules) { delete modules; }

// Each module is allocated on its own; one that cannot be allocated stays
// null and the others are still made.
CKL_CodecModules::CKL_CodecModules() {
  basic_ = new CKL_BasicModule;
  fax_ = new CKL_FaxModule;
  jpeg_ = new CKL_JpegModule;
  jpx_ = new CKL_JpxModule;
  jbig2_ = new CKL_JBig2Module;
  icc_ = new CKL_IccModule;
  png_ = new CKL_PngModule;
  gif_ = new CKL_GifModule;
  bmp_ = new CKL_BmpModule;
  tiff_ = new CKL_TiffModule(icc_);
  flate_ = new CKL_FlateModule;
}

CKL_CodecModules::~CKL_CodecModules() {
  delete basic_;
  delete fax_;
  delete jpeg_;
  delete flate_;
  delete icc_;
  delete jpx_;
  delete jbig2_;
  delete tiff_;
  delete png_;
  delete gif_;
  delete bmp_;
}

void KL_SetGraphicsCodecModules(CKL_CodecModules* modules) {
  CKL_GraphicsModule* graphics = KL_GetGraphicsModule();
  if (!graphics) return;
  CKL_IccModule* icc = modules ? modules->GetIccModule() : nullptr;
  graphics->SetCodecModules(modules, icc);
}
