# The entry points of the README: `make run`, `make test` and `make deb`. Every build is a
# preset of CMakePresets.json: dev in build/, asan in build-asan/, release in build-release/,
# clang in build-clang/, fuzz in build-fuzz/, ci in build-ci/.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD := build-web
# zlib, libpng and FreeType for WebAssembly, built once from Debian's source packages.
WEB_DEPS := .cache/web-deps
export NODE_PATH ?= /usr/share/nodejs

.PHONY: run test deb ci fuzz format format-check deps-build deps-test dev asan release clang \
	build-fuzz web web-serve lint hooks

deps-build:
	@scripts/install-deps.sh build

deps-test:
	@scripts/install-deps.sh test

# Running needs only the program: neither the test nor the benchmark packages.
run: deps-build
	@cmake --preset dev -DBUILD_TESTING=OFF -DSTEPPER_BENCH=OFF >/dev/null
	@cmake --build --preset dev -j $(JOBS) --target stepper
	@scripts/run.sh build

dev: deps-test
	@cmake --preset dev -DBUILD_TESTING=ON -DSTEPPER_BENCH=ON >/dev/null
	@cmake --build --preset dev -j $(JOBS)

asan: deps-test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

release: deps-build
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# Everything, tests included, so that Clang sees every file.
clang: deps-test
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang -j $(JOBS)

# The fuzz targets: Clang, with libFuzzer's coverage, ASan and UBSan in every library.
build-fuzz: deps-test
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target stepper_document_fuzz

# Fuzzes the document for FUZZ_SECONDS, starting from the inputs in fuzz/corpus/document. New
# inputs that reach new code are kept in $(FUZZ_BUILD)/corpus for the next run; an input that
# crashes is saved as $(FUZZ_BUILD)/crash-* and fails the run.
fuzz: build-fuzz
	@echo "== fuzz: $(FUZZ_SECONDS) s of random document call sequences"
	@mkdir -p $(FUZZ_BUILD)/corpus
	@$(FUZZ_BUILD)/fuzz/stepper_document_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=20 \
		-rss_limit_mb=2048 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus \
		fuzz/corpus/document >$(FUZZ_BUILD)/fuzz.log 2>&1 \
		|| { tail -n 40 $(FUZZ_BUILD)/fuzz.log; exit 1; }
	@grep -E '^Done [0-9]+ runs' $(FUZZ_BUILD)/fuzz.log

# cpack needs file (for dpkg-shlibdeps) from the test list.
deb: deps-test release
	@cd build-release && cpack -G DEB

# clang-format over the tracked sources; `make test` fails on a file that is not formatted.
format: deps-test
	@scripts/format.sh

format-check: deps-test
	@scripts/format.sh --check

# clang-tidy's naming check (.clang-tidy) over the C++ files changed since the branch left main
# (LINT_BASE=commit for another start); not part of `make test`.
lint: deps-test
	@cmake --preset dev >/dev/null
	@scripts/lint.sh $(LINT_BASE)

# The commit-msg hook of scripts/: a subject of at most 72 characters.
hooks:
	@install -m 755 scripts/commit-msg "$$(git rev-parse --git-path hooks)/commit-msg"
	@echo "hooks: commit-msg installed in $$(git rev-parse --git-path hooks)"

# The whole suite in each of dev and asan; release and clang are built (warnings are errors in
# every preset) and run briefly against dev's programs; the Debian package of release is built,
# unpacked and run; then the fuzz target runs for a while.
test: format-check dev asan release clang build-fuzz web
	@echo "== tests: dev build"
	@ctest --preset dev -j $(JOBS)
	@echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer build"
	@ctest --preset asan -j $(JOBS)
	@echo "== release and clang builds"
	@scripts/smoke.sh build-release build
	@scripts/smoke.sh build-clang build
	@echo "== the Debian package of the release build"
	@tests/data/deb_test.sh build-release/CPackConfig.cmake . build-release || [ $$? -eq 77 ]
	@$(MAKE) fuzz

# The whole suite on the optimised build.
ci: deps-test
	@cmake --preset ci >/dev/null
	@cmake --build --preset ci -j $(JOBS)
	@ctest --preset ci -j $(JOBS)

# The program in a web page: build-web/stepper.html with its module.
web: deps-test
	@scripts/web-deps.sh $(WEB_DEPS)
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
		-DSTEPPER_WEB_DEPS=$(abspath $(WEB_DEPS))/prefix >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS) --target stepper

web-serve: web
	@scripts/web-serve.py $(WEB_BUILD)
