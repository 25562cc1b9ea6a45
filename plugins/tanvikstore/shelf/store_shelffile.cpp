#include "plugins/tanvikstore/shelf/store_shelffile.h"

#include <strings.h>
#include <tinyxml.h>

#include <cstdio>
#include <utility>

#include "base/ckl_widestring.h"
#include "platform/system/utf8_text.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/entry/store_xml.h"

namespace store_shelffile {

constexpr const char* kBookAttributes[] = {
    "booknameori", "booknamedisplay", "author",       "publish",  "bookcover",
    "addtime",     "readtime",        "readprogress", "classify", "filepath",
    "srcfilepath", "productID",       "downUserName"};
constexpr int kBookCover = 4, kFilePath = 9, kSourcePath = 10;
constexpr char kFileUri[] = "file://";

struct SortName {
  int mode;
  const char16_t* name;
};
constexpr SortName kSortNames[] = {
    {1, u"阅读进度"}, {3, u"最近阅读"}, {5, u"添加时间"}, {6, u"默认排序"}};

std::u16string ExpandDataFolder(std::u16string value, const std::u16string& folder) {
  for (size_t at = value.find(u"??"); at != std::u16string::npos; at = value.find(u"??", at)) {
    value.replace(at, 2, folder);
    at += folder.size();
  }
  return value;
}

// The file is UTF-8: an unpaired surrogate, which it cannot hold, is
// written as U+FFFD.
std::string Utf8(const std::u16string& text) { return plat::Utf16ToUtf8(text); }
std::u16string Wide(const char* text) { return text ? Store_Utf8ToWide(text) : std::u16string(); }

bool IsCarriedByte(const std::u16string& text, size_t i) {
  return text[i] >= 0xDC80 && text[i] <= 0xDCFF &&
         (i == 0 || text[i - 1] < 0xD800 || text[i - 1] > 0xDBFF);
}

// A path is bytes; the ones that are not UTF-8 come carried (Store_WideFileName)
// and no XML file can hold them. Such an absolute path is stored as a file
// URI with those bytes, and "%", "?", "#", spaces and control characters,
// percent-encoded (its UTF-8 characters stay as they are). Every other
// path is stored as its text, as earlier builds stored all of them.
std::string StoredPath(const std::u16string& path) {
  bool carries = false;
  for (size_t i = 0; i < path.size() && !carries; ++i) carries = IsCarriedByte(path, i);
  if (!carries || path[0] != u'/') return Utf8(path);
  std::string out = kFileUri;
  std::u16string plain;
  for (size_t i = 0; i < path.size(); ++i) {
    const char16_t c = path[i];
    const bool carried = IsCarriedByte(path, i);
    if (!carried && c > 0x20 && c != 0x7F && c != u'%' && c != u'?' && c != u'#') {
      plain += c;
      continue;
    }
    out += Utf8(plain);
    plain.clear();
    char escaped[4];
    std::snprintf(escaped, sizeof(escaped), "%%%02X", carried ? c - 0xDC00 : c);
    out += escaped;
  }
  return out + Utf8(plain);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The path a stored file URI names, with its bytes; false for any other
// text, which is read as earlier builds read it.
bool FileUriPath(const char* stored, std::u16string& path) {
  const std::string_view value = stored ? stored : "";
  const size_t start = sizeof(kFileUri) - 1;
  if (!value.starts_with(kFileUri) || value.size() <= start || value[start] != '/') return false;
  std::string bytes;
  for (size_t i = start; i < value.size(); ++i) {
    const int high = value[i] == '%' && i + 2 < value.size() ? HexValue(value[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(value[i + 2]) : -1;
    if (low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += value[i];
    }
  }
  path = Store_WideFileName(bytes);
  return true;
}

// Reads the file; false when it is missing, not well-formed or holds no
// element.
bool Read(const std::u16string& path, TiXmlDocument& document) {
  return Store_LoadXmlFile(document, path, TIXML_DEFAULT_ENCODING) && document.RootElement();
}

void Write(const std::u16string& path, const TiXmlDocument& document) {
  TiXmlPrinter printer;
  document.Accept(&printer);
  Store_ReplaceFile(path, std::string_view(printer.CStr(), printer.Size()));
}

TiXmlElement* AppendElement(TiXmlNode* parent, const char* name) {
  return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

// The declaration and the content of a shelf file made new.
void MakeShelf(TiXmlDocument& document, const std::u16string& sort_name) {
  document.Clear();
  document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  TiXmlElement* root = AppendElement(&document, "bookshelf");
  AppendElement(AppendElement(root, "classifies"), "classify")
      ->SetAttribute("name", Utf8(kStoreUncategorized).c_str());
  AppendElement(AppendElement(root, "sequence"), "sort")
      ->SetAttribute("name", Utf8(sort_name).c_str());
  AppendElement(root, "books");
}

// The root's first child element of that name, made at the root's end
// when a file lacks it.
TiXmlElement* Section(TiXmlDocument& document, const char* name) {
  TiXmlElement* root = document.RootElement();
  TiXmlElement* section = root->FirstChildElement(name);
  return section ? section : AppendElement(root, name);
}

void AppendBook(TiXmlElement* books, const CLocalBookInfo& record) {
  auto* book = new TiXmlElement("book");
  book->LinkEndChild(new TiXmlText(Utf8(record.GetBookId()).c_str()));
  const std::u16string values[] = {
      record.GetInitialName(), record.GetDisplayName(),     record.GetAuthor(),
      record.GetPublisher(),   record.GetCoverPath(),       record.GetAddedTime(),
      record.GetReadTime(),    record.GetReadingProgress(), record.GetCategory(),
      record.GetFilePath(),    record.GetSourcePath(),      record.GetProductId(),
      record.GetDownloadUser()};
  for (int i = 0; i < 13; ++i) {
    const bool path = i == kBookCover || i == kFilePath || i == kSourcePath;
    book->SetAttribute(kBookAttributes[i],
                       (path ? StoredPath(values[i]) : Utf8(values[i])).c_str());
  }
  books->LinkEndChild(book);
}

// The first child element of classifies, then its following siblings
// named classify: the walk of the category writers.
template <typename Visit>
void WalkCategories(TiXmlElement* classifies, Visit visit) {
  if (!classifies) return;
  for (TiXmlElement* item = classifies->FirstChildElement(); item;) {
    TiXmlElement* next = item->NextSiblingElement("classify");
    if (!visit(item)) return;
    item = next;
  }
}

}  // namespace store_shelffile

std::u16string_view Store_SortName(int mode) {
  for (const auto& entry : store_shelffile::kSortNames)
    if (entry.mode == mode) return entry.name;
  return {};
}

CBookShelfFile::CBookShelfFile(std::function<std::u16string()> sort_name)
    : sort_name_(std::move(sort_name)), data_folder_(Store_GetDataFolder()) {}

int CBookShelfFile::Load(const std::u16string& relative_name, const Store_ShelfContents& out) {
  using namespace store_shelffile;
  // Without a data folder there is no shelf file (never one relative to
  // the working folder).
  path_ = data_folder_.empty() ? std::u16string() : data_folder_ + relative_name;
  TiXmlDocument document;
  if (!Read(path_, document)) {
    if (document.ErrorId() != TiXmlBase::TIXML_ERROR_OPENING_FILE) {
      const std::string file = Store_FilePath(path_);
      std::rename(file.c_str(), (file + ".bad").c_str());
    }
    out.categories->emplace(kStoreUncategorized, Store_BookList());
    out.category_names->push_back(kStoreUncategorized);
    return 0;
  }
  TiXmlElement* root = document.RootElement();
  auto each_value = [](TiXmlElement* section, auto visit) {
    if (!section) return;
    for (TiXmlElement* item = section->FirstChildElement(); item; item = item->NextSiblingElement())
      for (TiXmlAttribute* a = item->FirstAttribute(); a; a = a->Next()) visit(Wide(a->Value()));
  };
  each_value(root->FirstChildElement("sequence"), [&](const std::u16string& value) {
    for (const auto& entry : kSortNames)
      if (CKL_WideString(value.c_str()).CompareNoCase(entry.name) == 0) *out.sort_mode = entry.mode;
  });
  each_value(root->FirstChildElement("viewmodel"), [&](const std::u16string& value) {
    *out.view_type = static_cast<int>(Store_LeadingInteger(value));
  });
  each_value(root->FirstChildElement("classifies"), [&](const std::u16string& value) {
    out.categories->emplace(value, Store_BookList());
    out.category_names->push_back(value);
  });
  TiXmlElement* books = root->FirstChildElement("books");
  for (TiXmlElement* item = books ? books->FirstChildElement() : nullptr; item;
       item = item->NextSiblingElement()) {
    std::u16string texts[13];
    const char* stored[13] = {};
    for (TiXmlAttribute* a = item->FirstAttribute(); a; a = a->Next())
      for (int i = 0; i < 13; ++i)
        if (strcasecmp(a->Name(), kBookAttributes[i]) == 0) {
          texts[i] = Wide(a->Value());
          stored[i] = a->Value();
        }
    for (const int i : {kBookCover, kFilePath, kSourcePath}) {
      if (!FileUriPath(stored[i], texts[i]) && i != kSourcePath)
        texts[i] = ExpandDataFolder(texts[i], data_folder_);
    }
    std::u16string id;
    Store_FormatWide(id, u"%ld", static_cast<long>((*out.book_id_counter)++));
    auto found = out.categories->find(texts[8]);
    if (found == out.categories->end()) continue;
    found->second.push_back(std::make_unique<CLocalBookInfo>(
        id, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7],
        texts[8], texts[9], texts[10], texts[11], texts[12]));
  }
  return 1;
}

void CBookShelfFile::ClearBooks() {
  TiXmlDocument document;
  if (!store_shelffile::Read(path_, document)) return;
  TiXmlElement* root = document.RootElement();
  if (TiXmlElement* books = root->FirstChildElement("books")) root->RemoveChild(books);
  store_shelffile::AppendElement(root, "books");
  store_shelffile::Write(path_, document);
}

void CBookShelfFile::AddBook(const CLocalBookInfo& record) {
  TiXmlDocument document;
  if (!store_shelffile::Read(path_, document)) store_shelffile::MakeShelf(document, sort_name_());
  store_shelffile::AppendBook(store_shelffile::Section(document, "books"), record);
  store_shelffile::Write(path_, document);
}

bool CBookShelfFile::RemoveBook(const std::u16string& book_id) {
  TiXmlDocument document;
  if (!store_shelffile::Read(path_, document)) return false;
  TiXmlElement* books = document.RootElement()->FirstChildElement("books");
  for (TiXmlElement* book = books ? books->FirstChildElement("book") : nullptr; book;
       book = book->NextSiblingElement("book")) {
    const char* text = book->GetText();
    if (text &&
        CKL_WideString(store_shelffile::Wide(text).c_str()).CompareNoCase(book_id.c_str()) == 0) {
      books->RemoveChild(book);
      break;
    }
  }
  store_shelffile::Write(path_, document);
  return true;
}

void CBookShelfFile::UpdateBook(const CLocalBookInfo& record) {
  // One read and one write: the book leaves "books" and comes back at its
  // end, as a removal followed by an addition would leave the file.
  TiXmlDocument document;
  if (store_shelffile::Read(path_, document)) {
    if (TiXmlElement* books = document.RootElement()->FirstChildElement("books")) {
      for (TiXmlElement* book = books->FirstChildElement("book"); book;
           book = book->NextSiblingElement("book")) {
        const char* text = book->GetText();
        if (text && CKL_WideString(store_shelffile::Wide(text).c_str())
                            .CompareNoCase(record.GetBookId().c_str()) == 0) {
          books->RemoveChild(book);
          break;
        }
      }
    }
  } else {
    store_shelffile::MakeShelf(document, sort_name_());
  }
  store_shelffile::AppendBook(store_shelffile::Section(document, "books"), record);
  store_shelffile::Write(path_, document);
}

void CBookShelfFile::RewriteBooks(const std::vector<const CLocalBookInfo*>& records) {
  TiXmlDocument document;
  if (!store_shelffile::Read(path_, document)) store_shelffile::MakeShelf(document, sort_name_());
  TiXmlElement* root = document.RootElement();
  if (TiXmlElement* books = root->FirstChildElement("books")) root->RemoveChild(books);
  TiXmlElement* books = store_shelffile::AppendElement(root, "books");
  for (const CLocalBookInfo* record : records) store_shelffile::AppendBook(books, *record);
  store_shelffile::Write(path_, document);
}

void CBookShelfFile::AddCategory(const std::u16string& name) {
  TiXmlDocument document;
  if (!store_shelffile::Read(path_, document)) store_shelffile::MakeShelf(document, sort_name_());
  store_shelffile::AppendElement(store_shelffile::Section(document, "classifies"), "classify")
      ->SetAttribute("name", store_shelffile::Utf8(name).c_str());
  store_shelffile::Write(path_, document);
}

void CBookShelfFile::RenameCategory(const std::u16string& new_name,
                                    const std::u16string& old_name) {
  TiXmlDocument document;
  if (!store_shelffile::Read(path_, document)) return;
  const std::string old_utf8 = store_shelffile::Utf8(old_name);
  const std::string new_utf8 = store_shelffile::Utf8(new_name);
  bool changed = false;
  store_shelffile::WalkCategories(
      document.RootElement()->FirstChildElement("classifies"), [&](TiXmlElement* item) {
        for (TiXmlAttribute* a = item->FirstAttribute(); a; a = a->Next()) {
          if (std::string_view(a->Name()) == "name" && old_utf8 == a->Value()) {
            a->SetValue(new_utf8.c_str());
            changed = true;
          }
        }
        return true;
      });
  if (changed) store_shelffile::Write(path_, document);
}

int CBookShelfFile::RemoveCategory(const std::u16string& name) {
  TiXmlDocument document;
  if (!store_shelffile::Read(path_, document)) return 0;
  const std::string utf8 = store_shelffile::Utf8(name);
  TiXmlElement* classifies = document.RootElement()->FirstChildElement("classifies");
  store_shelffile::WalkCategories(classifies, [&](TiXmlElement* item) {
    const char* value = item->Attribute("name");
    if (!value || utf8 != value) return true;
    classifies->RemoveChild(item);
    store_shelffile::Write(path_, document);
    return false;
  });
  return 1;
}

void CBookShelfFile::SaveViewSettings(const std::u16string& sort_name, int view_type) {
  TiXmlDocument document;
  if (!store_shelffile::Read(path_, document)) return;
  TiXmlElement* root = document.RootElement();
  // A holder without a child gets the one the writers would have made.
  TiXmlElement* sequence = root->FirstChildElement("sequence");
  if (!sequence) sequence = store_shelffile::AppendElement(root, "sequence");
  TiXmlElement* sort = sequence->FirstChildElement();
  if (!sort) sort = store_shelffile::AppendElement(sequence, "sort");
  sort->SetAttribute("name", store_shelffile::Utf8(sort_name).c_str());
  TiXmlElement* view_model = root->FirstChildElement("viewmodel");
  if (!view_model) view_model = store_shelffile::AppendElement(root, "viewmodel");
  TiXmlElement* local_shelf = view_model->FirstChildElement();
  if (!local_shelf) local_shelf = store_shelffile::AppendElement(view_model, "localshelf");
  local_shelf->SetAttribute("type", view_type);
  store_shelffile::Write(path_, document);
}

std::u16string CBookShelfFile::PurchasedFilePath(const std::u16string& user_name) const {
  const std::u16string folder = Store_AccountFolderName(user_name);
  return data_folder_ + folder + u"/" + folder + u".xml";
}

void CBookShelfFile::AddPurchased(const std::u16string& user_name, int32_t product_id) {
  const std::u16string account_folder = data_folder_ + Store_AccountFolderName(user_name) + u"/";
  Store_CreateDirectoryPath(account_folder);
  TiXmlDocument shelf;
  if (store_shelffile::Read(path_, shelf)) {
    store_shelffile::AppendElement(shelf.RootElement(), "purchased")
        ->SetAttribute("productID", product_id);
    store_shelffile::Write(path_, shelf);
  }
  const std::u16string purchased_path = PurchasedFilePath(user_name);
  TiXmlDocument purchased;
  if (!store_shelffile::Read(purchased_path, purchased)) {
    purchased.Clear();
    purchased.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    store_shelffile::AppendElement(&purchased, "UserPurchasedProduct");
  }
  store_shelffile::AppendElement(purchased.RootElement(), "purchased")
      ->SetAttribute("productID", product_id);
  store_shelffile::Write(purchased_path, purchased);
}

void CBookShelfFile::RemovePurchased(const std::u16string& product_id) {
  TiXmlDocument document;
  if (!store_shelffile::Read(path_, document)) return;
  const std::string utf8 = store_shelffile::Utf8(product_id);
  TiXmlElement* root = document.RootElement();
  for (TiXmlElement* item = root->FirstChildElement("purchased"); item;) {
    TiXmlElement* next = item->NextSiblingElement("purchased");
    const char* value = item->Attribute("productID");
    if (value && utf8 == value) root->RemoveChild(item);
    item = next;
  }
  store_shelffile::Write(path_, document);
}

std::vector<std::u16string> CBookShelfFile::ReadPurchasedIds(const std::u16string& path) const {
  std::vector<std::u16string> ids;
  TiXmlDocument document;
  if (!store_shelffile::Read(path, document)) return ids;
  for (TiXmlElement* item = document.RootElement()->FirstChildElement("purchased"); item;
       item = item->NextSiblingElement("purchased"))
    for (TiXmlAttribute* a = item->FirstAttribute(); a; a = a->Next())
      if (std::string_view(a->Name()) == "productID")
        ids.push_back(store_shelffile::Wide(a->Value()));
  return ids;
}
