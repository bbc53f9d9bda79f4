# Quick start: `make run` builds and starts the player, `make test` builds and runs the tests.
# Missing Debian packages are installed first (scripts/bootstrap): `make run` installs what building
# and running need, `make test` also what only the tests need.
#   make test SANITIZE=address|undefined|thread   build and test with a sanitizer
#   make test CTEST_ARGS="-L platform"            run one layer
#   make install [PREFIX=/usr/local] [DESTDIR=]   install the program and its desktop files
#   make package                                  build a Debian package (.deb) with CPack
#   make package-check                            install that .deb into a fresh Debian root and run it
#   make bench                                    build and run the benchmarks
#   make fuzz [FUZZ_SECONDS=60]                   build the fuzz targets with clang, run each that long

BUILD_TYPE ?= Release
SANITIZE ?=
JOBS ?= $(shell nproc)
ifeq ($(SANITIZE),)
BUILD_DIR ?= build/$(shell echo $(BUILD_TYPE) | tr A-Z a-z)
else
BUILD_DIR ?= build/$(SANITIZE)
BUILD_TYPE := RelWithDebInfo
endif
CTEST_ARGS ?=
# `make run` builds the player alone; `make test` turns the tests on (and installs what they need).
TESTS ?= OFF
BOOTSTRAP_SET = $(if $(filter ON,$(TESTS)),test,)
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := cue pls m3u asx xspf ini handover shell_link mp4_audio

# Full stacks for leak reports, so suppressions can name library constructors precisely.
ifeq ($(SANITIZE),address)
export ASAN_OPTIONS := fast_unwind_on_malloc=0:detect_leaks=1
export LSAN_OPTIONS := suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
endif
ifeq ($(SANITIZE),thread)
# Tests start ffmpeg and the player as child processes from threaded programs. Frames that Qt's
# uninstrumented thread pool scales fill the sanitizer's list of racy addresses, whose search
# then stalls those threads for minutes: suppressions alone filter the same reports.
export TSAN_OPTIONS := second_deadlock_stack=1:die_after_fork=0:suppress_equal_addresses=0:suppressions=$(CURDIR)/scripts/tsan.supp
endif

.PHONY: all bootstrap configure build run test install package package-check bench fuzz clean

all: build

bootstrap:
	@scripts/bootstrap $(BOOTSTRAP_SET)

configure: bootstrap
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DONDARIX_SANITIZE=$(SANITIZE) -DONDARIX_TESTS=$(TESTS) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/ondarix $(ARGS)

# `make install [PREFIX=/usr/local] [DESTDIR=...]`: the program, its desktop entry, icons,
# translations, AppStream description, manual page and documents.
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# `make package`: a .deb in $(BUILD_DIR) (CPack), installed under /usr.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# `make package-check`: debootstrap a root of this machine's Debian release, let apt install the
# .deb with its dependencies there, and check that the player runs, plays and leaves (needs root
# and the mirror; about 2 minutes and 1.5 GB while it runs).
package-check: package
	@scripts/bootstrap package
	@scripts/with-test-services scripts/check-package-in-clean-root $(BUILD_DIR)

test: TESTS = ON
test: build
	@scripts/with-test-services ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 600 $(CTEST_ARGS)

bench:
	@scripts/bootstrap bench
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DONDARIX_BENCH=ON -DONDARIX_TESTS=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@scripts/with-test-services scripts/run-benchmarks build/bench

# Each target starts from the seeds in fuzz/corpus/<name> and keeps what it finds in
# build/fuzz/corpus/<name>; a crashing input is saved as build/fuzz/artifacts/<name>-crash-*.
fuzz:
	@scripts/bootstrap fuzz
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDARIX_FUZZ=ON -DONDARIX_TESTS=OFF >/dev/null
	@cmake --build build/fuzz --target fuzz_targets -j $(JOBS)
	@mkdir -p build/fuzz/artifacts
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t && cp fuzz/corpus/$$t/* build/fuzz/corpus/$$t/ && \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s" && \
	  build/fuzz/bin/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/artifacts/$$t- build/fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf build
