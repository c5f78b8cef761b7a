# The README's two commands: `make play` and `make test`. Both set up the machine first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test setup build bench clean web setup-web gallery package

setup:
	@bash scripts/setup

# The machine's cache for this project, shared by every clone: the web libraries and ccache.
ZUNO_CACHE ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/zuno
CCACHE_DIR ?= $(ZUNO_CACHE)/ccache
# Debian's ccache compiles, when installed (scripts/setup installs it). Paths below this clone are
# hashed relative to it, so a fresh clone elsewhere finds the objects of an earlier one. Decided
# when the recipe runs, since `make test` installs ccache only then; without it the setting is
# cleared.
LAUNCHER = $$(command -v ccache >/dev/null 2>&1 && \
  echo "-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_DIR=$(abspath $(CCACHE_DIR));CCACHE_BASEDIR=$(CURDIR);CCACHE_NOHASHDIR=1;ccache" || \
  echo "-DCMAKE_CXX_COMPILER_LAUNCHER=")

# Configuring every time is quick and takes in any CMAKE_FLAGS given to this call.
build: setup
	cmake -S . -B $(BUILD) -G Ninja $(LAUNCHER) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/bin/zuno $(ARGS)

# Every test, the browser test of the web build included.
test: web
	$(MAKE) build CMAKE_FLAGS="$(CMAKE_FLAGS) -DZUNO_WEB_TESTS=ON -DZUNO_WEB_BUILD=$(abspath $(WEB_BUILD))"
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every scene, state and screen the layout check looks at, as PNGs in $(BUILD)/gallery/ with an
# index.html contact sheet that lists what the check found in each.
gallery: build
	rm -rf $(BUILD)/gallery
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null $(BUILD)/bin/zuno-gallery $(BUILD)/gallery

# The Debian packages zuno and zuno-server (CPack), in $(BUILD); `cmake --install $(BUILD) --prefix P`
# installs the same files by hand.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bin/bench_*; do $$b; done

# The browser build: build-web/index.html with its .js, .wasm and packaged data. The
# libraries it links are built once into the folder WEB_CACHE and kept (scripts/setup-web);
# by default ZUNO_CACHE/web-KEY, KEY standing for the versions they are built from.
WEB_BUILD ?= build-web
WEB_CACHE ?=
WEB_CMAKE_FLAGS ?=
# Emscripten's optimizer finds Debian's acorn only through NODE_PATH.
WEB_ENV = NODE_PATH=$$(dirname $$(dpkg -L node-acorn | awk '/\/acorn$$/ && !f { print; f = 1 }'))

setup-web:
	@JOBS=$(JOBS) ZUNO_CACHE=$(abspath $(ZUNO_CACHE)) bash scripts/setup-web $(WEB_CACHE)

web: setup setup-web
	prefix=$$(ZUNO_CACHE=$(abspath $(ZUNO_CACHE)) bash scripts/setup-web --prefix $(WEB_CACHE)) && \
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(LAUNCHER) \
	  -DZUNO_WEB_PREFIX=$$prefix $(WEB_CMAKE_FLAGS)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD)

# The fuzz targets: clang with libFuzzer and the sanitizers, in a build folder of their own.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_CMAKE_FLAGS ?=
.PHONY: fuzz fuzz-smoke
fuzz: setup
	cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 $(LAUNCHER) $(FUZZ_CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Every target for FUZZ_SECONDS on its corpus; new inputs go to the build folder, not the repository.
fuzz-smoke: fuzz
	bash scripts/fuzz-run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The long run: all targets side by side, each until 10 million execs or an hour. Scratch files
# go to memory when /dev/shm exists, so the file readers are not held up by the disk.
.PHONY: fuzz-long
fuzz-long: fuzz
	TMPDIR=$$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp ) FUZZ_PARALLEL=1 FUZZ_RUNS=10000000 \
	  bash scripts/fuzz-run $(FUZZ_BUILD) 3600

# Bot games under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, with the
# mascot, the online client against the embedded leaderboard and sound on OpenAL's null device:
# `make soak` plays 10000, `make soak GAMES=200` a short run. Not part of CI.
SOAK_BUILD ?= build-soak
GAMES ?= 10000
.PHONY: soak
soak: setup
	cmake -S . -B $(SOAK_BUILD) -G Ninja -DZUNO_SANITIZE=ON -DZUNO_BENCH=OFF
	cmake --build $(SOAK_BUILD) -j $(JOBS) --target zuno
	bash scripts/soak $(SOAK_BUILD) $(GAMES) $(JOBS)

# The leaderboard server program under a mixed load of page loads, rank lookups and submissions from
# many HTTPS connections on loopback, on SQLite and on a throwaway PostgreSQL cluster: once steadily,
# once killed with SIGKILL halfway and started again. Fails when a submission it acknowledged is lost
# or the board is inconsistent. A bench, not part of `make test`; LOAD_ARGS go to zuno-server-mixed.
LOAD_ARGS ?=
.PHONY: server-load
server-load: setup
	cmake -S . -B $(BUILD) -G Ninja -DZUNO_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target zuno-server zuno-server-mixed
	$(BUILD)/bin/zuno-server-mixed $(LOAD_ARGS)

# zuno-server's page, rank and /healthz beside Debian's nginx serving a small file over the same
# TLS on loopback (wrk at 1, 8 and 64 kept-alive connections, SQLite with 100 000 scores), then a
# new /healthz through 500 slow-header and 64 idle connections (LOAD_ARGS=--postgres: the board in a
# throwaway PostgreSQL cluster). A bench, not part of `make test`.
.PHONY: server-bench
server-bench: setup
	cmake -S . -B $(BUILD) -G Ninja -DZUNO_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target zuno-server zuno-server-vs-nginx
	$(BUILD)/bin/zuno-server-vs-nginx $(LOAD_ARGS)

# The deployment the server's README describes, on one machine: Debian's nginx terminating TLS and
# balancing over three `zuno-server --plain-http --trusted-proxy` processes on one throwaway
# PostgreSQL cluster, under a bounded mixed load from many HTTPS connections; halfway one process is
# killed with SIGKILL and PostgreSQL is restarted. Fails when an acknowledged submission is lost,
# the board is inconsistent, or requests failed outside the restart. TOPOLOGY_ARGS go to
# zuno-server-topology (`build/bin/zuno-server-topology --help`); `make test` runs a short one.
TOPOLOGY_ARGS ?=
.PHONY: server-topology
server-topology: setup
	cmake -S . -B $(BUILD) -G Ninja -DZUNO_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target zuno-server zuno-server-topology
	$(BUILD)/bin/zuno-server-topology $(TOPOLOGY_ARGS)
