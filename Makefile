# make run   installs what is missing, builds, starts the game
# make test  the same set-up, then every test (normal build, then ASan+UBSan)
# make bench the same set-up, then the benchmarks
# make soak  the same set-up, then the game under random keys for SOAK_SECONDS (600)
# make web   the same set-up, then the game as a web page in build-web/
# make web-serve  builds the page and serves it on http://127.0.0.1:8000/
.PHONY: run test bench soak setup build build-asan web web-serve clean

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

test: build build-asan web
	@./scripts/run-tests build
	@./scripts/run-tests build-asan
	@./scripts/run-tests build-web

bench: build
	@./scripts/run-bench build

soak: build
	@./scripts/run-soak build

clean:
	rm -rf build build-asan build-web
