namespace hft_optionalcontent_test {}
