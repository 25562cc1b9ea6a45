// The resource package: a provider opened over a module's resource data
// (IReader_ResourceData) that offers what the Win32 resource calls offer
// (find, load, lock, size, free, enumerate) and typed getters that make a
// bitmap, cursor, icon, menu, string, toolbar, dialog, accelerator table or
// dialog bar from an entry. A provider is opened for a short task and
// released at once; it keeps nothing but the four values of its data.
#ifndef APP_CHROME_CREADER_RESOURCEPACK_H_
#define APP_CHROME_CREADER_RESOURCEPACK_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/core/config/creader_resourcemodule.h"
#include "app/core/images/reader_images.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

class FwDialog;
class FwDialogBar;
class FwWnd;
class IReader_ResourceData;
class KitToolbar;
struct DLGTEMPLATE;

namespace plat {
class ResourcePack;
}

// The enumeration callbacks; a name or type is an integer id carried in a
// name-sized argument (MAKEINTRESOURCE). Answer FALSE to stop (the names'
// walk of the package ignores the answer).
using Reader_EnumResLangProc = BOOL (*)(LPCWSTR type, LPCWSTR name, WORD language,
                                        LONG_PTR context);
using Reader_EnumResNameProc = BOOL (*)(LPCWSTR type, LPWSTR name, LONG_PTR context);
using Reader_EnumResTypeProc = BOOL (*)(LPWSTR type, LONG_PTR context);

// A resource provider. Every operation of the base does nothing and
// answers 0, null or the empty string; Release deletes the provider. Each
// getter has two forms: the first takes the id as a resource name and
// hands everything to the second.
class IReader_ResourceProvider {
 public:
  virtual ~IReader_ResourceProvider() = default;
  virtual void Release() { delete this; }

  virtual BOOL EnumResourceLanguages(LPCWSTR, LPCWSTR, Reader_EnumResLangProc, LONG_PTR) {
    return FALSE;
  }
  virtual BOOL EnumResourceNames(LPCWSTR, Reader_EnumResNameProc, LONG_PTR) { return FALSE; }
  virtual BOOL EnumResourceTypes(Reader_EnumResTypeProc, LONG_PTR) { return FALSE; }
  virtual HRSRC FindResource(LPCWSTR, LPCWSTR) { return nullptr; }
  virtual HRSRC FindResourceEx(LPCWSTR, LPCWSTR, WORD) { return nullptr; }
  virtual HGLOBAL LoadResource(HRSRC) { return nullptr; }
  virtual LPVOID LockResource(HGLOBAL) { return nullptr; }
  virtual void UnlockResource(HGLOBAL) {}
  virtual BOOL FreeResource(HGLOBAL) { return FALSE; }
  virtual DWORD SizeofResource(HRSRC) { return 0; }
  virtual HBITMAP LoadBitmap(LPCWSTR) { return nullptr; }
  virtual HBITMAP LoadBitmap(UINT) { return nullptr; }
  virtual HCURSOR LoadCursor(LPCWSTR) { return nullptr; }
  virtual HCURSOR LoadCursor(UINT) { return nullptr; }
  virtual HICON LoadIcon(LPCWSTR) { return nullptr; }
  virtual HICON LoadIcon(UINT) { return nullptr; }
  virtual HMENU LoadMenu(LPCWSTR) { return nullptr; }
  virtual HMENU LoadMenu(UINT) { return nullptr; }
  virtual CKL_WideString LoadString(CKL_WideString&, LPCWSTR) { return CKL_WideString(); }
  virtual CKL_WideString LoadString(CKL_WideString&, UINT) { return CKL_WideString(); }
  virtual BOOL LoadToolBar(KitToolbar*, LPCWSTR) { return FALSE; }
  virtual BOOL LoadToolBar(KitToolbar*, UINT) { return FALSE; }
  virtual const DLGTEMPLATE* InitModalDialog(FwDialog*, LPCWSTR, FwWnd*) { return nullptr; }
  virtual const DLGTEMPLATE* InitModalDialog(FwDialog*, UINT, FwWnd*) { return nullptr; }
  virtual BOOL CreateDialogIndirect(FwDialog*, LPCWSTR, FwWnd*) { return FALSE; }
  virtual BOOL CreateDialogIndirect(FwDialog*, UINT, FwWnd*) { return FALSE; }
  virtual HACCEL LoadAccelerators(LPCWSTR) { return nullptr; }
  virtual HACCEL LoadAccelerators(UINT) { return nullptr; }

