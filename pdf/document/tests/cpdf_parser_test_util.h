// Test helper: writes PDF files with correct offsets. Objects are appended
// one by one; each cross-reference section (a classic table or an
// uncompressed cross-reference stream) lists the objects added since the
// previous section and points back at it with Prev, so incremental updates
// are written by adding objects and another section.
#ifndef PDF_DOCUMENT_TESTS_CPDF_PARSER_TEST_UTIL_H_
#define PDF_DOCUMENT_TESTS_CPDF_PARSER_TEST_UTIL_H_

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/kl_types.h"

namespace parser_test {

class PdfFile {
 public:
  explicit PdfFile(std::string prefix = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
      : data_(std::move(prefix)), header_(data_.find("%PDF")) {}

  // Appends "n g obj\n<body>\nendobj\n".
  PdfFile& Obj(KL_UINT32 objnum, const std::string& body, KL_UINT16 generation = 0) {
    pending_[objnum] = {1, Here(), generation};
    data_ +=
        std::to_string(objnum) + " " + std::to_string(generation) + " obj\n" + body + "\nendobj\n";
    return *this;
  }
  // A stream object; Length is written unless the dictionary has one.
  PdfFile& Stream(KL_UINT32 objnum, const std::string& dict, const std::string& bytes) {
    std::string full = dict;
    if (dict.find("/Length") == std::string::npos)
      full += " /Length " + std::to_string(bytes.size());
    return Obj(objnum, "<< " + full + " >>\nstream\n" + bytes + "\nendstream");
  }
  // An object stream holding the objects (number, body), in that order.
  PdfFile& ObjStm(KL_UINT32 objnum, const std::vector<std::pair<KL_UINT32, std::string>>& objects,
                  const std::string& extra = "") {
    std::string pairs;
    std::string bodies;
    for (const auto& [number, body] : objects) {
      pairs += std::to_string(number) + " " + std::to_string(bodies.size()) + " ";
      bodies += body + "\n";
    }
    Stream(objnum,
           "/Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
               std::to_string(pairs.size()) + " " + extra,
           pairs + bodies);
    for (size_t i = 0; i < objects.size(); ++i)
      pending_[objects[i].first] = {2, static_cast<long long>(objnum), static_cast<int>(i)};
    return *this;
  }
  // Lists objnum as the index-th object of object stream stm in the next
  // cross-reference stream, whatever the stream holds.
  PdfFile& Compressed(KL_UINT32 objnum, KL_UINT32 stm, int index) {
    pending_[objnum] = {2, static_cast<long long>(stm), index};
    return *this;
  }
  PdfFile& Raw(const std::string& text) {
    data_ += text;
    return *this;
  }
  // A classic section, its trailer (Size, Prev and the given entries),
  // startxref and %%EOF. Returns the section's position.
  long long XrefTable(const std::string& trailer_entries) {
    const long long pos = Here();
    std::map<KL_UINT32, Entry> entries = TakeEntries();
    data_ += "xref\n";
    for (auto it = entries.begin(); it != entries.end();) {
      auto run_end = it;
      KL_UINT32 next = it->first;
      while (run_end != entries.end() && run_end->first == next) ++run_end, ++next;
      data_ += std::to_string(it->first) + " " + std::to_string(next - it->first) + "\n";
      for (; it != run_end; ++it) {
        char line[32];
        std::snprintf(line, sizeof(line), "%010lld %05d %c\r\n", it->second.offset,
                      it->second.generation, it->second.type == 0 ? 'f' : 'n');
        data_ += line;
      }
    }
    data_ += "trailer\n<< /Size " + std::to_string(size_) + PrevEntry() + " " + trailer_entries +
             " >>\n";
    Finish(pos);
    return pos;
  }
  // An uncompressed cross-reference stream (object objnum, W [1 4 2]) with
  // the given extra dictionary entries, then startxref and %%EOF. Returns
  // its position.
  long long XrefStream(KL_UINT32 objnum, const std::string& extra = "") {
    const long long pos = Here();
    pending_[objnum] = {1, pos, 0};
    std::map<KL_UINT32, Entry> entries = TakeEntries();
    std::string index;
    std::string bytes;
    for (auto it = entries.begin(); it != entries.end();) {
      KL_UINT32 first = it->first;
      KL_UINT32 next = first;
      for (; it != entries.end() && it->first == next; ++it, ++next) {
        bytes += static_cast<char>(it->second.type);
        for (int shift = 24; shift >= 0; shift -= 8)
          bytes += static_cast<char>((it->second.offset >> shift) & 0xFF);
        bytes += static_cast<char>((it->second.generation >> 8) & 0xFF);
        bytes += static_cast<char>(it->second.generation & 0xFF);
      }
      index += std::to_string(first) + " " + std::to_string(next - first) + " ";
    }
    Stream(objnum,
           "/Type /XRef /Size " + std::to_string(size_) + " /W [1 4 2] /Index [" + index + "]" +
               PrevEntry() + " " + extra,
           bytes);
    pending_.clear();
    Finish(pos);
    return pos;
  }

  // Positions count from "%PDF".
  long long Here() const { return static_cast<long long>(data_.size() - header_); }
  // The position of the nth occurrence of the text.
  long long Pos(const std::string& text, int nth = 0) const {
    size_t at = data_.find(text);
    while (nth-- > 0 && at != std::string::npos) at = data_.find(text, at + 1);
    return at == std::string::npos ? -1 : static_cast<long long>(at - header_);
  }
  std::string& str() { return data_; }
  const std::string& str() const { return data_; }

 private:
  struct Entry {
    int type;  // 0 free, 1 in file, 2 compressed
    long long offset;
    int generation;
  };

  std::map<KL_UINT32, Entry> TakeEntries() {
    std::map<KL_UINT32, Entry> entries;
    entries.swap(pending_);
    if (last_xref_ < 0) entries[0] = {0, 0, 65535};
    for (const auto& entry : entries) size_ = std::max<KL_UINT32>(size_, entry.first + 1);
    return entries;
  }
  std::string PrevEntry() const {
    return last_xref_ < 0 ? "" : " /Prev " + std::to_string(last_xref_);
  }
  void Finish(long long pos) {
    data_ += "startxref\n" + std::to_string(pos) + "\n%%EOF\n";
    last_xref_ = pos;
  }

  std::string data_;
  size_t header_;
  std::map<KL_UINT32, Entry> pending_;
  KL_UINT32 size_ = 0;
  long long last_xref_ = -1;
};

// The usual three objects of a one-page document: catalog 1, pages 2,
// page 3.
inline PdfFile& AddOnePage(PdfFile& file) {
  return file.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
}

}  // namespace parser_test

#endif  // PDF_DOCUMENT_TESTS_CPDF_PARSER_TEST_UTIL_H_
