// The PDF core's process-wide module registry: the codec module set, the
// render and page-data modules, security handlers by filter name, the read
// buffer size of the object parsers and the add-on notifications.
#ifndef PDF_DOCUMENT_CPDF_MODULEREGISTRY_H_
#define PDF_DOCUMENT_CPDF_MODULEREGISTRY_H_

#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_mapbytestringtoptr.h"
#include "base/ckl_privatedata.h"
#include "base/ckl_stringview.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_pagemodule.h"
#include "pdf/document/cpdf_rendermodule.h"
#include "pdf/document/fwd.h"

class CKL_CodecModules;
class CKL_FaxModule;
class CKL_FlateModule;
class CKL_IccModule;
class CKL_JBig2Module;
class CKL_JpegModule;
class CKL_JpxModule;
class CPDF_FontGlobals;

// The application creates the registry at start-up, installs the full
// page-data and render modules, the codec module set and its add-on
// handler, all on the interface thread before any document is opened or
// worker started; afterwards the registry is only read, from any thread.
class CPDF_ModuleRegistry {
 public:
  // Read buffer size of the object parsers, in bytes.
  static constexpr KL_INT32 kDefaultFileBufferSize = 512;
  // Security handler parameters are stored under this prefix followed by
  // the filter name.
  static constexpr const char kSecurityParamPrefix[] = "_param_";
  // Display names of the add-ons the core knows.
  static constexpr const char kCJKAddOnName[] = "Eastern Asian Language Support";
  static constexpr const char kDecoderAddOnName[] = "JPEG2000 and JBIG2 Image Decoders";

  // Makes a new security handler, owned by the caller, from the parameter
  // registered with the factory (null when none was).
  using SecurityHandlerFactory = CPDF_SecurityHandler* (*)(void* param);
  // Told the display name of an add-on whose data is missing; a non-zero
  // answer asks the caller to try once more at once.
  using AddOnMissingHandler = KL_INT32 (*)(const CKL_ByteString& name);

  // Creates the process-wide registry. True when it exists afterwards (a
  // second call keeps the first registry); false when memory runs out.
  static bool CreateInstance();
  // Destroys the process-wide registry and its modules. Nothing when there
  // is none.
  static void DestroyInstance();
  // Borrowed: the process-wide registry, valid until DestroyInstance; null
  // before CreateInstance.
  static CPDF_ModuleRegistry* Instance();

  // A registry with the base render and page-data modules (which make
  // nothing), no codec module set and no handlers. When memory runs out the
  // modules are null, and CreateInstance refuses such a registry.
  CPDF_ModuleRegistry();
  ~CPDF_ModuleRegistry();
  CPDF_ModuleRegistry(const CPDF_ModuleRegistry&) = delete;
  CPDF_ModuleRegistry& operator=(const CPDF_ModuleRegistry&) = delete;

  KL_INT32 GetFileBufferSize() const { return file_buffer_size_; }

  // Borrowed: the codec module set must outlive its use through the
  // registry (the application deletes it after the registry). Null removes
  // it.
  void SetCodecModules(CKL_CodecModules* modules) { codec_modules_ = modules; }
  // Borrowed: the codec module set, or null when none is installed.
  CKL_CodecModules* GetCodecModules() const { return codec_modules_; }
  // Borrowed: the modules of the codec module set, each null when the set
  // or that module is missing.
  CKL_JpegModule* JpegModule() const;
  CKL_FaxModule* FaxModule() const;
  CKL_FlateModule* FlateModule() const;
  CKL_JpxModule* JpxModule() const;
  CKL_JBig2Module* Jbig2Module() const;
  CKL_IccModule* IccModule() const;

  // Take the module over and destroy the previous one. A null module is
  // ignored.
  void InitRenderModule(CPDF_RenderModule* module);
  void InitPageModule(CPDF_PageModule* module);
  // Borrowed: the modules, valid until replaced or the registry dies.
  CPDF_RenderModule* GetRenderModule() const { return render_module_.get(); }
  CPDF_PageModule* GetPageModule() const { return page_module_.get(); }
  // Borrowed: the page module's font globals (null for the base module),
  // after registering the Simplified Chinese CMap data built into the
  // program in them. The application calls it once at start-up.
  CPDF_FontGlobals* GetFontGlobals() const;

  // Registers the factory under the filter name, replacing an earlier one;
  // a given param is kept under kSecurityParamPrefix + name and handed to the
  // factory (a null param keeps what was registered before). A null factory
  // removes the name's factory and leaves its parameter. False for a name
  // that starts with kSecurityParamPrefix (it would be taken for a
  // parameter) or when memory runs out.
  bool RegisterSecurityHandler(const CKL_ByteStringView& filter, SecurityHandlerFactory factory,
                               void* param);
  // Returns an owned handler made by the factory registered under exactly
  // that filter name; null when none is registered (names that start with
  // kSecurityParamPrefix never are) or the factory makes none.
  CPDF_SecurityHandler* NewSecurityHandler(const CKL_ByteStringView& filter) const;

  // The handler is a plain function, kept until replaced; null removes it.
  void SetAddOnMissingHandler(AddOnMissingHandler handler) { add_on_missing_ = handler; }
  // The handler's answer for the add-on's display name; 0 without a
  // handler.
  KL_INT32 NotifyAddOnMissing(const CKL_ByteString& name) const;
  // The path of an add-on data file: the folder of the program file, "/"
  // and the file name (the file name alone when the program's folder cannot
  // be found). No add-on folders are configured in this program, so the
  // module name does not change the folder.
  void GetAddOnFilePath(CKL_ByteString& path, const CKL_ByteStringView& module,
                        const CKL_ByteStringView& file) const;

  // Notices of unsupported features (such as code 2, "Unsupported Blend
  // Type"). This program installs no receiver for them: the notice goes
  // nowhere and the answer is 0.
  KL_INT32 ReportUnsupported(KL_INT32 code, const CKL_ByteStringView& text) const { return 0; }

  // Borrowed: per-module data attached to the registry, and a lock for its
  // users; both valid while the registry lives.
  CKL_PrivateData* GetPrivateData() { return &private_data_; }
  CKL_CriticalSection* GetLock() { return &lock_; }

 private:
  KL_INT32 file_buffer_size_ = kDefaultFileBufferSize;
  CKL_CodecModules* codec_modules_ = nullptr;
  std::unique_ptr<CPDF_RenderModule> render_module_;
  std::unique_ptr<CPDF_PageModule> page_module_;
  AddOnMissingHandler add_on_missing_ = nullptr;
  // Filter name -> factory; kSecurityParamPrefix + name -> parameter.
  CKL_MapByteStringToPtr security_handlers_;
  CKL_PrivateData private_data_;
  CKL_CriticalSection lock_;
};

// Tells the core that an add-on became available: kCJKAddOnName has the
// page-data module reload its CJK data, kDecoderAddOnName goes to the render
// module's hook; other names (compared exactly) and a null registry do
// nothing.
void PDF_NotifyAddOnAvailable(CPDF_ModuleRegistry* registry, const CKL_ByteStringView& name);

#endif  // PDF_DOCUMENT_CPDF_MODULEREGISTRY_H_
