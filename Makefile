# `make run` and `make test` do all the set-up on a fresh Debian 12 machine.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
# `make fuzz`: the seconds each fuzz program runs, and the programs (every fuzz/<name>_fuzz.cpp by default).
FUZZ_SECONDS ?= 600
FUZZERS ?= $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))
# `make filter-corpus`: the Debian packages whose LaTeX sources the article filter reads.
FILTER_CORPUS_PACKAGES ?= texlive-latex-base-doc texlive-latex-recommended-doc texlive-science-doc \
	texlive-publishers-doc

CONFIGURE = cmake -S . -G Ninja -Wno-dev -DTESVIK_WERROR=ON

.PHONY: all deps build run test test-plain test-sanitize check bench fuzz filter-corpus manual-pictures format clean

all: build

deps:
	@scripts/install-deps.sh

# The plain build compiles the same sources as a developer's, in fewer units (TESVIK_QUICK_BUILD): most of its time
# went on reading the same headers again for every source file. The sanitizer build compiles every source alone: it is
# the check that every source compiles on its own (which merged units cannot show), so no source is compiled a second
# time for the check. Each build also holds one more check that needs no build of its own: the sanitizer build
# compiles every header on its own, the plain build links the program and the editing tests as one program at link
# time, where a type defined two ways fails the link (TESVIK_ODR_CHECK). Their debug information is line tables only: a backtrace
# and a sanitizer's report still name each frame's file and line, and an optimised unit compiles in a third less time
# (a tenth less unoptimised).
$(BUILD_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
		-DTESVIK_QUICK_BUILD=ON -DTESVIK_ODR_CHECK=ON

# The sanitizer build is clang's: unoptimised and instrumented, a unit compiles in about 60% of GCC's processor time,
# and each source compiles over the standard library's, Qt's and GoogleTest's headers precompiled, when it includes
# them all itself (scripts/prelude_compile.py): still alone, in about half the time. The optimised build stays GCC's,
# whose link-time optimiser makes the link check.
$(ASAN_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTESVIK_SANITIZE=ON \
		-DTESVIK_BENCH=OFF -DTESVIK_QUICK_BUILD=OFF -DTESVIK_PRELUDE_HEADERS=ON \
		-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang

build: deps $(BUILD_DIR)/build.ninja
	@scripts/timed.sh "plain build" cmake --build $(BUILD_DIR) -j $(JOBS)

# `make run` opens FILE, or a copy of the sample document in the build folder (the shipped one stays as it is).
SAMPLE = $(BUILD_DIR)/sample.tex
FILE ?= $(SAMPLE)

$(SAMPLE): | $(BUILD_DIR)/build.ninja
	cp resources/ENU/samples/sample.tex $@

run: build $(if $(filter $(SAMPLE),$(FILE)),$(SAMPLE))
	$(BUILD_DIR)/tesvik "$(FILE)"

# The builds run below normal priority, so that the window sessions beside them get a core whenever they need one.
BUILD = nice -n 10 cmake --build
TIMED = scripts/timed.sh
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
# Of the test programs the optimised build builds and runs only those with cases that the sanitizers keep from
# running: every other case runs under the sanitizers, and building every test program twice would not fit CI's time
# on two cores.
PLAIN_TESTS = giac_tests maple_engine_tests

# What CI runs (.ci/run), each phase timed: first the check that every header compiles on its own; then the optimised
# program, whose window sessions run in the background while the sanitizer build (every source compiled alone, the
# sources' check), the link check (with the globals check, which reads the libraries' objects) and the tests take the
# cores; last the window sessions' report. Their timeouts grow with the machine's load (scripts/run_tests.py).
test: deps $(ASAN_DIR)/build.ninja $(BUILD_DIR)/build.ninja
	@$(TIMED) "header check" $(BUILD) $(ASAN_DIR) -j $(JOBS) --target check_headers
	@$(TIMED) "plain build" $(BUILD) $(BUILD_DIR) -j $(JOBS) --target tesvik $(PLAIN_TESTS)
	@$(TIMED) "window groups" scripts/run_tests.py $(BUILD_DIR) --window-only > $(BUILD_DIR)/window-groups.log 2>&1 & \
	windows=$$!; \
	$(TIMED) "sanitizer build" $(BUILD) $(ASAN_DIR) -j $(JOBS) && \
	$(TIMED) "link check" $(BUILD) $(BUILD_DIR) -j $(JOBS) --target odr_check check_globals && \
	$(SANITIZER_ENV) $(TIMED) "sanitizer tests" scripts/run_tests.py $(ASAN_DIR) --jobs $(JOBS) && \
	$(TIMED) "sanitizer window" ctest --test-dir $(ASAN_DIR) -R '^window_sanitizer$$' --output-on-failure && \
	$(TIMED) "plain tests" scripts/run_tests.py $(BUILD_DIR) --jobs $(JOBS) $(PLAIN_TESTS); \
	status=$$?; \
	wait $$windows; windows_status=$$?; \
	cat $(BUILD_DIR)/window-groups.log; \
	[ $$status -eq 0 ] && [ $$windows_status -eq 0 ]

# The checks alone: every header and (through the sanitizer build) every source compiles on its own; the program and
# the editing tests (which link every library) linked whole at link time, where a type defined two ways in the program
# fails the link; and the libraries below the shell define no mutable global but those cmake/globals_still_to_go.txt
# lists (check_globals).
check: deps $(ASAN_DIR)/build.ninja $(BUILD_DIR)/build.ninja
	@$(TIMED) "header check" $(BUILD) $(ASAN_DIR) -j $(JOBS) --target check_headers
	@$(TIMED) "sanitizer build" $(BUILD) $(ASAN_DIR) -j $(JOBS)
	@$(TIMED) "link check" $(BUILD) $(BUILD_DIR) -j $(JOBS) --target odr_check check_globals

# Each half of `make test` alone, without the checks: the optimised program's tests and window sessions, and every
# test program under the sanitizers.
test-plain: deps $(BUILD_DIR)/build.ninja
	@$(TIMED) "plain build" $(BUILD) $(BUILD_DIR) -j $(JOBS) --target tesvik $(PLAIN_TESTS)
	@$(TIMED) "plain tests" scripts/run_tests.py $(BUILD_DIR) --jobs $(JOBS) --window $(PLAIN_TESTS)

test-sanitize: deps $(ASAN_DIR)/build.ninja
	@$(TIMED) "sanitizer build" $(BUILD) $(ASAN_DIR) -j $(JOBS)
	@$(SANITIZER_ENV) $(TIMED) "sanitizer tests" scripts/run_tests.py $(ASAN_DIR) --jobs $(JOBS)
	@$(TIMED) "sanitizer window" ctest --test-dir $(ASAN_DIR) -R '^window_sanitizer$$' --output-on-failure

# Every LaTeX source of the documentation packages read through the article filter, in the optimised build and
# under the sanitizers: each must open, every body read back byte for byte, no letter or digit lost. The figures are
# printed. The packages must be installed.
filter-corpus: deps $(BUILD_DIR)/build.ninja $(ASAN_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target style_filter_tests style_filter_article
	cmake --build $(ASAN_DIR) -j $(JOBS) --target style_filter_tests style_filter_article
	dpkg -L $(FILTER_CORPUS_PACKAGES) | grep -E '\.tex(\.gz)?$$' > $(BUILD_DIR)/filter_corpus.txt
	for dir in $(BUILD_DIR) $(ASAN_DIR); do \
		TESVIK_FILTER_CORPUS=$(CURDIR)/$(BUILD_DIR)/filter_corpus.txt \
			$$dir/tests/style_filter_tests --gtest_filter='*RealDocuments*' || exit 1; \
	done

# Every benchmark program in turn, each printing its figures; the window's (start to first page, key to frame, ...)
# run as the window sessions do, each on an X server of its own, never on the desktop's display.
bench: build
	env -u DISPLAY cmake --build $(BUILD_DIR) --target bench

# Each fuzz program runs on a corpus of its own in the fuzz build, seeded from fuzz/corpus/<name>/ and guided by
# fuzz/<name>.dict when there is one; a finding stops the run and is kept in $(FUZZ_DIR)/findings/. Not part of test.
fuzz: deps
	$(CONFIGURE) -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTESVIK_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZERS))
	mkdir -p $(FUZZ_DIR)/findings
	for name in $(FUZZERS); do \
		mkdir -p $(FUZZ_DIR)/corpus/$$name && \
		$(FUZZ_DIR)/fuzz/$${name}_fuzz $(FUZZ_DIR)/corpus/$$name fuzz/corpus/$$name \
			$$([ -f fuzz/$$name.dict ] && echo -dict=fuzz/$$name.dict) \
			-max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
			-artifact_prefix=$(FUZZ_DIR)/findings/$$name- || exit 1; \
	done

# The user's manual's pictures (docs/manual/images/), made again from the real program on an X display of its own.
manual-pictures: build
	python3 scripts/manual_pictures.py $(BUILD_DIR)/tesvik $(BUILD_DIR)/manual-pictures docs/manual/images

format:
	find src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
