// One book of the local shelf: its texts as the shelf file stores them, its
// cover picture and an 88 × 110 thumbnail of it.
#ifndef PLUGINS_TANVIKSTORE_SHELF_STORE_BOOK_H_
#define PLUGINS_TANVIKSTORE_SHELF_STORE_BOOK_H_

#include <memory>
#include <string>

class CStorePicture;

class CLocalBookInfo {
 public:
  // The thumbnail's size in pixels.
  static constexpr int kThumbnailWidth = 88;
  static constexpr int kThumbnailHeight = 110;

  CLocalBookInfo() = default;
  // The fourteen texts in field order; sets the extension. The cover of
  // cover_path is read when it is first asked for: a shelf makes every book
  // at start and shows a page of them.
  CLocalBookInfo(std::u16string book_id, std::u16string initial_name, std::u16string display_name,
                 std::u16string author, std::u16string publisher, std::u16string cover_path,
                 std::u16string added_time, std::u16string read_time, std::u16string progress,
                 std::u16string category, std::u16string file_path, std::u16string source_path,
                 std::u16string product_id, std::u16string download_user);
  virtual ~CLocalBookInfo();
  CLocalBookInfo(const CLocalBookInfo&) = delete;
  CLocalBookInfo& operator=(const CLocalBookInfo&) = delete;

  std::u16string GetBookId() const { return book_id_; }
  std::u16string GetInitialName() const { return initial_name_; }
  std::u16string GetDisplayName() const { return display_name_; }
  std::u16string GetAuthor() const { return author_; }
  std::u16string GetPublisher() const { return publisher_; }
  std::u16string GetCoverPath() const { return cover_path_; }
  // With cut set, a time that holds a ':' ends before its last ':'
  // ("2013/05/01 12:30:45.123" gives "2013/05/01 12:30").
  std::u16string GetAddedTime(bool cut = false) const;
  std::u16string GetReadTime(bool cut = false) const;
  std::u16string GetReadingProgress() const { return progress_; }
  std::u16string GetCategory() const { return category_; }
  std::u16string GetFilePath() const { return file_path_; }
  std::u16string GetSourcePath() const { return source_path_; }
  std::u16string GetProductId() const { return product_id_; }
  std::u16string GetDownloadUser() const { return download_user_; }
  // ".pdf", ".epub" ... with its dot; empty without one.
  std::u16string GetExtension() const { return extension_; }

  void SetBookId(const std::u16string& text) { book_id_ = text; }
  void SetInitialName(const std::u16string& text) { initial_name_ = text; }
  void SetDisplayName(const std::u16string& text) { display_name_ = text; }
  void SetAuthor(const std::u16string& text) { author_ = text; }
  void SetPublisher(const std::u16string& text) { publisher_ = text; }
  // Does not reload the pictures: call LoadCover afterwards.
  void SetCoverPath(const std::u16string& text) { cover_path_ = text; }
  void SetAddedTime(const std::u16string& text) { added_time_ = text; }
  void SetReadTime(const std::u16string& text) { read_time_ = text; }
  void SetReadingProgress(const std::u16string& text) { progress_ = text; }
  void SetCategory(const std::u16string& text) { category_ = text; }
  // Also sets the extension.
  void SetFilePath(const std::u16string& text);
  void SetSourcePath(const std::u16string& text) { source_path_ = text; }
  void SetProductId(const std::u16string& text) { product_id_ = text; }
  void SetDownloadUser(const std::u16string& text) { download_user_ = text; }

  // The cover picture file, or the shared default pictures when the path is
  // empty or names no picture.
  void LoadCover();
  // The cover when large, else the thumbnail, each made on its first ask
  // (on the UI thread, where the shelf's records are used). Borrowed: valid
  // until the next LoadCover or the record's end (the defaults: until
  // unload).
  CStorePicture* GetCoverImage(bool large) const;

  // The shared default cover (PNG 1065) and its thumbnail; null when the
  // resource is missing. Borrowed: they belong to the module.
  static CStorePicture* DefaultCover();
  static CStorePicture* DefaultThumbnail();
  // Frees the default thumbnail (unload; the cover is in the picture cache).
  static void ReleaseDefaults();

 private:
  void UseDefaults() const;
  void LoadCoverFrom(const std::u16string& path) const;

  std::u16string book_id_;
  std::u16string initial_name_;
  std::u16string display_name_;
  std::u16string author_;
  std::u16string publisher_;
  std::u16string cover_path_;
  std::u16string added_time_;
  std::u16string read_time_;
  std::u16string progress_;
  std::u16string category_;
  std::u16string file_path_;
  std::u16string source_path_;
  std::u16string product_id_;
  std::u16string download_user_;
  // Owned unless they are the shared defaults; made on the first ask when
  // the constructor's cover is still to be read (from that path).
  mutable std::unique_ptr<CStorePicture> own_cover_;
  mutable std::unique_ptr<CStorePicture> own_thumbnail_;
  mutable CStorePicture* cover_ = nullptr;
  mutable CStorePicture* thumbnail_ = nullptr;
  mutable bool cover_pending_ = false;
  mutable bool thumbnail_pending_ = false;
  std::u16string pending_cover_path_;
  std::u16string extension_;
};

#endif  // PLUGINS_TANVIKSTORE_SHELF_STORE_BOOK_H_
