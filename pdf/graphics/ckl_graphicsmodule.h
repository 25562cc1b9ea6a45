// The graphics engine's process-wide state: the glyph-cache container, the
// lock around every FreeType call, the font manager, the codec module set
// the application gives it (with its ICC translator), and the platform
// record. Made once at start-up (KL_InitGraphicsEngine), after the codec
// module set and before any rendering; destroyed at shut-down.
#ifndef PDF_GRAPHICS_CKL_GRAPHICSMODULE_H_
#define PDF_GRAPHICS_CKL_GRAPHICSMODULE_H_

#include <memory>
#include <mutex>

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_CodecModules;
class CKL_FontCache;
class CKL_FontMgr;
class CKL_GdiplusExt;
class IKL_ExtFontProvider;
class IKL_IccTranslator;

// What the engine knows of the system it runs on. On Linux the NT flag is
// always set. The GDI+ extension lives above the core (pdf/devices), which
// installs it through SetGdiplusExt; until then, or after it is uninstalled,
// the record says "not loaded" and every GDI+ route falls back to the plain
// one.
class CKL_WinPlatform : public CKL_Object {
 public:
  bool IsNT() const { return is_nt_; }
  // Borrowed: the GDI+ extension, or null when it is not loaded; valid until
  // SetGdiplusExt replaces it or the record is destroyed.
  CKL_GdiplusExt* GetGdiplusExt() const { return gdiplus_ext_.get(); }
  bool IsGdiplusLoaded() const { return gdiplus_ext_ != nullptr; }
  // Makes the record own ext (null uninstalls), destroyed through destroy
  // when the record goes or another extension replaces it.
  void SetGdiplusExt(CKL_GdiplusExt* ext, void (*destroy)(CKL_GdiplusExt*)) {
    gdiplus_ext_ = std::unique_ptr<CKL_GdiplusExt, void (*)(CKL_GdiplusExt*)>(ext, destroy);
  }

 private:
  friend class CKL_GraphicsModule;

  bool is_nt_ = true;
  std::unique_ptr<CKL_GdiplusExt, void (*)(CKL_GdiplusExt*)> gdiplus_ext_{nullptr, nullptr};
};

class CKL_GraphicsModule : public CKL_Object {
 public:
  // Destroys, in this order: the glyph-cache container, the font manager,
  // the FreeType lock, the platform record.
  ~CKL_GraphicsModule();
  CKL_GraphicsModule(const CKL_GraphicsModule&) = delete;
  CKL_GraphicsModule& operator=(const CKL_GraphicsModule&) = delete;

  // Borrowed: the glyph-cache container, made on the first call (safe
  // against concurrent first calls); valid until the module is destroyed.
  // Null only when memory runs out.
  CKL_FontCache* GetFontCache();

  // Borrowed: the lock held around every FreeType call; valid while the
  // module lives.
  CKL_CriticalSection* GetFreeTypeLock() { return &freetype_lock_; }

  // Borrowed: the provider asked for fonts without a face; null unless set.
  IKL_ExtFontProvider* GetExtFontProvider() const { return ext_font_provider_; }
  void SetExtFontProvider(IKL_ExtFontProvider* provider) { ext_font_provider_ = provider; }

  // Borrowed: the font manager KL_InitGraphicsEngine made, or the one
  // SetFontMgr installed (null allowed).
  CKL_FontMgr* GetFontMgr() const { return font_mgr_.get(); }
  // Makes the module own mgr (null allowed), destroyed through destroy when
  // the module goes or another manager replaces it.
  void SetFontMgr(CKL_FontMgr* mgr, void (*destroy)(CKL_FontMgr*));

  // Stores the application's codec module set (borrowed; it must outlive
  // its use here) and the ICC translator serving the engine's colour
  // conversions (null: no ICC module). pdf/codecs calls this through
  // KL_SetGraphicsCodecModules, which supplies the set's translator.
  void SetCodecModules(CKL_CodecModules* modules, IKL_IccTranslator* icc) {
    codec_modules_ = modules;
    icc_translator_ = icc;
  }
  // Borrowed: the codec module set, or null.
  CKL_CodecModules* GetCodecModules() const { return codec_modules_; }
  // Borrowed: the ICC translator, or null when there is no ICC module.
  IKL_IccTranslator* GetIccTranslator() const { return icc_translator_; }

  // Borrowed: the platform record, null outside InitPlatform ..
  // DestroyPlatform.
  CKL_WinPlatform* GetPlatform() const { return platform_.get(); }
  // Makes the platform record (NT flag set, GDI+ not loaded) and installs
  // the system font source into the font manager.
  void InitPlatform();
  void DestroyPlatform();

 private:
  friend bool KL_InitGraphicsEngine();
  CKL_GraphicsModule();

  struct FontCacheDeleter {
    void operator()(CKL_FontCache* cache) const;
  };

  std::unique_ptr<CKL_FontCache, FontCacheDeleter> font_cache_;
  std::once_flag font_cache_once_;
  CKL_CriticalSection freetype_lock_;
  IKL_ExtFontProvider* ext_font_provider_ = nullptr;
  std::unique_ptr<CKL_FontMgr, void (*)(CKL_FontMgr*)> font_mgr_{nullptr, nullptr};
  CKL_CodecModules* codec_modules_ = nullptr;
  IKL_IccTranslator* icc_translator_ = nullptr;
  std::unique_ptr<CKL_WinPlatform> platform_;
};

// Makes the module and its platform record. Called once by the
// application's start-up, right after it made the codec module set; it then
// stores the set in the module. False when memory runs out or the engine is
// already running.
bool KL_InitGraphicsEngine();
// Borrowed: the module; null before KL_InitGraphicsEngine and after
// KL_DestroyGraphicsEngine.
CKL_GraphicsModule* KL_GetGraphicsModule();
// Destroys the module and clears the global pointer; called once at
// shut-down, after the page-rendering modules are released.
void KL_DestroyGraphicsEngine();

#endif  // PDF_GRAPHICS_CKL_GRAPHICSMODULE_H_
