# Set-up, build, test and demo. `make demo` and `make test` do everything on a
# fresh Debian machine, installing the packages they need when they are missing.

BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
RELEASE_BUILD ?= build-release
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_RUNS  ?= 200000

PACKAGES := cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libvterm-dev libncurses-dev libarchive-dev unzip clang libclang-rt-14-dev \
            libpng-dev nettle-dev ncurses-term libfreetype-dev fonts-pc fonts-amiga libsixel-dev luit \
            xvfb xterm kitty libgl1 libgl1-mesa-dri x11-apps imagemagick xdotool

.PHONY: all deps build test demo bench fuzz clean install pictures

all: build

# Installs what is missing: apt-get when run as root, else print the exact line and stop.
deps:
	@missing=""; \
	for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "missing packages; run as root:"; \
	    echo "  apt-get update && apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

# The test build: Debug with AddressSanitizer and UndefinedBehaviorSanitizer.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug -DZRX_SANITIZE=ON
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@if [ -f fuzz/CMakeLists.txt ]; then $(MAKE) --no-print-directory fuzz; fi

# The fuzz targets, built with clang and libFuzzer, run for a bounded number of inputs,
# starting from the seeds in fuzz/corpus/<target>/ when there are any (new inputs go to
# a fresh folder in the fuzz build, never into the sources).
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	      -DZRX_FUZZ=ON -DZRX_TESTS=OFF -DZRX_SANITIZE=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); work=$(FUZZ_BUILD)/corpus/$$name; \
	  rm -rf $$work; mkdir -p $$work; \
	  seeds=; [ -d fuzz/corpus/$$name ] && seeds=fuzz/corpus/$$name; \
	  echo "fuzzing $$f for $(FUZZ_RUNS) inputs"; \
	  "$$f" -runs=$(FUZZ_RUNS) -seed=1 -max_len=65536 $$work $$seeds > $(FUZZ_BUILD)/fuzz.log 2>&1 \
	    || { tail -n 40 $(FUZZ_BUILD)/fuzz.log; exit 1; }; \
	  tail -n 2 $(FUZZ_BUILD)/fuzz.log; \
	done

# The art the benchmarks read: ZRX_ART_CORPUS when set, else the shared corpus beside
# the checkout, else the bundled pictures.
ZRX_ART_CORPUS ?= $(abspath $(or $(wildcard ../shared/art-corpus),art))

# What make bench needs besides the build: hyperfine times whole runs against iconv and
# ansilove (bench/side_by_side.sh).
BENCH_PACKAGES := hyperfine ansilove

bench: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZRX_BENCH=ON -DZRX_TESTS=OFF -DZRX_SANITIZE=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@echo "benchmarks over the art in $(ZRX_ART_CORPUS) (ZRX_ART_CORPUS=DIR for another)"
	@for b in $(BENCH_BUILD)/bench/bench_*; do \
	  [ -x "$$b" ] && ZRX_ART_CORPUS="$(ZRX_ART_CORPUS)" "$$b" $(BENCH_ARGS); done; true
	@sh bench/side_by_side.sh $(BENCH_BUILD)/zyrnox "$(ZRX_ART_CORPUS)"

# Both programs and their manual pages under $(DESTDIR)$(PREFIX) (bin, share/man/man1).
PREFIX ?= /usr/local
# Installs an optimised build without the sanitizers of the test build.
install: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DZRX_SANITIZE=OFF -DZRX_TESTS=OFF
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target zyrnox zrx_app
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix $(PREFIX)

# The README's images (docs/pictures/): the bundled pictures, the menu and the form's
# first page, drawn in the VGA font by zyrnox --png and its exporter.
PICTURES ?= docs/pictures
pictures: build
	mkdir -p $(PICTURES)
	$(BUILD)/zyrnox --png --output=$(PICTURES) art/*.ans
	cd art && $(abspath $(BUILD))/tests/shot_menu $(abspath $(PICTURES))/menu.png
	$(BUILD)/tests/shot_form $(PICTURES)/form.png

demo: build
	cd art && ../$(BUILD)/zyrnox

# Every build folder the targets above make.
clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(RELEASE_BUILD)
