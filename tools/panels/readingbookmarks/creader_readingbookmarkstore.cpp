#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/config/reader_ebookfolder.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/ireader_document.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_folderlock.h"
#include "base/ckl_xmlelement.h"
#include "base/kl_encoding.h"
#include "base/kl_file.h"
#include "base/kl_stream.h"

namespace rbm_store {

CReader_ReadingBookmarkStore::FileWriterProc g_writer_proc = nullptr;
Reader_BookmarkClockProc g_clock_proc = nullptr;

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

// The store's paths are file names, bytes under a data home whose name need
// not be UTF-8: their wide forms carry those bytes (KL_WideFileName), and
// a wide path that names no file gives an empty one.
CKL_WideString WideFileName(const std::string& path) {
  return KL_WideFileName(CKL_ByteStringView(path.data(), static_cast<int>(path.size())));
}

std::string FileName(const CKL_WideString& path) {
  CKL_ByteString bytes;
  if (!KL_SystemFileName(path, &bytes)) return {};
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

enum class DeclaredEncoding { kUtf8, kLatin1, kWindows1252 };

// The encoding an XML declaration at the start of the text names. Only the
// single-byte ones the parser would misread matter: it takes every byte as
// UTF-8, and a Latin-1 letter is dropped there, then lost at the next save.
DeclaredEncoding EncodingOf(std::string_view head) {
  const size_t start = head.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || head.substr(start, 5) != "<?xml") {
    return DeclaredEncoding::kUtf8;
  }
  head = head.substr(start, head.find("?>", start) - start);
  size_t at = head.find("encoding");
  if (at == std::string_view::npos) return DeclaredEncoding::kUtf8;
  at = head.find_first_not_of(" \t\r\n", at + 8);
  if (at == std::string_view::npos || head[at] != '=') return DeclaredEncoding::kUtf8;
  at = head.find_first_not_of(" \t\r\n", at + 1);
  if (at == std::string_view::npos || (head[at] != '"' && head[at] != '\'')) {
    return DeclaredEncoding::kUtf8;
  }
  const size_t end = head.find(head[at], at + 1);
  if (end == std::string_view::npos) return DeclaredEncoding::kUtf8;
  std::string name(head.substr(at + 1, end - at - 1));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "iso-8859-1" || name == "iso_8859-1" || name == "latin1" || name == "latin-1" ||
      name == "l1") {
    return DeclaredEncoding::kLatin1;
  }
  if (name == "windows-1252" || name == "cp1252") return DeclaredEncoding::kWindows1252;
  return DeclaredEncoding::kUtf8;
}

// The bytes of a single-byte encoding as UTF-8, which the parser reads.
std::string ToUtf8(const std::string& bytes, DeclaredEncoding encoding) {
  std::u16string wide;
  if (encoding == DeclaredEncoding::kLatin1) {
    wide.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) wide[i] = static_cast<unsigned char>(bytes[i]);
  } else {
    const CKL_ByteStringView view(bytes.data(), static_cast<int>(bytes.size()));
    wide.resize(static_cast<size_t>(std::max(0, KL_MultiByteToWide(1252, view, nullptr, 0))));
    wide.resize(static_cast<size_t>(
        std::max(0, KL_MultiByteToWide(1252, view, wide.data(), static_cast<int>(wide.size())))));
  }
  const CKL_ByteString utf8 = KL_UTF8Encode(wide.data(), static_cast<int>(wide.size()));
  return std::string(static_cast<const char*>(utf8), utf8.GetLength());
}

// Null when the file is missing or does not parse.
CKL_XMLElement* ParseFile(const CKL_WideString& path) {
  IKL_FileRead* file = KL_CreateFileRead(CKL_WideStringView(path));
  if (!file) return nullptr;
  const KL_FILESIZE size = file->GetSize();
  char head[256];
  const size_t head_size = static_cast<size_t>(std::min<KL_FILESIZE>(size, sizeof(head)));
  const DeclaredEncoding encoding = head_size && file->ReadBlock(head, 0, head_size)
                                        ? EncodingOf(std::string_view(head, head_size))
                                        : DeclaredEncoding::kUtf8;
  CKL_XMLElement* root = nullptr;
  if (encoding == DeclaredEncoding::kUtf8) {
    root = CKL_XMLElement::Parse(file);
  } else {
    std::string bytes(static_cast<size_t>(size), '\0');
    if (file->ReadBlock(bytes.data(), 0, bytes.size())) {
      const std::string text = ToUtf8(bytes, encoding);
      root = CKL_XMLElement::Parse(text.data(), text.size());
    }
  }
  file->Release();
  return root;
}

