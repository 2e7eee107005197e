# The two commands a fresh machine needs: `make run` builds and starts the program, `make test`
# builds and runs every test. Each target installs the Debian packages it is missing first (see
# tools/install-deps).

.PHONY: run check test cross plot web bench package reproducible fuzz coverage

JOBS := $(shell nproc 2>/dev/null || echo 2)
# ctest runs one test more than there are cores: the browser tests spend part of their time
# waiting for the browser, which another test's work then fills.
TEST_JOBS := $(shell echo $$(($(JOBS) + 1)))
# The bounded fuzzing run of `make test`, and the campaign of `make fuzz`, in seconds.
FUZZ_CHECK_SECONDS ?= 60
FUZZ_SECONDS ?= 3600

# Every configure and build goes through a preset of CMakePresets.json.
run:
	@tools/install-deps build
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) >/dev/null
	@build/release/src/nibunhou

# The native g++ build with the program's whole own suite, and the software arithmetic forced;
# warnings are errors. Both run the checks of the tree itself (tests/tree/): every path its files
# name is there, and the guides give the budgets as bench/budgets.json does. A minute or less once
# built, on two cores.
check:
	@tools/install-deps check
	@$(MAKE) --no-print-directory -j $(JOBS) --output-sync=target preset-native preset-soft

# g++ (with the Windows builds under wine and the cross builds under qemu-user), clang++, the
# sanitizers, the software arithmetic forced (also under the sanitizers) and -mlong-double-64;
# the static analysis; a bounded fuzzing run. Side by side, within the machine's cores: the
# builds share make's job slots, each preset's tests take as many jobs as there are cores, and
# each part's output comes in one piece when it is done.
TEST_PARTS := preset-gcc static-analysis fuzz-check preset-clang preset-asan preset-soft \
  preset-soft-asan preset-ld64
test:
	@tools/install-deps test
	@$(MAKE) --no-print-directory -j $(JOBS) --output-sync=target $(TEST_PARTS)

# preset-NAME: the configure, build and test presets NAME, one after the other. The build's
# output goes to build/NAME/build.log and shows when it fails.
# The gcc preset, which builds the release set and then runs its tests, the browser tests among
# them, is the longest part of make test; the other parts build and run at a lower priority
# (nice), so that they take the cores where it leaves them idle (its browser tests spend much of
# their time waiting for the browsers) and do not hold it back.
BEHIND = $(if $(filter gcc,$*),,nice -n 10)
configure-%:
	@cmake --preset $* >/dev/null
preset-%: configure-%
	+@$(BEHIND) cmake --build --preset $* >build/$*/build.log 2>&1 || \
	  { tail -n 40 build/$*/build.log; echo "== $*: the build failed (build/$*/build.log)"; exit 1; }
	@echo "== $*"; $(BEHIND) ctest --preset $* -j $(TEST_JOBS)
static-analysis: configure-gcc
	@echo "== static analysis"; nice -n 10 tools/static-analysis build/gcc
fuzz-check:
	@echo "== fuzz"; fuzz/run $(FUZZ_CHECK_SECONDS)

# One of the targets of cmake/targets.txt, built in build/cross-NAME: make cross TARGET=aarch64
# (the toolchain file names the targets there are when TARGET is none of them).
cross:
	@tools/install-deps cross
	@NIBUNHOU_TARGET=$(TARGET) cmake --preset cross >/dev/null
	@NIBUNHOU_TARGET=$(TARGET) cmake --build --preset cross -j $(JOBS) >/dev/null
	@echo "build/cross-$(TARGET)/src/nibunhou"

# Draws the polynomial with gnuplot: a window, or build/release/plot.png.
plot:
	@tools/install-deps plot
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) >/dev/null
	@plot/show build/release

# The browser page, build/web/nibunhou.html: one file that runs the program (see web/).
web:
	@tools/install-deps page
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS) >build/web/build.log 2>&1 || \
	  { tail -n 40 build/web/build.log; exit 1; }
	@echo "build/web/nibunhou.html"

# Instructions and memory of the typical and the longest run, against an empty C program; the
# browser page's size and the time it takes to its first prompt; its scores in Lighthouse, served
# without compression and with gzip (appended to build/bench/figures.md).
bench:
	@tools/install-deps bench
	@bench/instructions
	@tools/install-deps web
	@bench/page
	@node bench/lighthouse.mjs build/web/nibunhou.html build/web

# The release set in build/packages: a .deb and a static archive for every processor of
# cmake/targets.txt, the Windows zip, the browser page and SHA256SUMS (its trees in
# build/release-set; see packaging/CMakeLists.txt).
package:
	@tools/install-deps package
	@cmake --preset packages >/dev/null
	@cmake --build --preset packages -j $(JOBS) >build/release-set/build.log 2>&1 || \
	  { tail -n 40 build/release-set/build.log; exit 1; }
	@ls build/packages

# The release set built twice, from two clones, and compared byte for byte (CI runs it).
reproducible:
	@tools/install-deps reproducible
	@packaging/reproducible build/reproducible

# A long fuzzing campaign: make fuzz FUZZ_SECONDS=36000
fuzz:
	@tools/install-deps fuzz
	@fuzz/run $(FUZZ_SECONDS)

# Line and branch coverage of src/ over the native suite.
coverage:
	@tools/install-deps coverage
	@cmake --preset coverage >/dev/null
	@cmake --build --preset coverage -j $(JOBS) >/dev/null
	@find build/coverage -name '*.gcda' -delete
	@ctest --preset coverage -j $(JOBS) >/dev/null
	@gcovr --root . --filter src/ --object-directory build/coverage \
	  --exclude-unreachable-branches --exclude-throw-branches --txt
	@gcovr --root . --filter src/ --object-directory build/coverage \
	  --exclude-unreachable-branches --exclude-throw-branches --txt --branches
