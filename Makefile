# The two entry points of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
BUILD := build
ASAN_BUILD := build-asan

.PHONY: run test deps configure build build-asan

deps:
	@scripts/install-deps.sh

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSTEPPER_SANITIZE=ON \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null

# Running needs only the program, not the tests and benchmarks.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target stepper
	@scripts/run.sh $(BUILD)

test: build build-asan
	@echo "== tests: normal build"
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer build"
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
