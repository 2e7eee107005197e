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
