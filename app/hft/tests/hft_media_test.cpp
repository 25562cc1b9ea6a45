namespace hft_media_test {}
