#include "plugins/tanvikstore/shelf/store_book.h"

#include <utility>

#include "plugins/tanvikstore/entry/store_picture.h"

namespace store_book {

constexpr int kDefaultCoverResource = 1065;

std::unique_ptr<CStorePicture>& DefaultThumbnailSlot() {
  static std::unique_ptr<CStorePicture> thumbnail;
  return thumbnail;
}

std::u16string CutAtLastColon(const std::u16string& time, bool cut) {
  const size_t colon = time.find_last_of(u':');
  return cut && colon != std::u16string::npos ? time.substr(0, colon) : time;
}

}  // namespace store_book

CLocalBookInfo::CLocalBookInfo(std::u16string book_id, std::u16string initial_name,
                               std::u16string display_name, std::u16string author,
                               std::u16string publisher, std::u16string cover_path,
                               std::u16string added_time, std::u16string read_time,
                               std::u16string progress, std::u16string category,
                               std::u16string file_path, std::u16string source_path,
                               std::u16string product_id, std::u16string download_user)
    : book_id_(std::move(book_id)),
      initial_name_(std::move(initial_name)),
      display_name_(std::move(display_name)),
      author_(std::move(author)),
      publisher_(std::move(publisher)),
      cover_path_(std::move(cover_path)),
      added_time_(std::move(added_time)),
      read_time_(std::move(read_time)),
      progress_(std::move(progress)),
      category_(std::move(category)),
      source_path_(std::move(source_path)),
      product_id_(std::move(product_id)),
      download_user_(std::move(download_user)) {
  SetFilePath(file_path);
  pending_cover_path_ = cover_path_;
  cover_pending_ = true;
}

CLocalBookInfo::~CLocalBookInfo() = default;

std::u16string CLocalBookInfo::GetAddedTime(bool cut) const {
  return store_book::CutAtLastColon(added_time_, cut);
}

std::u16string CLocalBookInfo::GetReadTime(bool cut) const {
  return store_book::CutAtLastColon(read_time_, cut);
}

void CLocalBookInfo::SetFilePath(const std::u16string& text) {
  file_path_ = text;
  const size_t dot = text.find_last_of(u'.');
  const size_t separator = text.find_last_of(u"/\\");
  extension_ = dot != std::u16string::npos && (separator == std::u16string::npos || dot > separator)
                   ? text.substr(dot)
                   : std::u16string();
}

void CLocalBookInfo::UseDefaults() const {
  thumbnail_pending_ = false;
  own_cover_.reset();
  own_thumbnail_.reset();
  cover_ = DefaultCover();
  thumbnail_ = DefaultThumbnail();
}

void CLocalBookInfo::LoadCover() { LoadCoverFrom(cover_path_); }

void CLocalBookInfo::LoadCoverFrom(const std::u16string& path) const {
  cover_pending_ = false;
  if (path.empty()) return UseDefaults();
  own_cover_.reset();
  own_thumbnail_.reset();
  std::unique_ptr<CStorePicture> loaded = Store_LoadImageFile(path);
  if (!loaded) return UseDefaults();
  own_cover_ = std::move(loaded);
  cover_ = own_cover_.get();
  // The grid shows covers and the list thumbnails: each view makes what
  // it draws.
  thumbnail_ = nullptr;
  thumbnail_pending_ = true;
}

CStorePicture* CLocalBookInfo::GetCoverImage(bool large) const {
  if (cover_pending_) LoadCoverFrom(pending_cover_path_);
  if (!large && thumbnail_pending_) {
    thumbnail_pending_ = false;
    own_thumbnail_ = cover_->Thumbnail(kThumbnailWidth, kThumbnailHeight);
    thumbnail_ = own_thumbnail_ ? own_thumbnail_.get() : DefaultThumbnail();
  }
  return large ? cover_ : thumbnail_;
}

CStorePicture* CLocalBookInfo::DefaultCover() {
  return Store_LoadPngResource(u"PNG", store_book::kDefaultCoverResource);
}

CStorePicture* CLocalBookInfo::DefaultThumbnail() {
  std::unique_ptr<CStorePicture>& slot = store_book::DefaultThumbnailSlot();
  if (!slot)
    if (CStorePicture* cover = DefaultCover())
      slot = cover->Thumbnail(kThumbnailWidth, kThumbnailHeight);
  return slot.get();
}

void CLocalBookInfo::ReleaseDefaults() { store_book::DefaultThumbnailSlot().reset(); }
