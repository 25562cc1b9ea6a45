#include "epub/module/cepub_filehandler.h"

#include <utility>

#include "epub/module/cepub_bookopener.h"

CEPUB_FileHandler::CEPUB_FileHandler(CEPUB_BookOpener* opener, CKL_WideString epubTitle,
                                     CKL_WideString textTitle)
    : opener_(opener), epubTitle_(std::move(epubTitle)), textTitle_(std::move(textTitle)) {}

// The application hands back its own copies of the entries.
int CEPUB_FileHandler::EntryIndex(void* entry) {
  const auto* text = static_cast<const CKL_ByteString*>(entry);
  if (!text) return -1;
  if (text->EqualNoCase(kEpubEntry)) return 0;
  if (text->EqualNoCase(kTextEntry)) return 1;
  return -1;
}

int32_t CEPUB_FileHandler::Open(void* entry, const CKL_WideString& path) {
  if (EntryIndex(entry) < 0 || !opener_) return 0;
  return opener_->Open(path);
}

CKL_ByteString CEPUB_FileHandler::GetEntry(int32_t index) {
  if (index == 0) return CKL_ByteString(kEpubEntry);
  if (index == 1) return CKL_ByteString(kTextEntry);
  return {};
}

CKL_WideString CEPUB_FileHandler::GetFilterText(void* entry) {
  switch (EntryIndex(entry)) {
    case 0:
      return epubTitle_;
    case 1:
      return textTitle_;
    default:
      return {};
  }
}

CKL_WideString CEPUB_FileHandler::GetExtension(void* entry) {
  switch (EntryIndex(entry)) {
    case 0:
      return CKL_WideString(u".epub");
    case 1:
      return CKL_WideString(u".txt");
    default:
      return {};
  }
}
