namespace hft_actions_test {}
