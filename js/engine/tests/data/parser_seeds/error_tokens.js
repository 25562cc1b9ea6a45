try {} catch (<<=) {}
