# The two entry points of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD := build-web
# zlib, libpng and FreeType for WebAssembly, built once from Debian's source packages.
WEB_DEPS := .cache/web-deps
export NODE_PATH ?= /usr/share/nodejs

.PHONY: run test deps configure build build-asan build-fuzz fuzz format format-check web web-serve

deps:
	@scripts/install-deps.sh

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSTEPPER_SANITIZE=ON \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The fuzz targets: Clang, with libFuzzer's coverage, ASan and UBSan in every library.
build-fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DSTEPPER_FUZZ=ON -DSTEPPER_BENCH=OFF -DBUILD_TESTING=OFF \
		-DSTEPPER_EXAMPLES=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target stepper_document_fuzz

# A bounded run from the seed corpus; what it finds on the way stays in $(FUZZ_BUILD)/corpus
# for the next run, and a crashing input is kept as $(FUZZ_BUILD)/crash-*.
fuzz: build-fuzz
	@echo "== fuzz: $(FUZZ_SECONDS) s of random document call sequences"
	@mkdir -p $(FUZZ_BUILD)/corpus
	@$(FUZZ_BUILD)/fuzz/stepper_document_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=20 \
		-rss_limit_mb=2048 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus \
		fuzz/corpus/document >$(FUZZ_BUILD)/fuzz.log 2>&1 \
		|| { tail -n 40 $(FUZZ_BUILD)/fuzz.log; exit 1; }
	@grep -E '^Done [0-9]+ runs' $(FUZZ_BUILD)/fuzz.log

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null

# Running needs only the program, not the tests and benchmarks.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target stepper
	@scripts/run.sh $(BUILD)

# clang-format over the tracked sources; `make test` fails on a file that is not formatted.
format: deps
	@scripts/format.sh

format-check: deps
	@scripts/format.sh --check

test: format-check build build-asan build-fuzz web
	@echo "== tests: normal build"
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer build"
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	@$(MAKE) fuzz

# The program in a web page: build-web/stepper.html with its module.
web: deps
	@scripts/web-deps.sh $(WEB_DEPS)
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
		-DSTEPPER_WEB_DEPS=$(abspath $(WEB_DEPS))/prefix >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS) --target stepper

web-serve: web
	@scripts/web-serve.py $(WEB_BUILD)
