# make run   - install missing Debian packages, build, start the program
# make test  - the same set-up, then every test
PKGS := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
        libpng-dev zlib1g-dev libsdl2-dev libchafa-dev console-setup-linux \
        hershey-fonts-data liblapack-dev libeigen3-dev \
        tmux libxml2-utils xvfb xterm kitty libgl1-mesa-dri xdotool imagemagick x11-utils python3 gcc
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: deps build run test test-bits test-sanitize test-fresh bench fuzz web clean

# clang, for the fuzz build and for `make test-sanitize CC=clang CXX=clang++`.
CLANG_PKGS := clang libclang-rt-14-dev

deps:
	@missing=$$(for p in $(PKGS) $(EXTRA_PKGS); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  sudo=$$([ "$$(id -u)" -eq 0 ] || echo sudo); \
	  echo "installing:" $$missing; \
	  $$sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/vibe --data=data

test: build
	[ ! -d build-web ] || JOBS=$(JOBS) tools/web/build.sh build-web  # the page as the sources are
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE bit_identity

# The bit-identity guard of the numeric core, for speed work on it.
test-bits: build
	cd $(BUILD) && ctest --output-on-failure -L bit_identity

# Address and undefined-behaviour sanitizers, with GCC by default; with
# `CC=clang CXX=clang++` the same suite under clang's (in build-asan-clang).
SAN_CLANG := $(findstring clang,$(CXX))
SAN_BUILD := build-asan$(if $(SAN_CLANG),-clang)
test-sanitize:
	$(MAKE) deps $(if $(SAN_CLANG),EXTRA_PKGS="$(CLANG_PKGS)")
	CC=$(CC) CXX=$(CXX) cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVIBE_SANITIZE=ON -DVIBE_BENCH=OFF
	cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j$(JOBS)

# The fresh-machine check (by hand, as root): a minimal Debian root with nothing but make runs `make test` on a
# clone of the committed main (or BRANCH=name; FRESH_TARGETS="web test" for the browser build as well); it
# reports what the run installed and the test summary.
BRANCH ?= main
FRESH_TARGETS ?= test
test-fresh:
	tools/test_fresh.sh $(BRANCH) $(FRESH_TARGETS)

# libFuzzer binaries (clang) in build-fuzz/tests/fuzz/: run one by hand, e.g.
#   mkdir -p /tmp/new; build-fuzz/tests/fuzz/fuzz_term_keys -max_total_time=600 /tmp/new tests/fuzz/corpus/term_keys
# (new inputs go into the first folder, so the committed seeds stay as they are)
fuzz:
	$(MAKE) deps EXTRA_PKGS="$(CLANG_PKGS)"
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIBE_FUZZ=ON -DVIBE_BENCH=OFF
	cmake --build build-fuzz -j$(JOBS)

# The program as a web page in build-web/site/ (README: serving it); once
# built, make test runs its browser tests too.
web:
	$(MAKE) deps EXTRA_PKGS="emscripten chromium nodejs dpkg-dev"
	command -v npm >/dev/null || $(MAKE) deps PKGS=npm
	JOBS=$(JOBS) tools/web/build.sh build-web

bench: build
	./$(BUILD)/bench/vibe_bench

clean:
	rm -rf build build-asan build-asan-clang build-fuzz build-web
