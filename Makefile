# The project's commands. `make test` is what CI runs.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: test build configure deps run bench clean test-asan fuzz

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

deps:
	bash scripts/install-deps.sh

# Benchmarks are left out of the default build; this builds them (with the
# rest) and they run from $(BUILD)/bin.
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@ls $(BUILD)/bin/bench_*

# Starts the reader in a real window: make run FILE.pdf (or ARGS="...").
# The words after "run" are the reader's arguments, not goals.
ifeq (run,$(firstword $(MAKECMDGOALS)))
RUN_ARGS := $(wordlist 2,$(words $(MAKECMDGOALS)),$(MAKECMDGOALS))
.PHONY: $(RUN_ARGS)
$(eval $(RUN_ARGS):;@:)
endif
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$KELST_BACKEND" ]; then \
	  echo "no X display: set DISPLAY (on a Wayland desktop, Xwayland provides one)" >&2; exit 2; fi
	@if [ -x $(BUILD)/bin/kelstreader ]; then exec $(BUILD)/bin/kelstreader $(ARGS) $(RUN_ARGS); \
	else echo "the reader is not built yet; starting the platform demo"; exec $(BUILD)/bin/plat_uidemo; fi

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DPAGORY_SANITIZE=ON"

# libFuzzer targets (clang), in their own build dir; run one as
# build-fuzz/bin/<name> -max_total_time=60 <corpus dir> <seed dir>
# (`scripts/fuzz-seeds.py <name> <dir>` writes the seeds of a target its
# table lists as files; `--list` names those targets).
FUZZ_BUILD ?= build-fuzz
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPAGORY_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $$(cmake --build $(FUZZ_BUILD) --target help | sed -n 's/^\([a-z0-9_]*_fuzzer\):.*/\1/p')

clean:
	rm -rf $(BUILD)
