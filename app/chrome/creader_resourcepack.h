// A resource-pack provider over a module's built-in resource data: texts
// by id, dialog and menu templates, cursor groups, bitmaps and PNG images.
// It is the resource module the language service reads a module's strings
// and dialogs from, and the image package the PNG loader reads.
#ifndef APP_CHROME_CREADER_RESOURCEPACK_H_
#define APP_CHROME_CREADER_RESOURCEPACK_H_

#include <memory>

#include "app/core/config/creader_resourcemodule.h"
#include "app/core/images/reader_images.h"
#include "platform/system/win_fwd.h"

class CReader_BuiltinResData;

namespace plat {
class ResourcePack;
}

class CReader_ResourcePack : public CReader_ResourceModule, public IReader_ImagePackage {
 public:
  // Returns an owned provider (end it with Release), or null for null data
  // or when out of memory. data is borrowed and must outlive the provider.
  static CReader_ResourcePack* Create(CReader_BuiltinResData* data);
  void Release();

  // Owned handles (DestroyCursor, DeleteObject, DestroyMenu); null when the
  // pack has no such entry or it does not decode.
  HCURSOR LoadCursor(uint32_t id);
  HBITMAP LoadBitmap(uint32_t id);
  HMENU LoadMenu(uint32_t id);

  // CReader_ResourceModule. Names and types are numbers (or the named
  // types of the pack format); handles stay valid for the provider's life.
  HRSRC FindResource(LPCWSTR name, LPCWSTR type) override;
  HGLOBAL LoadResource(HRSRC resource) override;
  LPVOID LockResource(HGLOBAL data) override;
  void UnlockResource(HGLOBAL) override {}
  BOOL FreeResource(HGLOBAL) override { return FALSE; }
  DWORD SizeofResource(HRSRC resource) override;
  bool LoadString(CKL_WideString& text, UINT id) override;

  // IReader_ImagePackage.
  void* FindEntry(KL_UINT32 id, KL_UINT32 type) override;
  KL_UINT32 GetEntrySize(void* entry) override;
  const void* LoadEntry(void* entry) override;
  void FreeEntry(void*) override {}

 private:
  explicit CReader_ResourcePack(std::unique_ptr<plat::ResourcePack> pack);
  ~CReader_ResourcePack() override;

  std::unique_ptr<plat::ResourcePack> pack_;
};

#endif  // APP_CHROME_CREADER_RESOURCEPACK_H_
