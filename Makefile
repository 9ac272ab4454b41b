# The entry points of the README: `make run`, `make test` and `make deb`. Every build is a
# preset of CMakePresets.json: dev in build/, asan in build-asan/, release in build-release/,
# clang in build-clang/, fuzz in build-fuzz/, ci in build-ci/.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
# The document fuzzer gets most of FUZZ_SECONDS; the PNG reader, the command lines and the
# screen resolution's sources a twelfth each.
FUZZ_SHORT_SECONDS = $(shell echo $$(( ($(FUZZ_SECONDS) + 11) / 12 )))
FUZZ_DOCUMENT_SECONDS = $(shell s=$$(( $(FUZZ_SECONDS) - 3 * $(FUZZ_SHORT_SECONDS) )); \
	echo $$(( s > 0 ? s : 1 )))
FUZZ_TARGETS := document png cmdline dpi
WEB_BUILD := build-web
# zlib, libpng and FreeType for WebAssembly, built once from Debian's source packages.
WEB_DEPS := .cache/web-deps
export NODE_PATH ?= /usr/share/nodejs

.PHONY: run test deb ci fuzz format format-check deps-build deps-test dev asan release clang \
	build-fuzz web web-configure web-serve lint lint-all hooks po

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
	@cmake --build --preset fuzz -j $(JOBS) --target $(FUZZ_TARGETS:%=stepper_%_fuzz)

# Runs fuzz target $(1) for $(2) seconds from its inputs in fuzz/corpus/$(1). New inputs that
# reach new code are kept in $(FUZZ_BUILD)/$(3) for the next run; an input that crashes is
# saved as $(FUZZ_BUILD)/$(1)-crash-* and fails the run.
define run-fuzzer
	@mkdir -p $(FUZZ_BUILD)/$(3)
	@$(FUZZ_BUILD)/fuzz/stepper_$(1)_fuzz -max_total_time=$(2) -timeout=20 \
		-rss_limit_mb=2048 -artifact_prefix=$(FUZZ_BUILD)/$(1)- $(FUZZ_BUILD)/$(3) \
		fuzz/corpus/$(1) >$(FUZZ_BUILD)/fuzz-$(1).log 2>&1 \
		|| { tail -n 40 $(FUZZ_BUILD)/fuzz-$(1).log; exit 1; }
	@printf '%-8s ' $(1); grep -E '^Done [0-9]+ runs' $(FUZZ_BUILD)/fuzz-$(1).log
endef

# FUZZ_SECONDS in all: random document call sequences for most of it, then PNG files, the
# command lines of both programs and the resolution's texts (STEPPER_DPI, Xft.dpi).
fuzz: build-fuzz
	@echo "== fuzz: $(FUZZ_DOCUMENT_SECONDS) s of document call sequences, $(FUZZ_SHORT_SECONDS) s each of PNG files, command lines, resolutions"
	$(call run-fuzzer,document,$(FUZZ_DOCUMENT_SECONDS),corpus)
	$(call run-fuzzer,png,$(FUZZ_SHORT_SECONDS),corpus-png)
	$(call run-fuzzer,cmdline,$(FUZZ_SHORT_SECONDS),corpus-cmdline)
	$(call run-fuzzer,dpi,$(FUZZ_SHORT_SECONDS),corpus-dpi)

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
# Tests and benchmarks on, as `make dev` has them: `make run` may have left them off.
lint: deps-test
	@cmake --preset dev -DBUILD_TESTING=ON -DSTEPPER_BENCH=ON >/dev/null
	@scripts/lint.sh $(LINT_BASE)

# The same over every source and header of the tree, the browser build's included; both builds
# are configured for their compile commands, neither is built.
lint-all: deps-test web-configure
	@cmake --preset dev -DBUILD_TESTING=ON -DSTEPPER_BENCH=ON >/dev/null
	@scripts/lint.sh --all

# The message catalogues: po/stepper.pot from the sources' marked texts, then po/*.po merged
# with it (new texts untranslated, for a translator to fill in).
po: deps-build
	@scripts/update-po.sh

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
web: web-configure
	@cmake --build $(WEB_BUILD) -j $(JOBS) --target stepper

# The browser build configured, which writes its compile commands (for lint-all too).
web-configure: deps-test
	@scripts/web-deps.sh $(WEB_DEPS)
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
		-DSTEPPER_WEB_DEPS=$(abspath $(WEB_DEPS))/prefix >/dev/null

web-serve: web
	@scripts/web-serve.py $(WEB_BUILD)