// Moves the file to the first of "<path>.bad", "<path>.bad1", ... that is
// free: a file damaged again later must not replace the one kept before,
// which may hold every other book's bookmarks. False when it stays in place.
// Behind a link the file itself goes aside, so that the save after makes a
// new one there and the link stays.
bool KeepAside(const std::string& path) {
  CKL_ByteString behind;
  const std::string file = KL_FileBehindLinks(path.c_str(), &behind)
                               ? std::string(static_cast<const char*>(behind), behind.GetLength())
                               : path;
  for (int n = 0; n < 100; ++n) {
    const std::string aside = file + ".bad" + (n == 0 ? std::string() : std::to_string(n));
    struct stat info {};
    if (lstat(aside.c_str(), &info) == 0) continue;
    return std::rename(file.c_str(), aside.c_str()) == 0;
  }
  return false;
}

// The child elements named tag, in file order, found in one pass: asking
// for the i-th one by one scans from the first child each time, which made
// a file of 100,000 bookmarks take minutes to load and to save.
std::vector<CKL_XMLElement*> ChildrenNamed(const CKL_XMLElement& parent, const char* tag) {
  std::vector<CKL_XMLElement*> found;
  const int count = parent.CountChildren();
  for (int i = 0; i < count; ++i) {
    CKL_XMLElement* child = parent.GetElement(i);
    if (child && child->GetTagName() == tag) found.push_back(child);
  }
  return found;
}

// Keys are compared in their shown form: the file can only hold U+FFFD for
// a file name's byte that is not UTF-8, while a file of an earlier build
// holds the byte's lone surrogate, which reads back as it was.
CKL_XMLElement* FindBook(CKL_XMLElement* root, const CKL_WideString& key) {
  for (CKL_XMLElement* book : ChildrenNamed(*root, "Book")) {
    if (KL_DisplayFileName(book->GetAttrString("productId")).CompareNoCase(key) == 0) return book;
  }
  return nullptr;
}

// The text with each unpaired surrogate as U+FFFD. The file's UTF-8 cannot
// hold one: the encoder drops a lone high surrogate and writes a lone low
// one in a form that reads back as U+FFFD, and an escaped one would make the
// file unreadable to every other XML reader, the bookstore plug-in's among
// them. So the name shows at once what the file will give back.
CKL_WideString WithoutLoneSurrogates(const CKL_WideString& text) {
  CKL_WideString out = text;
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    const bool low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      out.SetAt(i, u'\uFFFD');
    }
  }
  return out;
}

CKL_XMLElement* WriteRecord(const CReader_ReadingBookmark& record) {
  auto* element = new CKL_XMLElement("Bookmark");
  element->SetAttrValue("LOCATION", static_cast<int>(record.GetLocation()));
  element->SetAttrValue("CONTENT", record.GetContent());
  element->SetAttrValue("CREATE_TIME", record.GetCreateTime());
  element->SetAttrValue("IsEnable", record.IsEnabled() ? 1 : 0);
  for (const CReader_ReadingBookmarkEvent& event : record.GetHistory()) {
    auto* entry = new CKL_XMLElement("Record");
    entry->SetAttrValue("Type", static_cast<int>(event.type));
    entry->SetAttrValue("Time", event.time);
    element->AddChildElement(entry);
  }
  return element;
}

// Writes the tree to a temporary file beside path and renames it over path
// only when every byte was written, so that a full disk or a crash never
// leaves a truncated bookmark file.
bool WriteWhole(const CKL_XMLElement& root, const std::string& path) {
  // A file that is a link keeps it: the new file replaces the link's target.
  CKL_ByteString behind;
  if (!KL_FileBehindLinks(path.c_str(), &behind)) return false;
  const std::string target(static_cast<const char*>(behind), behind.GetLength());
  std::string temp = target + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  close(fd);
  const CKL_WideString wide_temp = WideFileName(temp);
  IKL_FileWrite* file = g_writer_proc ? g_writer_proc(CKL_WideStringView(wide_temp))
                                      : KL_CreateFileWrite(CKL_WideStringView(wide_temp));
  bool written = false;
  if (file) {
    written = root.OutputStream(file) && file->Flush();
    file->Release();
  }
  if (written) {
    const int sync_fd = open(temp.c_str(), O_RDONLY);
    if (sync_fd >= 0) {
      fsync(sync_fd);
      close(sync_fd);
    }
    written = std::rename(temp.c_str(), target.c_str()) == 0;
  }
  if (!written) unlink(temp.c_str());
  return written;
}

}  // namespace rbm_store

