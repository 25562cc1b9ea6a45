// The "C" locale on this thread while a scope lives: numbers the engine and
// its host objects format keep their "." whatever locale the process was
// given.
#ifndef JS_ENGINE_JS_CLOCALESCOPE_H_
#define JS_ENGINE_JS_CLOCALESCOPE_H_

#include <locale.h>

// The process's "C" locale object, made once; null when it cannot be made.
inline locale_t JSCLocale() {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c_locale;
}

class JSCLocaleScope {
 public:
  JSCLocaleScope() {
    if (locale_t c_locale = JSCLocale()) previous_ = uselocale(c_locale);
  }
  ~JSCLocaleScope() {
    if (previous_) uselocale(previous_);
  }
  JSCLocaleScope(const JSCLocaleScope&) = delete;
  JSCLocaleScope& operator=(const JSCLocaleScope&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

#endif  // JS_ENGINE_JS_CLOCALESCOPE_H_
