// libcurl, opened on first use rather than at program start: loading it
// and the libraries it needs (TLS, Kerberos, LDAP, SSH ...) cost about as
// much as a tenth of the program's start, for features most runs never use.
// The entries keep libcurl's own signatures.
#ifndef PLATFORM_NET_CURL_LIBRARY_H_
#define PLATFORM_NET_CURL_LIBRARY_H_

#include <curl/curl.h>

struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_free) free;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_reset) easy_reset;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_pause) easy_pause;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_set) url_set;
};

// Borrowed: the process's table, valid until the process ends; the first
// call loads libcurl. Never fails: when libcurl cannot be loaded, every
// entry fails as libcurl itself reports a failure (null handles,
// CURLE_FAILED_INIT, CURLM_INTERNAL_ERROR, CURLUE_BAD_HANDLE).
const CurlLibrary& Curl();

#endif  // PLATFORM_NET_CURL_LIBRARY_H_
