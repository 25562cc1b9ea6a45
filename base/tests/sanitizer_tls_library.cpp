// Opened with dlopen by sanitizer_tls_probe: a library whose whole
// thread-local block is 16 bytes, so that the C library allocates each
// thread's copy of it with malloc, from the sanitiser's smallest size class.
static __thread void* sanitizer_tls_slots[2];

extern "C" __attribute__((visibility("default"))) void** SanitizerTls_Slots() {
  return sanitizer_tls_slots;
}