// ---- records ----

CReader_ReadingBookmark::CReader_ReadingBookmark(CReader_ReadingBookmarkStore* owner,
                                                 int32_t location, const CKL_WideString& content,
                                                 const CKL_WideString& time, bool enabled)
    : owner_(owner),
      content_(rbm_store::WithoutLoneSurrogates(content)),
      location_(location),
      create_time_(time),
      enabled_(enabled) {}

void CReader_ReadingBookmark::SetText(const CKL_WideString& content, const CKL_WideString& time) {
  content_ = rbm_store::WithoutLoneSurrogates(content);
  create_time_ = time;
  if (owner_) owner_->SetModified();
}

void CReader_ReadingBookmark::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (owner_) owner_->SetModified();
}

void CReader_ReadingBookmark::AddEvent(int32_t type, const CKL_WideString& time) {
  history_.push_back({type, time});
  if (owner_) owner_->SetModified();
}

// ---- store ----

void CReader_ReadingBookmarkStore::SetFileWriterForTesting(FileWriterProc proc) {
  rbm_store::g_writer_proc = proc;
}

CReader_ReadingBookmarkStore::CReader_ReadingBookmarkStore(IReader_App* app,
                                                           CPDF_Document* document)
    : app_(app), document_(document) {}

CReader_ReadingBookmarkStore::~CReader_ReadingBookmarkStore() {
  if (modified_) Save();
  Clear();
}

void CReader_ReadingBookmarkStore::Clear() {
  shown_.clear();
  records_.clear();
}

int32_t CReader_ReadingBookmarkStore::Load() {
  const CKL_WideString path = Reader_GetReadingBookmarkPath(app_);
  std::unique_ptr<CKL_XMLElement> root;
  if (!path.IsEmpty() && rbm_store::PathExists(rbm_store::FileName(path)))
    root.reset(rbm_store::ParseFile(path));
  CKL_XMLElement* book =
      root ? rbm_store::FindBook(root.get(), Reader_GetBookKey(app_, document_)) : nullptr;
  Clear();
  const std::vector<CKL_XMLElement*> elements =
      book ? rbm_store::ChildrenNamed(*book, "Bookmark") : std::vector<CKL_XMLElement*>();
  for (CKL_XMLElement* element : elements) {
    int location = 0;
    element->GetAttrInteger("LOCATION", location);
    int enabled = 0;
    element->GetAttrInteger("IsEnable", enabled);
    auto record = std::make_unique<CReader_ReadingBookmark>(
        this, location, element->GetAttrString("CONTENT"), element->GetAttrString("CREATE_TIME"),
        enabled == 1);
    for (CKL_XMLElement* entry : rbm_store::ChildrenNamed(*element, "Record")) {
      int type = 0;
      entry->GetAttrInteger("Type", type);
      record->AddEvent(type, entry->GetAttrString("Time"));
    }
    // A later record of the same page replaces the earlier one, which must
    // then leave the shown list as well.
    auto found = records_.find(location);
    if (found != records_.end()) {
      std::erase(shown_, found->second.get());
      records_.erase(found);
    }
    CReader_ReadingBookmark* kept = record.get();
    records_.emplace(location, std::move(record));
    if (kept->IsEnabled()) shown_.push_back(kept);
  }
  modified_ = false;
  return 1;
}

int32_t CReader_ReadingBookmarkStore::Save() {
  const CKL_WideString wide_path = Reader_GetReadingBookmarkPath(app_);
  if (wide_path.IsEmpty()) return 0;
  if (!Reader_CreateFolderPath(Reader_GetFolderOfPath(wide_path))) return 0;
  const std::string path = rbm_store::FileName(wide_path);
  if (path.empty()) return 0;

  // Held while the file is read, changed and replaced: another reader or
  // the bookstore plug-in doing the same at that moment would otherwise
  // write back the file as it was before this change.
  const CKL_FolderLock lock(path.substr(0, path.rfind('/') + 1));
  std::unique_ptr<CKL_XMLElement> root;
  if (rbm_store::PathExists(path)) {
    root.reset(rbm_store::ParseFile(wide_path));
    // A file we cannot read is kept aside rather than overwritten, so that
    // what it held can still be recovered.
    if (!root && !rbm_store::KeepAside(path)) return 0;
  }
  if (!root) root = std::make_unique<CKL_XMLElement>("Books");

  const CKL_WideString key = Reader_GetBookKey(app_, document_);
  CKL_XMLElement* book = rbm_store::FindBook(root.get(), key);
  if (!book) {
    book = new CKL_XMLElement("Book");
    book->SetAttrValue("productId", key);
    root->AddChildElement(book);
  }
  book->Empty();
  for (const CReader_ReadingBookmark* record : shown_)
    book->AddChildElement(rbm_store::WriteRecord(*record));
  for (const auto& [location, record] : records_) {
    if (!record->IsEnabled()) book->AddChildElement(rbm_store::WriteRecord(*record));
  }
  if (!rbm_store::WriteWhole(*root, path)) return 0;
  modified_ = false;
  return 1;
}

