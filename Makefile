# The two commands a player or contributor needs: `make run` and `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# What a build folder is configured with. It is written beside the cache, and a folder
# configured otherwise (say build-sanitize/ once configured without sanitizers) is
# configured afresh, so a build always has the options it was asked for.
CONFIG := -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_EXTRA)
CONFIG_STAMP := $(BUILD)/configured-with

.PHONY: all run test bench deps configure clean

all: configure
	cmake --build $(BUILD) -j$(JOBS)

configure:
	@if [ ! -f $(BUILD)/CMakeCache.txt ] || [ "$$(cat $(CONFIG_STAMP) 2>/dev/null)" != '$(strip $(CONFIG))' ]; then \
	  rm -f $(BUILD)/CMakeCache.txt $(CONFIG_STAMP); \
	  cmake -S . -B $(BUILD) $(CONFIG) && echo '$(strip $(CONFIG))' > $(CONFIG_STAMP); \
	fi

deps:
	scripts/install-deps

run: deps all
	./$(BUILD)/stackwell

test: deps all
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: all
	@for b in $(BUILD)/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD)
