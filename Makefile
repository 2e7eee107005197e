# The two commands a fresh machine needs: `make run` builds and starts the program, `make test`
# builds and runs every test. `make plot` draws the polynomial with gnuplot. Each installs the
# Debian packages it is missing first (see tools/install-deps).

.PHONY: run test plot

JOBS := $(shell nproc 2>/dev/null || echo 2)

run:
	@tools/install-deps build
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) >/dev/null
	@build/release/src/nibunhou

test:
	@tools/install-deps test
	@for preset in gcc clang asan; do \
	  echo "== $$preset"; \
	  cmake --preset $$preset >/dev/null && \
	  cmake --build --preset $$preset -j $(JOBS) && \
	  ctest --preset $$preset || exit 1; \
	done

plot:
	@tools/install-deps plot
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target nibunhou-plot >/dev/null
	@plot/show build/release

# A long fuzzing campaign: make fuzz FUZZ_SECONDS=36000
FUZZ_SECONDS ?= 3600
.PHONY: fuzz coverage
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
	@gcovr --root . --filter src/ --object-directory build/coverage --exclude-unreachable-branches --exclude-throw-branches --txt
	@gcovr --root . --filter src/ --object-directory build/coverage --exclude-unreachable-branches --exclude-throw-branches --txt --branches