 protected:
  IReader_ResourceProvider() = default;
};

// The package provider. It is also the resource module the language
// services read a module's strings and dialogs from, and the picture
// package the PNG helpers read.
//
// Handles are the 1-based positions of entries. The payload of every getter
// is unpacked anew and checked against what it announces before it is
// read: a payload that does not hold its counts reads as absent.
class CReader_ResourcePack : public IReader_ResourceProvider,
                             public CReader_ResourceModule,
                             public IReader_ImagePackage {
 public:
  // Returns an owned provider (end it with Release), or null for null data
  // or when out of memory. The data object may go once this returns; the
  // arrays it names must outlive the provider.
  static CReader_ResourcePack* Create(IReader_ResourceData* data);

  // No entries: always 0.
  BOOL EnumResourceLanguages(LPCWSTR type, LPCWSTR name, Reader_EnumResLangProc callback,
                             LONG_PTR context) override;
  // callback(type, id, context) for every entry of the type, in directory
  // order, whatever it answers; 1.
  BOOL EnumResourceNames(LPCWSTR type, Reader_EnumResNameProc callback, LONG_PTR context) override;
  // callback(type, context) once per type (cut to 16 bits), in the order of
  // its first entry; 0.
  BOOL EnumResourceTypes(Reader_EnumResTypeProc callback, LONG_PTR context) override;
  // The first entry with this id and type, even one of size 0; null when
  // none. Names and types are integer ids (MAKEINTRESOURCE, 16 bits), ids in
  // the text form "#n" (any 32-bit id), or the pack format's named types.
  HRSRC FindResource(LPCWSTR name, LPCWSTR type) override;
  // FindResource; the language is ignored.
  HRSRC FindResourceEx(LPCWSTR name, LPCWSTR type, WORD language) override;
  // Returns an owned copy of the unpacked payload (release with
  // FreeResource); null for null, an entry of size 0 or a damaged payload.
  HGLOBAL LoadResource(HRSRC resource) override;
  LPVOID LockResource(HGLOBAL data) override;
  void UnlockResource(HGLOBAL data) override;
  // Frees what LoadResource gave; 0 for null.
  BOOL FreeResource(HGLOBAL data) override;
  // The unpacked size; 0 for null or no payload.
  DWORD SizeofResource(HRSRC resource) override;

  // Owned handles (DeleteObject, DestroyCursor, DestroyIcon, DestroyMenu,
  // DestroyAcceleratorTable); null when absent or damaged.
  HBITMAP LoadBitmap(LPCWSTR name) override;
  HBITMAP LoadBitmap(UINT id) override;
  HCURSOR LoadCursor(LPCWSTR name) override;
  HCURSOR LoadCursor(UINT id) override;
  HICON LoadIcon(LPCWSTR name) override;
  HICON LoadIcon(UINT id) override;
  HMENU LoadMenu(LPCWSTR name) override;
  HMENU LoadMenu(UINT id) override;
  // String id (block id / 16 + 1, index id mod 16) into result, which is
  // also answered; empty when absent.
  CKL_WideString LoadString(CKL_WideString& result, LPCWSTR name) override;
  CKL_WideString LoadString(CKL_WideString& result, UINT id) override;
  // The toolbar's buttons, sizes and system-coloured bitmap from the type
  // 241 entry and the bitmap of the same id. Nonzero when the bitmap was
  // set; 0 when the entry is missing or the buttons cannot be set.
  BOOL LoadToolBar(KitToolbar* toolbar, LPCWSTR name) override;
  BOOL LoadToolBar(KitToolbar* toolbar, UINT id) override;
  // Binds the template to the dialog for DoModal. Returns the owned
  // template (it must outlive the dialog's run; release with FreeResource),
  // or null.
  const DLGTEMPLATE* InitModalDialog(FwDialog* dialog, LPCWSTR name, FwWnd* parent) override;
  const DLGTEMPLATE* InitModalDialog(FwDialog* dialog, UINT id, FwWnd* parent) override;
  // Creates the modeless dialog from the template; nonzero on success.
  BOOL CreateDialogIndirect(FwDialog* dialog, LPCWSTR name, FwWnd* parent) override;
  BOOL CreateDialogIndirect(FwDialog* dialog, UINT id, FwWnd* parent) override;
  HACCEL LoadAccelerators(LPCWSTR name) override;
  HACCEL LoadAccelerators(UINT id) override;
  // Makes the bar a child of parent from the dialog template; 1 when made.
  virtual BOOL CreateDialogBar(FwDialogBar* bar, FwWnd* parent, LPCWSTR name, UINT style,
                               UINT control_id);
  virtual BOOL CreateDialogBar(FwDialogBar* bar, FwWnd* parent, UINT template_id, UINT style,
                               UINT control_id);

  // IReader_ImagePackage: the layer's cached payloads, borrowed for the
  // provider's life.
  void* FindEntry(KL_UINT32 id, KL_UINT32 type) override;
  KL_UINT32 GetEntrySize(void* entry) override;
  const void* LoadEntry(void* entry) override;
  void FreeEntry(void*) override {}

  // True over a pack compiled into the program.
  bool HasLastingEntries() override { return owned_ == nullptr; }

  // The four values copied from the data source.
  const uint32_t* GetDirectory() const { return directory_; }
  const uint8_t* GetData() const { return data_; }
  uint32_t GetDirectoryLength() const { return directory_length_; }
  uint32_t GetDataSize() const { return data_size_; }

 protected:
  CReader_ResourcePack(const uint32_t* directory, const uint8_t* data, uint32_t directory_length,
                       uint32_t data_size, std::unique_ptr<plat::ResourcePack> owned,
                       const plat::ResourcePack* pack);
  ~CReader_ResourcePack() override;

 private:
  const uint32_t* directory_;
  const uint8_t* data_;
  uint32_t directory_length_;
  uint32_t data_size_;
  std::unique_ptr<plat::ResourcePack> owned_;  // null over a compiled pack
  const plat::ResourcePack* pack_;             // owned_ or the compiled pack
};

