// The one object of a kind that a higher layer installs for the whole
// process at start-up, for the code of the UI thread to ask: null until
// installed and after null is installed. Each kind has its own, as
// Reader_Installed<IReader_AccountClient>; only the file that defines a
// kind's Reader_Set.../Reader_Get... pair names it, so that every module
// reaches the one object through those functions.
#ifndef APP_CORE_CONFIG_READER_INSTALLED_H_
#define APP_CORE_CONFIG_READER_INSTALLED_H_

template <typename Service>
class Reader_Installed {
 public:
  static void Set(Service* service) { service_ = service; }
  static Service* Get() { return service_; }

 private:
  static inline Service* service_ = nullptr;
};

#endif  // APP_CORE_CONFIG_READER_INSTALLED_H_