CReader_ReadingBookmark* CReader_ReadingBookmarkStore::AddBookmark(const CKL_WideString& content,
                                                                   int32_t location) {
  CReader_ReadingBookmark* record = Find(location);
  if (record && record->IsEnabled()) return nullptr;
  const CKL_WideString time = Reader_FormatBookmarkTime();
  if (record) {
    record->SetText(content, time);
    record->SetEnabled(true);
  } else {
    auto made = std::make_unique<CReader_ReadingBookmark>(this, location, content, time, true);
    record = made.get();
    records_.emplace(location, std::move(made));
  }
  record->AddEvent(1, time);
  shown_.push_back(record);
  modified_ = true;
  Save();
  return record;
}

void CReader_ReadingBookmarkStore::RemoveBookmark(CReader_ReadingBookmark* record) {
  if (!record || record->GetStore() != this) return;
  auto at = std::find(shown_.begin(), shown_.end(), record);
  if (at != shown_.end()) shown_.erase(at);
  record->SetEnabled(false);
  record->AddEvent(0, Reader_FormatBookmarkTime());
  modified_ = true;
  Save();
}

void CReader_ReadingBookmarkStore::ChangeText(CReader_ReadingBookmark* record,
                                              const CKL_WideString& content) {
  if (!record || record->GetStore() != this ||
      record->GetContent() == rbm_store::WithoutLoneSurrogates(content))
    return;
  const CKL_WideString time = Reader_FormatBookmarkTime();
  record->SetText(content, time);
  record->AddEvent(1, time);
  Save();
}

CReader_ReadingBookmark* CReader_ReadingBookmarkStore::Find(int32_t location) const {
  auto found = records_.find(location);
  return found == records_.end() ? nullptr : found->second.get();
}

bool CReader_ReadingBookmarkStore::IsMarked(int32_t location) const {
  const CReader_ReadingBookmark* record = Find(location);
  return record && record->IsEnabled();
}

// ---- free functions ----

void Reader_SetBookmarkClockForTesting(Reader_BookmarkClockProc proc) {
  rbm_store::g_clock_proc = proc;
}

CKL_WideString Reader_FormatBookmarkTime() {
  const int64_t now_ms = rbm_store::g_clock_proc
                             ? rbm_store::g_clock_proc()
                             : std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
  const std::time_t seconds = static_cast<std::time_t>(now_ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  std::snprintf(text, sizeof(text), "%4d/%02d/%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(now_ms % 1000));
  return CKL_WideString::FromUTF8(text);
}

CKL_WideString Reader_GetBookKey(IReader_App* app, CPDF_Document* document) {
  if (!app || !document) return CKL_WideString();
  IReader_Document* reader_doc = app->FindDocumentByCoreDocument(document);
  if (!reader_doc) return CKL_WideString();
  CKL_WideString path;
  reader_doc->GetFilePath(path, 0);
  int start = 0;
  for (int i = 0; i < path.GetLength(); ++i) {
    if (path[i] == u'/' || path[i] == u'\\') start = i + 1;
  }
  CKL_WideString name = path.Mid(start);
  int dot = -1;
  for (int i = 0; i < name.GetLength(); ++i) {
    if (name[i] == u'.') dot = i;
  }
  return KL_DisplayFileName(dot >= 0 ? name.Left(dot) : name);
}

CKL_WideString Reader_GetReadingBookmarkPath(IReader_App* app) {
  CKL_WideString first, second;
  std::string account;
  if (app && app->GetLoginNames(first, second)) account = rbm_store::Utf8(first);
  const std::string folder = Reader_GetEbookFolder(account);
  if (folder.empty()) return CKL_WideString();
  return rbm_store::WideFileName(folder + "bookmark.xml");
}

CKL_WideString Reader_GetFolderOfPath(const CKL_WideString& path) {
  int last = -1;
  for (int i = 0; i < path.GetLength(); ++i) {
    if (path[i] == u'/' || path[i] == u'\\') last = i;
  }
  return last >= 0 ? path.Left(last + 1) : path;
}
