#include "bench/pdfprobe_text.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_layouttextextractor.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagechars.h"

namespace pdfprobe_text {

constexpr int kExitMissing = 6;

void AppendUtf8(std::string& out, KL_DWORD c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

CPDF_Dictionary* PageDict(CPDF_Document* document, long page_number) {
  CPDF_Dictionary* page = page_number >= 1 && page_number <= document->PageCount()
                              ? document->PageDictAt(static_cast<KL_INT32>(page_number - 1))
                              : nullptr;
  if (!page) std::fprintf(stderr, "error: %d no page %ld\n", kExitMissing, page_number);
  return page;
}

}  // namespace pdfprobe_text

int PDFProbe_Text(CPDF_Document* document, long page_number) {
  using namespace pdfprobe_text;
  CPDF_Dictionary* page = PageDict(document, page_number);
  if (!page) return pdfprobe_text::kExitMissing;
  CKL_WideStringArray lines;
  PDF_ExtractPageText(lines, document, page, 80, 1 | 2 | 4 | 8);
  for (KL_INT32 i = 0; i < lines.GetSize(); ++i) {
    const CKL_WideString& line = lines[i];
    std::string out;
    for (int k = 0; k < line.GetLength(); ++k) {
      KL_DWORD c = line[k];
      if (c >= 0xD800 && c < 0xDC00 && k + 1 < line.GetLength() && line[k + 1] >= 0xDC00 &&
          line[k + 1] < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (line[k + 1] - 0xDC00);
        ++k;
      }
      AppendUtf8(out, c);
    }
    out += '\n';
    std::fputs(out.c_str(), stdout);
  }
  return 0;
}

int PDFProbe_Chars(CPDF_Document* document, long page_number) {
  using namespace pdfprobe_text;
  CPDF_Dictionary* dict = PageDict(document, page_number);
  if (!dict) return pdfprobe_text::kExitMissing;
  CPDF_Page page;
  page.Bind(document, dict, true);
  page.ParseAll(nullptr);
  CPDF_PageChars chars(&page, 0);
  chars.Parse();
  const KL_INT32 count = chars.GetCharCount();
  for (KL_INT32 i = 0; i < count; ++i) {
    PDF_CharInfo info;
    chars.GetCharInfo(i, &info);
    if (info.kind != 0) continue;
    KL_DWORD c = info.unicode;
    CKL_FloatRect box = info.box;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
      PDF_CharInfo low;
      chars.GetCharInfo(i + 1, &low);
      if (low.kind == 0 && low.unicode >= 0xDC00 && low.unicode < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low.unicode - 0xDC00);
        box.Union(low.box);
        ++i;
      }
    }
    std::printf("%04X %.2f %.2f %.2f %.2f\n", static_cast<unsigned>(c), box.left, box.bottom,
                box.right, box.top);
  }
  return 0;
}
