// libFuzzer target over the resource package provider. Input: one byte n,
// then n directory entries of 16 bytes, then the payload block
// (platform/resources/fuzz/pack_fuzz_input.h: with bit 7 of n set, stored
// payloads keep valid checksums, so changed contents reach the loaders). Every entry
// goes through each getter that needs no window, and both enumerations
// run; nothing may read outside the input. The test suite replays the
// compiled test pack and damaged variants of it through ChromeRespackFuzzOne.
// Seeds: app/chrome/tests/data/respack_seeds (the test pack in this layout).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "base/fuzz/fuzz_entry.h"
#include "platform/framework/fw_dialog.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/resources/fuzz/pack_fuzz_input.h"
#include "platform/win/win_accel.h"
#include "platform/win/win_menu.h"

namespace chrome_respack_fuzzer {

class InputData : public IReader_ResourceData {
 public:
  InputData(std::vector<uint32_t> directory, std::vector<uint8_t> data)
      : directory_(std::move(directory)), data_(std::move(data)) {}
  const uint32_t* GetDirectory() override { return directory_.data(); }
  uint32_t GetDirectoryLength() override { return static_cast<uint32_t>(directory_.size()); }
  const uint8_t* GetData() override { return data_.empty() ? &empty_ : data_.data(); }
  uint32_t GetDataSize() override { return static_cast<uint32_t>(data_.size()); }

 private:
  std::vector<uint32_t> directory_;
  std::vector<uint8_t> data_;  // a copy, so a read past it is a heap overflow
  uint8_t empty_ = 0;
};

BOOL CountName(LPCWSTR, LPWSTR, LONG_PTR context) {
  ++*reinterpret_cast<size_t*>(context);
  return TRUE;
}

BOOL CountType(LPWSTR, LONG_PTR context) {
  ++*reinterpret_cast<size_t*>(context);
  return TRUE;
}

}  // namespace chrome_respack_fuzzer

int ChromeRespackFuzzOne(const uint8_t* data, size_t size) {
  using namespace chrome_respack_fuzzer;
  // An empty input is an empty pack: no directory and no payload block.
  pack_fuzz::Input read = pack_fuzz::ReadInput(data, size, 4);
  const std::vector<uint32_t> directory = read.directory;
  InputData input(std::move(read.directory), std::move(read.block));
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&input);
  if (!pack) return 0;
  size_t total = 0;
  for (size_t i = 0; i + 3 < directory.size(); i += 4) {
    const UINT id = directory[i];
    const UINT type = directory[i + 1];
    HRSRC handle = reinterpret_cast<HRSRC>(static_cast<uintptr_t>(i / 4 + 1));
    HGLOBAL loaded = pack->LoadResource(handle);
    total += pack->SizeofResource(handle);
    pack->FreeResource(loaded);
    CKL_WideString text;
    for (UINT k = 0; k < 16 && type == 6 && id > 0; ++k)
      total += pack->LoadString(text, (id - 1) * 16 + k).GetLength();
    if (HBITMAP bitmap = pack->LoadBitmap(id)) DeleteObject(bitmap);
    if (HCURSOR cursor = pack->LoadCursor(id)) DestroyCursor(cursor);
    if (HICON icon = pack->LoadIcon(id)) DestroyIcon(icon);
    if (HMENU menu = pack->LoadMenu(id)) DestroyMenu(menu);
    if (HACCEL table = pack->LoadAccelerators(id)) DestroyAcceleratorTable(table);
    KitToolbar toolbar;
    total += pack->LoadToolBar(&toolbar, id);
    FwDialog dialog;
    if (const DLGTEMPLATE* bound = pack->InitModalDialog(&dialog, id, nullptr))
      pack->FreeResource(const_cast<DLGTEMPLATE*>(bound));
  }
  size_t seen = 0;
  pack->EnumResourceTypes(CountType, reinterpret_cast<LONG_PTR>(&seen));
  for (UINT type : {2u, 6u, 10u, 241u})
    pack->EnumResourceNames(reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(type)), CountName,
                            reinterpret_cast<LONG_PTR>(&seen));
  pack->Release();
  return total + seen > 0 ? 0 : 0;
}

KL_FUZZ_TEST_ONE_INPUT(ChromeRespackFuzzOne)
