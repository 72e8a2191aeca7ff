# The two commands a player or contributor needs: `make run` and `make test`; the
# third, `make run-web`, serves the browser build.
BUILD ?= build
WEB_BUILD ?= build-web
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# What a build folder is configured with. It is written beside the cache, and a folder
# configured otherwise (say build-sanitize/ once configured without sanitizers) is
# configured afresh, so a build always has the options it was asked for.
# WERROR=1 (as CI runs) stops both builds at any warning in our own code.
WERROR ?= 0
WERROR_FLAG := $(if $(filter 1,$(WERROR)),-DSTACKWELL_WERROR=ON)
CONFIG := -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(WERROR_FLAG) $(CMAKE_EXTRA)
CONFIG_STAMP := $(BUILD)/configured-with
WEB_CONFIG := $(strip -DCMAKE_BUILD_TYPE=MinSizeRel $(WERROR_FLAG))
# Debian's emscripten finds its node modules here.
export NODE_PATH := /usr/share/nodejs

.PHONY: all run run-server test test-web soak bench deps configure clean web web-modules run-web docs

all: configure
	cmake --build $(BUILD) -j$(JOBS)

configure:
	@if [ ! -f $(BUILD)/CMakeCache.txt ] || [ "$$(cat $(CONFIG_STAMP) 2>/dev/null)" != '$(strip $(CONFIG))' ]; then \
	  rm -f $(BUILD)/CMakeCache.txt $(CONFIG_STAMP); \
	  cmake -S . -B $(BUILD) $(CONFIG) && echo '$(strip $(CONFIG))' > $(CONFIG_STAMP); \
	fi

deps:
	scripts/install-deps

# Quiet: one line while it builds (the whole log only if the build fails), then the game.
run:
	@scripts/install-deps
	@echo "stackwell: building in $(BUILD)/ (a first build takes a few minutes)"
	@mkdir -p $(BUILD) && $(MAKE) --no-print-directory all >$(BUILD)/make-run.log 2>&1 || \
	  { cat $(BUILD)/make-run.log; echo "stackwell: the build failed (above; kept in $(BUILD)/make-run.log)"; exit 1; }
	@./$(BUILD)/stackwell

# The game services on 127.0.0.1:8080, with SQLite in $(BUILD)/server-data/ (Ctrl-C stops it).
run-server:
	@scripts/install-deps
	@echo "stackwell-server: building in $(BUILD)/"
	@mkdir -p $(BUILD) && $(MAKE) --no-print-directory all >$(BUILD)/make-run.log 2>&1 || \
	  { cat $(BUILD)/make-run.log; echo "stackwell-server: the build failed (above; kept in $(BUILD)/make-run.log)"; exit 1; }
	@mkdir -p $(BUILD)/server-data
	./$(BUILD)/stackwell-server --listen 127.0.0.1:8080 --store sqlite:$(BUILD)/server-data/stackwell-server.db

test: deps all
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@if [ "$(WEB_TEST)" = 1 ]; then $(MAKE) --no-print-directory test-web; fi

# The browser build's tests, run by `make test` on the default build only (the
# sanitizer build's run of the suite has nothing to add to them): the node runner
# against the native one on the runner scripts, the page in headless Chromium, and
# the size of the first download.
WEB_TEST ?= $(if $(filter build,$(BUILD)),1,0)
test-web: web all
	bash tests/web/same_game.sh $(BUILD)/stackwell $(WEB_BUILD)/stackwell_node.js
	node --test tests/web/
	/usr/bin/python3 scripts/web-size $(WEB_BUILD)/site

# The reliability suite at length: many more kill -9 trials and soak seeds, and minutes
# of each fuzzer. `make test` runs the same tests briefly.
soak: deps all
	cd $(BUILD) && { STACKWELL_SOAK=1 STACKWELL_FUZZ_SECONDS=$${STACKWELL_FUZZ_SECONDS:-300} \
	  ctest -V -j$(JOBS) -R 'KillTest|Soak|Fuzz|two_copies' > soak.log 2>&1; status=$$?; \
	  grep -E 'kill -9 trials|soak:|fuzz:|tests passed|Failure|FAIL' soak.log; exit $$status; }

# The README's pictures in docs/, made by the game itself; the same pixels on every run.
# Run it again whenever a pictured screen changes, and commit what it makes.
docs: all
	scripts/make-docs $(BUILD)/stackwell docs

# The game's benchmarks; the page's frames at 1x, 4x and 6x CPU and its first frame on a
# mid phone (both in Debian's Chromium); then the server under load: SQLite with a board
# of 100,000 and PostgreSQL with Redis with a board of 1,000,000, each on stores of their own.
bench: all web
	@for b in $(BUILD)/*_bench; do echo "== $$b"; $$b; done
	@echo "== scripts/web-frames $(WEB_BUILD)/site"; scripts/web-frames $(WEB_BUILD)/site
	@echo "== scripts/web-load $(WEB_BUILD)/site"; scripts/web-load $(WEB_BUILD)/site
	@echo "== the window's memory over a long play"; scripts/memory-peak $(BUILD)/stackwell
	scripts/server-load --server $(BUILD)/stackwell-server --store sqlite --players 100000
	scripts/server-load --server $(BUILD)/stackwell-server --store postgres --players 1000000

# The browser build: the site in $(WEB_BUILD)/site, and the node runner beside it.
web: deps web-modules
	@if [ "$$(cat $(WEB_BUILD)/configured-with 2>/dev/null)" != '$(WEB_CONFIG)' ]; then \
	  rm -f $(WEB_BUILD)/CMakeCache.txt; \
	  emcmake cmake -S . -B $(WEB_BUILD) $(WEB_CONFIG) && echo '$(WEB_CONFIG)' > $(WEB_BUILD)/configured-with; \
	fi
	cmake --build $(WEB_BUILD) -j$(JOBS)

# The npm packages of tests/web, their sources only (no install scripts, no browser).
web-modules:
	@test -f tests/web/node_modules/.package-lock.json -a tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json || \
	  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)

# The whole game online on one machine: the server (SQLite in $(BUILD)/server-data/)
# serving the page from its own origin at http://127.0.0.1:$(PORT)/. Every board ranks only
# the games the server played again. A port that is taken is said plainly; PORT=N chooses another.
PORT ?= 8000
run-web: web all
	@mkdir -p $(BUILD)/server-data
	@echo "stackwell: the game online at http://127.0.0.1:$(PORT)/ (Ctrl-C stops it)"
	@./$(BUILD)/stackwell-server --listen 127.0.0.1:$(PORT) --store sqlite:$(BUILD)/server-data/stackwell-server.db \
	  --site $(WEB_BUILD)/site || \
	  { status=$$?; echo "stackwell: the server stopped (status $$status); if port $(PORT) on 127.0.0.1 is taken, make run-web PORT=8001 chooses another"; exit $$status; }

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
