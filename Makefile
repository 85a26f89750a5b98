# make run   installs what is missing, builds, starts the game
# make test  the same set-up, then every test (normal build, then ASan+UBSan)
# make bench the same set-up, then the benchmarks
# make soak  the same set-up, then the game under random keys for SOAK_SECONDS (600)
# make web   the same set-up, then the game as a web page in build-web/
# make web-serve  builds the page and serves it on http://127.0.0.1:8000/
# make package    the same set-up, then build/quillane_<version>_amd64.deb
# make install    the same set-up, then installs into PREFIX (/usr/local)
# make fuzz  the same set-up, then each fuzz target for FUZZ_SECONDS (300) seconds
.PHONY: run test bench setup build build-asan build-fuzz fuzz soak web web-serve package install clean

JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 300
# How long `make test` fuzzes each target.
FUZZ_TEST_SECONDS ?= 20

setup:
	@./scripts/setup

build: setup
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: setup
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLANE_SANITIZE=ON -DQUILLANE_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)

# The fuzz programs need clang's libFuzzer; their seeds come from the normal
# build's Material folder, so that build comes first.
build-fuzz: build
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQUILLANE_FUZZ=ON -DQUILLANE_TESTS=OFF -DQUILLANE_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

fuzz: build-fuzz
	@./scripts/run-fuzz build-fuzz $(FUZZ_SECONDS)

# The page ships the desktop build's generated Material folder with its
# models packed, so that part of the desktop build comes first.
web: setup
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS) --target quillane_web_data
	@emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DQUILLANE_NATIVE_BUILD_DIR=$(CURDIR)/build >/dev/null
	@cmake --build build-web -j $(JOBS)

web-serve: web
	@node web/serve.mjs build-web 8000

run: build
	@./scripts/run-game build

test: build build-asan web build-fuzz
	@./scripts/run-tests build
	@./scripts/run-tests build-asan
	@./scripts/run-tests build-web
	@FUZZ_SEED=1 ./scripts/run-fuzz build-fuzz $(FUZZ_TEST_SECONDS)

bench: build
	@./scripts/run-bench build

package: build
	@cmake --build build --target package

# Only the copy into PREFIX needs root; the build stays the user's.
install: build
	@if [ "$$(id -u)" -eq 0 ] || { mkdir -p "$(PREFIX)" 2>/dev/null && [ -w "$(PREFIX)" ]; }; then \
		cmake --install build --prefix "$(PREFIX)"; \
	else \
		sudo cmake --install build --prefix "$(PREFIX)"; \
	fi

soak: build
	@./scripts/run-soak build

clean:
	rm -rf build build-asan build-web build-fuzz