// One entry's payload loaded from a provider, locked for reading, and
// unlocked and freed when this goes. The provider must outlive it.
class CReader_LoadedResource {
 public:
  CReader_LoadedResource(IReader_ResourceProvider* provider, HRSRC resource);
  ~CReader_LoadedResource();
  CReader_LoadedResource(const CReader_LoadedResource&) = delete;
  CReader_LoadedResource& operator=(const CReader_LoadedResource&) = delete;

  // The bytes, null when the entry is absent, empty or damaged (size 0).
  const void* GetData() const { return data_; }
  DWORD GetSize() const { return data_ ? size_ : 0; }

 private:
  IReader_ResourceProvider* provider_;
  HGLOBAL loaded_ = nullptr;
  const void* data_ = nullptr;
  DWORD size_ = 0;
};

// A copy of the dialog template `id` of the provider, empty when it has
// none: a dialog made from the copy outlives the provider.
std::vector<uint8_t> Reader_CopyDialogTemplate(IReader_ResourceProvider* provider, uint32_t id);

// Makes the built-in picture set the program's picture package: each
// lookup of Reader_LoadPackImage opens a provider over the set and releases
// it when the entry is freed. Uninstalling leaves no package.
void Reader_InstallBuiltinPictures();
void Reader_UninstallBuiltinPictures();
// Borrowed: the built-in picture set, which lives as long as the program
// whatever package is installed. Never fails.
IReader_ImagePackage* Reader_BuiltinPictures();
// A picture of the program's package as a premultiplied DIB section, owned
// by the caller (DeleteObject); null when there is no such picture. Before
// the program installs its package (a look made early, or in a test) the
// built-in set is installed for this load only.
HBITMAP Reader_LoadPictureSection(KL_UINT32 id);

// Makes the toolbar bitmap of a type-2 payload: its 16 colour entries for
// black, 0x808080, 0xC0C0C0 and white take the button text, shadow, face
// and highlight colours (with monochrome, the three lighter ones white);
// the pixels go one to one into a bitmap compatible with the screen.
// Returns an owned bitmap (DeleteObject), or null when the payload is not a
// 4-bit bitmap that holds its pixels.
HBITMAP Reader_LoadSysColorBitmap(const void* payload, DWORD size, bool monochrome);
// Reader_LoadSysColorBitmap of the type-2 entry `id` of the pack, made the
// toolbar's bitmap. Nonzero on success.
BOOL Reader_SetToolBarBitmap(KitToolbar* toolbar, CReader_ResourcePack* pack, UINT id);

#endif  // APP_CHROME_CREADER_RESOURCEPACK_H_
