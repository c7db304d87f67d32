# make run   installs what is missing, builds, and starts Plexorum with this repository's home
# make test  the same set-up, then every test (unit, end-to-end scripts, windows under Xvfb)
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The command window does not exist yet, so Plexorum runs on this terminal without graphics.
ARGS ?= -nographics
run: build
	@echo "Starting Plexorum on this terminal (-nographics): the command window does not exist yet."
	PLEXORUM_HOME=$(CURDIR)/home $(BUILD)/plexorum $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/plexorum_bench

clean:
	rm -rf $(BUILD)
