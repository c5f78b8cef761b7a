# The README's two commands: `make play` and `make test`. Both set up the machine first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test setup build bench clean

setup:
	@bash scripts/setup

# Configuring every time is quick and takes in any CMAKE_FLAGS given to this call.
build: setup
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/bin/zuno $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do $$b; done

clean:
	rm -rf $(BUILD)

# The fuzz targets: clang with libFuzzer and the sanitizers, in a build folder of their own.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
.PHONY: fuzz fuzz-smoke
fuzz: setup
	cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Every target for FUZZ_SECONDS on its corpus; new inputs go to the build folder, not the repository.
fuzz-smoke: fuzz
	bash scripts/fuzz-run $(FUZZ_BUILD) $(FUZZ_SECONDS)
