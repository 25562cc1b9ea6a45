#include "bench/pdfprobe_names.h"

#include <cstdio>
#include <string>

#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_nametree.h"

namespace pdfprobe_names {

constexpr int kExitMissing = 6;
constexpr int kExitUnwritable = 7;

std::string Utf8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

CKL_WideString FromUtf8(const std::string& text) {
  return CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
}

const char* TypeWord(const CPDF_Object* object) {
  switch (object ? object->GetType() : CPDF_Object::kNull) {
    case CPDF_Object::kBoolean:
      return "boolean";
    case CPDF_Object::kNumber:
      return "number";
    case CPDF_Object::kString:
      return "string";
    case CPDF_Object::kName:
      return "name";
    case CPDF_Object::kArray:
      return "array";
    case CPDF_Object::kDictionary:
      return "dictionary";
    case CPDF_Object::kStream:
      return "stream";
    default:
      return "null";
  }
}

// The entry at the position: its key, its value as stored and resolved.
struct Entry {
  CKL_WideString key;
  CPDF_Object* stored = nullptr;
  CPDF_Object* value = nullptr;
};

bool EntryAt(const CPDF_NameTree& tree, int index, Entry& entry) {
  CPDF_NameTreeVisits visited;
  CPDF_NameTreeLeaf leaf;
  int count = 0;
  entry.value =
      PDF_SearchNameNodeByIndex(tree.GetRoot(), index, count, entry.key, &leaf, 0, visited);
  if (!leaf.names) return false;
  entry.stored = leaf.names->GetRawValue(2 * (index - leaf.first_index) + 1);
  return true;
}

// Every entry in tree order: one search by position per leaf, the rest of
// the leaf read in place, so that long trees are listed in linear time.
template <typename Visit>
void ForEachEntry(const CPDF_NameTree& tree, Visit visit) {
  const int count = tree.GetCount();
  for (int index = 0; index < count;) {
    CPDF_NameTreeVisits visited;
    CPDF_NameTreeLeaf leaf;
    int passed = 0;
    Entry entry;
    PDF_SearchNameNodeByIndex(tree.GetRoot(), index, passed, entry.key, &leaf, 0, visited);
    if (!leaf.names) break;
    const int end = leaf.first_index + leaf.names->GetCount() / 2;
    for (; index < end; ++index) {
      const int pair = index - leaf.first_index;
      PDF_TextStringToWide(entry.key, leaf.names->GetString(2 * pair));
      entry.stored = leaf.names->GetRawValue(2 * pair + 1);
      entry.value = leaf.names->GetValue(2 * pair + 1);
      visit(index, entry);
    }
  }
}

void PrintEntry(int index, const Entry& entry) {
  std::printf("name %d: %s = %s", index, Utf8(entry.key).c_str(), TypeWord(entry.value));
  if (entry.stored && entry.stored->IsReference())
    std::printf(" %u 0 R", entry.stored->AsReference()->GetRefObjNum());
  std::printf("\n");
}

// The last component of a name as a file name inside the folder; empty when
// it cannot be one.
std::string SafeFileName(const std::string& name) {
  const size_t slash = name.rfind('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.empty() || base == "." || base == ".." || base.find('\0') != std::string::npos)
    return std::string();
  return base;
}

bool WriteFile(const std::string& path, const KL_BYTE* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace pdfprobe_names

int PDFProbe_Names(CPDF_Document* document, const std::string& category, bool has_key,
                   const std::string& key) {
  using namespace pdfprobe_names;
  CPDF_NameTree tree(document, CKL_ByteStringView(category.data(), category.size()));
  if (has_key) {
    const CKL_WideString name = FromUtf8(key);
    const int index = tree.GetIndex(name);
    Entry entry;
    if (index < 0 || !EntryAt(tree, index, entry)) {
      std::fprintf(stderr, "error: %d no name %s\n", pdfprobe_names::kExitMissing, key.c_str());
      return pdfprobe_names::kExitMissing;
    }
    entry.value = tree.LookupValue(name);
    PrintEntry(index, entry);
    return 0;
  }
  ForEachEntry(tree, [](int index, const Entry& entry) { PrintEntry(index, entry); });
  return 0;
}

int PDFProbe_Attachments(CPDF_Document* document, const std::string& save_dir) {
  using namespace pdfprobe_names;
  CPDF_NameTree tree(document, "EmbeddedFiles");
  int status = 0;
  ForEachEntry(tree, [&](int i, const Entry& entry) {
    CPDF_FileSpec spec(entry.value);
    CKL_WideString file_name;
    const bool has_name = spec.GetFileName(file_name);
    CPDF_StreamAccessor accessor;
    const CPDF_Stream* stream = spec.GetFileStream();
    const bool has_data = stream && accessor.Load(stream);
    std::string name = has_name ? Utf8(file_name) : std::string();
    std::printf("attachment %d: %s name %s size ", i, Utf8(entry.key).c_str(),
                has_name ? name.c_str() : "-");
    if (has_data)
      std::printf("%u\n", accessor.GetSize());
    else
      std::printf("-\n");
    if (save_dir.empty() || !has_data) return;
    std::string base = has_name ? SafeFileName(name) : std::string();
    if (base.empty()) base = "attachment-" + std::to_string(i);
    const std::string path = save_dir + "/" + base;
    if (!WriteFile(path, accessor.GetData(), accessor.GetSize())) {
      std::fprintf(stderr, "error: %d cannot write %s\n", kExitUnwritable, path.c_str());
      status = kExitUnwritable;
    }
  });
  return status;
}

int PDFProbe_Attach(CPDF_Document* document, const std::string& path, const std::string& out,
                    IKL_FileRead*& reader) {
  using namespace pdfprobe_names;
  reader = KL_CreateFileRead(CKL_ByteStringView(path.data(), path.size()));
  if (!reader) {
    std::fprintf(stderr, "error: %d cannot read %s\n", pdfprobe_names::kExitMissing, path.c_str());
    return pdfprobe_names::kExitMissing;
  }
  int status = 0;
  {
    CPDF_FileSpec spec;
    CPDF_Object* object = spec.GetObject();
    if (!object || !document->GetObjectTable()->AddObject(object)) {
      if (object) object->Release();
      std::fputs("error: out of memory\n", stderr);
      return 1;
    }
    spec.SetEmbeddedFile(document, reader, CKL_WideString::FromLocal(path.c_str()));
    CKL_WideString name;
    spec.GetFileName(name);
    CPDF_NameTree tree(document, "EmbeddedFiles");
    if (tree.SetValue(document, "EmbeddedFiles", name, object) < 0) {
      std::fputs("error: the attachment cannot be stored\n", stderr);
      status = 1;
    } else {
      CPDF_FileWriter writer(document);
      if (!writer.BeginFileA(CKL_ByteStringView(out.data(), out.size()), 0)) {
        std::fprintf(stderr, "error: %d cannot write %s\n", kExitUnwritable, out.c_str());
        status = kExitUnwritable;
      }
    }
  }
  return status;
}
