# The two commands a player or contributor needs: `make run` and `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# What a build folder is configured with. It is written beside the cache, and a folder
# configured otherwise (say build-sanitize/ once configured without sanitizers) is
# configured afresh, so a build always has the options it was asked for.
CONFIG := -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_EXTRA)
CONFIG_STAMP := $(BUILD)/configured-with

.PHONY: all run test soak bench deps configure clean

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

test: deps all
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The reliability suite at length: many more kill -9 trials and soak seeds, and minutes
# of each fuzzer. `make test` runs the same tests briefly.
soak: deps all
	cd $(BUILD) && { STACKWELL_SOAK=1 STACKWELL_FUZZ_SECONDS=$${STACKWELL_FUZZ_SECONDS:-300} \
	  ctest -V -j$(JOBS) -R 'KillTest|Soak|Fuzz|two_copies' > soak.log 2>&1; status=$$?; \
	  grep -E 'kill -9 trials|soak:|fuzz:|tests passed|Failure|FAIL' soak.log; exit $$status; }

bench: all
	@for b in $(BUILD)/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD)
