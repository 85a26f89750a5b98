# make run   installs what is missing, builds, starts the game
# make test  the same set-up, then every test (normal build, then ASan+UBSan)
# make bench the same set-up, then the benchmarks
.PHONY: run test bench setup build build-asan clean

JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

setup:
	@./scripts/setup

build: setup
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: setup
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLANE_SANITIZE=ON -DQUILLANE_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)

run: build
	@./scripts/run-game build

test: build build-asan
	@./scripts/run-tests build
	@./scripts/run-tests build-asan

bench: build
	@./scripts/run-bench build

clean:
	rm -rf build build-asan
