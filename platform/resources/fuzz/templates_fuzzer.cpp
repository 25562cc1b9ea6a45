// libFuzzer target over the template parsers. Input: one byte choosing the
// parser, then the template bytes (copied, so a read past them is seen).
// The test suite replays the templates of the compiled test pack and
// damaged variants through PlatTemplatesFuzzOne.
// Seeds: platform/resources/tests/data/templates_seeds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/resources/resource_templates.h"

int PlatTemplatesFuzzOne(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 10) {
    case 0: {
      plat::DialogTemplate d;
      plat::ParseDialogTemplate(bytes, &d);
      break;
    }
    case 1: {
      plat::MenuTemplate m;
      plat::ParseMenuTemplate(bytes, &m);
      break;
    }
    case 2: {
      std::vector<plat::Accelerator> a;
      plat::ParseAccelerators(bytes, &a);
      break;
    }
    case 3: {
      plat::ToolbarTemplate t;
      plat::ParseToolbar(bytes, &t);
      break;
    }
    case 4:
    case 5: {
      plat::IconGroup g;
      plat::ParseIconGroup(bytes, data[0] % 10 == 5, &g);
      break;
    }
    case 6: {
      plat::CursorImage c;
      plat::ParseCursorImage(bytes, &c);
      break;
    }
    case 7: {
      plat::VersionBlock v;
      plat::ParseVersionBlock(bytes, &v);
      size_t offset;
      uint32_t length;
      plat::FindVersionValue(bytes, u"\\StringFileInfo\\040904b0\\CompanyName", &offset, &length);
      plat::FindVersionValue(bytes, u"\\VarFileInfo\\Translation", &offset, &length);
      break;
    }
    case 8: {
      std::vector<std::u16string> s;
      plat::ParseStringBlock(bytes, &s);
      break;
    }
    case 9: {
      std::vector<plat::DialogInitEntry> e;
      plat::ParseDialogInit(bytes, &e);
      break;
    }
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatTemplatesFuzzOne(data, size);
}
#endif
