# The two commands a player or contributor needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all run test bench deps configure clean

all: configure
	cmake --build $(BUILD) -j$(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_EXTRA)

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
