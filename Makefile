# The two commands of the README: `make run` and `make test`.
JOBS      ?= $(shell nproc)
BUILD     ?= build
ASANBUILD ?= build-asan
BIN       := $(BUILD)/bin

.PHONY: run test deps build build-asan lint tidy test-main test-asan format bench crash fuzz fuzz-short package clean

deps:
	./scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASANBUILD)/CMakeCache.txt:
	cmake -S . -B $(ASANBUILD) -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASANBUILD)/CMakeCache.txt
	cmake --build $(ASANBUILD) -j $(JOBS)

# Creates the demo data file beside the program the first time, then starts it.
run: build
	./scripts/run-kestal $(BIN)

# Formatting and include direction; fails on any finding. `make tidy` adds clang-tidy,
# which reads the configured build's compile commands and needs no build.
lint: deps
	./scripts/check-style $(BUILD)

tidy: deps $(BUILD)/CMakeCache.txt
	KV_TIDY=1 JOBS=$(JOBS) ./scripts/check-style $(BUILD)

test-main: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASANBUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# A few thousand inputs through each fuzz target (clang, ASan, UBSan).
fuzz-short: deps
	./scripts/fuzz-short

test: tidy test-main test-asan fuzz-short

bench: build
	./scripts/run-benchmarks $(BIN)

# The long crash run: writers killed at random at least a thousand times.
crash: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tst_crash crash_child
	QTEST_FUNCTION_TIMEOUT=3600000 KV_CRASH_KILLS=1000 KV_CRASH_SECONDS=1800 \
	  $(BIN)/tst_crash killedWritersLoseNothing

# Long fuzzing runs of every parser (clang's libFuzzer, ASan and UBSan); see docs/reliability.md.
fuzz: deps
	./scripts/fuzz-run long

# The Debian package (kestal_VERSION_ARCH.deb in the build folder), from the release build.
package: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target package_parts
	cd $(BUILD) && cpack -G DEB

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASANBUILD)
