# The two commands a fresh machine needs: `make run` builds and starts the program, `make test`
# builds and runs every test. Each target installs the Debian packages it is missing first (see
# tools/install-deps).

.PHONY: run test plot web bench package reproducible fuzz coverage

JOBS := $(shell nproc 2>/dev/null || echo 2)
# The bounded fuzzing run of `make test`, and the campaign of `make fuzz`, in seconds.
FUZZ_CHECK_SECONDS ?= 60
FUZZ_SECONDS ?= 3600

run:
	@tools/install-deps build
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) >/dev/null
	@build/release/src/nibunhou

# g++ (with the Windows builds under wine and the cross builds under qemu-user), clang++, the
# sanitizers, the software arithmetic forced (also under the sanitizers) and -mlong-double-64;
# the static analysis;
# a bounded fuzzing run.
test:
	@tools/install-deps test
	@for preset in gcc clang asan soft soft-asan ld64; do \
	  echo "== $$preset"; \
	  cmake --preset $$preset >/dev/null && \
	  cmake --build --preset $$preset -j $(JOBS) && \
	  ctest --preset $$preset || exit 1; \
	  if [ $$preset = gcc ]; then tools/static-analysis build/gcc || exit 1; fi; \
	done
	@echo "== fuzz"
	@fuzz/run $(FUZZ_CHECK_SECONDS)

# Draws the polynomial with gnuplot: a window, or build/release/plot.png.
plot:
	@tools/install-deps plot
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target nibunhou-plot >/dev/null
	@plot/show build/release

# The browser page, build/web/nibunhou.html: one file that runs the program (see web/).
web:
	@tools/install-deps web
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target nibunhou-plot >/dev/null
	@web/build build/web build/release/plot

# Instructions and memory of the typical and the longest run, against an empty C program; the
# browser page's size and the time it takes to its first prompt.
bench:
	@tools/install-deps bench
	@bench/instructions
	@tools/install-deps web
	@web/bench

# The release set in build/packages: a .deb and a static archive for x86-64 and every processor
# of cmake/targets.txt, the Windows zip, and SHA256SUMS.
package:
	@tools/install-deps package
	@packaging/build build/packages

# The release set built twice, from two clones, and compared byte for byte (CI runs it).
reproducible:
	@tools/install-deps reproducible
	@packaging/reproducible build/reproducible

# A long fuzzing campaign: make fuzz FUZZ_SECONDS=36000
fuzz:
	@tools/install-deps test
	@fuzz/run $(FUZZ_SECONDS)

# Line and branch coverage of src/ over the whole suite.
coverage:
	@tools/install-deps test
	@cmake --preset coverage >/dev/null
	@cmake --build --preset coverage -j $(JOBS) >/dev/null
	@find build/coverage -name '*.gcda' -delete
	@ctest --preset coverage >/dev/null
	@gcovr --root . --filter src/ --object-directory build/coverage \
	  --exclude-unreachable-branches --exclude-throw-branches --txt
	@gcovr --root . --filter src/ --object-directory build/coverage \
	  --exclude-unreachable-branches --exclude-throw-branches --txt --branches
