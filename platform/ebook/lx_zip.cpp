// libzip over a source whose every read goes through the file record.
#include "platform/ebook/lx_zip.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

namespace lx {

std::string FoldCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool FileReader::Attach(YS_FileAccess* file) {
  if (!file || file->size != sizeof(YS_FileAccess) || !file->GetSize || !file->ReadBlock)
    return false;
  file_ = file;
  size_ = file->GetSize(file);
  failed_ = false;
  return true;
}

int32_t FileReader::Read(void* buffer, uint64_t offset, uint64_t size) {
  if (!file_ || offset > size_ || size > size_ - offset) return LX_READ_ERROR;
  if (size == 0) return LX_OK;
  if (file_->ReadBlock(file_, buffer, static_cast<uint32_t>(offset), static_cast<uint32_t>(size)) !=
      0) {
    failed_ = true;
    return LX_READ_ERROR;
  }
  return LX_OK;
}

int32_t ReadWholeFile(YS_FileAccess* file, uint64_t limit, Vector<uint8_t>* out) {
  FileReader reader;
  if (!reader.Attach(file)) return LX_BAD_ARGUMENT;
  if (reader.Size() > limit) return LX_OVER_LIMIT;
  out->resize(reader.Size());
  return reader.Read(out->data(), 0, out->size());
}

struct ArchiveSource {
  static zip_int64_t Callback(void* state, void* data, zip_uint64_t length,
                              zip_source_cmd_t command) {
    Archive* a = static_cast<Archive*>(state);
    switch (command) {
      case ZIP_SOURCE_OPEN:
        a->position_ = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        const uint64_t left = a->reader_.Size() - a->position_;
        const uint64_t n = length < left ? length : left;
        if (a->reader_.Read(data, a->position_, n) != LX_OK) {
          zip_error_set(&a->error_, ZIP_ER_READ, EIO);
          return -1;
        }
        a->position_ += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
          zip_error_set(&a->error_, ZIP_ER_INVAL, 0);
          return -1;
        }
        zip_stat_t* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = a->reader_.Size();
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&a->error_, data, length);
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t to =
            zip_source_seek_compute_offset(a->position_, a->reader_.Size(), data, length, nullptr);
        if (to < 0) return -1;  // the call set the error
        a->position_ = static_cast<uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(a->position_);
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_SEEKABLE;
      default:
        zip_error_set(&a->error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

Archive::Archive() { zip_error_init(&error_); }

Archive::~Archive() {
  if (zip_) zip_discard(zip_);
  zip_error_fini(&error_);
}

int32_t Archive::Open(YS_FileAccess* file) {
  if (zip_ || !reader_.Attach(file)) return LX_BAD_ARGUMENT;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(&ArchiveSource::Callback, this, &error);
  zip_error_fini(&error);
  if (!source) return LX_OUT_OF_MEMORY;
  zip_error_init(&error);
  zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!zip_) {
    zip_source_free(source);
    return reader_.failed() ? LX_READ_ERROR : LX_BAD_FORMAT;
  }
  const zip_int64_t count = zip_get_num_entries(zip_, 0);
  if (count > kMaxEntries) return LX_OVER_LIMIT;
  // Two entries of one name would make every lookup a guess.
  std::set<std::string> names;
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name)
      return LX_BAD_FORMAT;
    if (!names.insert(st.name).second) return LX_BAD_FORMAT;
    folded_.emplace(FoldCase(st.name), i);
    if (st.size > kMaxBookBytes - total) return LX_OVER_LIMIT;
    total += st.size;
  }
  // Entries below the floor escape their own check: together they are held
  // to the same ratio against the file.
  if (total > kBombFloor && total / kBombRatio > reader_.Size()) return LX_OVER_LIMIT;
  return LX_OK;
}

int64_t Archive::Locate(const String& name) {
  if (!zip_ || name.empty()) return -1;
  const zip_int64_t i = zip_name_locate(zip_, name.c_str(), 0);
  if (i >= 0) return i;
  // libzip finds a name with case ignored by comparing it with every
  // entry's: a chapter naming 100,000 missing sheets took seconds.
  auto it = folded_.find(FoldCase(name.c_str()));
  return it == folded_.end() ? -1 : it->second;
}

bool Archive::Has(const String& name) { return Locate(name) >= 0; }

int32_t Archive::Read(const String& name, Vector<uint8_t>* out) {
  const int64_t index = Locate(name);
  if (index < 0) return LX_FAILED;
  zip_stat_t st;
  if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0) return LX_BAD_FORMAT;
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
    return LX_BAD_FORMAT;
  if (st.size > kMaxEntryBytes) return LX_OVER_LIMIT;
  if (st.size > kBombFloor && st.size / kBombRatio > st.comp_size) return LX_OVER_LIMIT;
  out->resize(st.size);
  zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
  if (!f) return reader_.failed() ? LX_READ_ERROR : LX_BAD_FORMAT;
  uint64_t got = 0;
  int32_t result = LX_OK;
  while (got < st.size) {
    const zip_int64_t n = zip_fread(f, out->data() + got, st.size - got);
    if (n <= 0) {
      result = reader_.failed() ? LX_READ_ERROR : LX_BAD_FORMAT;
      break;
    }
    got += static_cast<uint64_t>(n);
  }
  // One more read reaches the entry's end, where the checksum is compared.
  char extra;
  if (result == LX_OK && zip_fread(f, &extra, 1) != 0)
    result = reader_.failed() ? LX_READ_ERROR : LX_BAD_FORMAT;
  zip_fclose(f);
  if (result != LX_OK) out->clear();
  return result;
}

}  // namespace lx
