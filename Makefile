# make run   installs what is missing, builds, and starts Plexorum with this repository's home
# make test  the same set-up, then every test (unit, end-to-end scripts, windows under Xvfb)
# make test-sanitize  every test again in a second tree built with the address and
#            undefined-behaviour sanitizers, where any report fails the test
# make fuzz  builds the clang fuzz tree (build-fuzz) and runs each harness of tests/fuzz
#            for FUZZ_SECONDS (default 60) over its corpus
# make tags  writes ./tags (Universal Ctags): every function, handlers included, and each
#            command word (`vi -t scenery` opens the row that names its handler)
# make identification  rewrites home/resource/Lua/px_identification_table.lua (the table of
#            `id') from the catalogue with the built plexorum and homfly
# make catalogue  builds the generator catgen and regenerates the knot catalogue in home/basic
#            (ONLY="3.1 6.3.2" for some entries, CATALOGUE_OUT=DIR for another folder)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: all deps build run test build-sanitize test-sanitize bench fuzz catalogue identification tags clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# With a display Plexorum opens its windows (type commands into the command window);
# without one ($$DISPLAY unset) it runs on this terminal with -nographics.
ARGS ?=
run: build
	@if [ -n "$$DISPLAY" ]; then \
	  echo "Starting Plexorum on display $$DISPLAY: type commands into the command window."; \
	  PLEXORUM_HOME=$(CURDIR)/home $(BUILD)/plexorum $(ARGS); \
	else \
	  echo "No display (DISPLAY is not set): starting Plexorum on this terminal with -nographics."; \
	  PLEXORUM_HOME=$(CURDIR)/home $(BUILD)/plexorum -nographics $(ARGS); \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(SANITIZE_BUILD)/build.ninja:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLEXORUM_SANITIZE=ON \
	  -DPLEXORUM_BENCH=OFF

build-sanitize: deps $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

test-sanitize: build-sanitize
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/plexorum_bench

FUZZ_SECONDS ?= 60
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzzers.sh

CATALOGUE_OUT ?= $(CURDIR)/home/basic
ONLY ?=
catalogue: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target catgen plexorum
	mkdir -p $(CATALOGUE_OUT)
	PLEXORUM_HOME=$(CURDIR)/home $(BUILD)/tools/catalogue/catgen --out $(CATALOGUE_OUT) $(if $(ONLY),--only "$(ONLY)")

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

tags:
	ctags -R --languages=C++ --langmap=C++:+.h -f tags \
	  -D 'COMMAND_HANDLER(name)=void name()' -D 'DECLARE_COMMAND_HANDLER(name)=void name()' \
	  --kinddef-C++=w,commandword,'command words' --regex-C++='/register_command\("([^",]+)/\1/w/' src

identification: build
	/usr/bin/python3 tools/make_identification_table.py $(BUILD)/plexorum home/resource/linux/homfly
