# Two commands take a fresh clone to a running app or a passing test run:
#   make run    installs what is missing, builds, starts Kivara
#   make test   installs what is missing, builds, runs every test through CTest
# and `make package` builds the Debian package (build/kivara_*.deb).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
ifdef CI
CMAKE_FLAGS += -DKIVARA_WERROR=ON
endif
# ccache keeps rebuilds of other clones and worktrees of the same tree short; paths are taken
# relative to the tree, so two checkouts in different folders share the cache.
ifneq ($(shell command -v ccache),)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
endif

.PHONY: all deps configure build run test package format check-format clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# `make run ARGS=holiday.mov` opens that file. The name reaches the shell through the environment
# as one word, so spaces and quotes in it stay part of it.
run: build
	@bash scripts/run-kivara $(BUILD_DIR) $(if $(ARGS),"$$ARGS")

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

package: build
	@cmake --build $(BUILD_DIR) --target package

format: configure
	@cmake --build $(BUILD_DIR) --target format

check-format: configure
	@cmake --build $(BUILD_DIR) --target check-format

clean:
	rm -rf $(BUILD_DIR)
