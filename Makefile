# Two commands set up, build and use Parvane on Debian 12:
#   make run    install what is missing, build, start the editor
#   make test   install what is missing, build, run every test headless
BUILD     ?= build
JOBS      ?= $(shell nproc)
TESTDATA  ?= $(abspath ../shared/testdata)
ENGINE_DOCS ?= $(abspath ../shared/reference/engine-docs)
CMAKE_ARGS ?=

# Let ccache share results between checkouts in different folders.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all setup configure build run test bench fuzz-configure fuzz clean

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	@$(MAKE) --no-print-directory setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
	  -DPARVANE_TESTDATA_DIR=$(TESTDATA) -DPARVANE_ENGINE_DOCS_DIR=$(ENGINE_DOCS) $(CMAKE_ARGS)

# CMAKE_ARGS given on the command line also reach a build folder configured
# before (.ci/run passes -DCMAKE_COMPILE_WARNING_AS_ERROR=ON this way).
configure: $(BUILD)/build.ninja
ifneq ($(strip $(CMAKE_ARGS)),)
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
endif

build: setup configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/parvane

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

# Every benchmark runs and prints its results, also after one that failed;
# the target fails when any did (e.g. data it needs is missing).
bench: build
	@failed=""; \
	for b in $(BUILD)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$(basename $$b)"; \
	  "$$b" || failed="$$failed $$(basename $$b)"; \
	done; \
	if [ -n "$$failed" ]; then echo "failed:$$failed"; exit 1; fi

# Coverage-guided fuzzing of the file readers with clang, ASan and UBSan.
# FUZZ_SECONDS per target (default 60).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# fuzz-configure only configures that build: CI checks it that way, quickly.
fuzz-configure: setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
	  -DPARVANE_LIBFUZZER=ON -DPARVANE_TESTDATA_DIR=$(TESTDATA)

fuzz: fuzz-configure
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	@for f in $$(find $(FUZZ_BUILD)/tests -type f -name 'fuzz_*' -perm -u+x | sort); do \
	  n=$$(basename $$f); \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$n; \
	  echo "== $$n"; \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus/$$n tests/fuzz/seeds/$${n#fuzz_} || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
