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

# The plain and sanitizer builds compile the same sources as a developer's, in fewer units (TESVIK_QUICK_BUILD): most
# of their time went on reading the same headers again for every source file. Each also holds one of the checks that
# need no build of their own: the sanitizer build compiles every source and every header on its own (which the merged
# units cannot show), the plain build links the program and the editing tests as one program at link time, where a
# type defined two ways fails the link (TESVIK_ODR_CHECK). Their debug information is line tables only: a backtrace
# and a sanitizer's report still name each frame's file and line, and an optimised unit compiles in a third less time
# (a tenth less unoptimised).
$(BUILD_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
		-DTESVIK_QUICK_BUILD=ON -DTESVIK_ODR_CHECK=ON

$(ASAN_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTESVIK_SANITIZE=ON \
		-DTESVIK_BENCH=OFF -DTESVIK_QUICK_BUILD=ON

build: deps $(BUILD_DIR)/build.ninja
	@scripts/timed.sh "plain build" cmake --build $(BUILD_DIR) -j $(JOBS)

# `make run` opens FILE, or a copy of the sample document in the build folder (the shipped one stays as it is).
SAMPLE = $(BUILD_DIR)/sample.tex
FILE ?= $(SAMPLE)

$(SAMPLE): | $(BUILD_DIR)/build.ninja
	cp resources/ENU/samples/sample.tex $@

run: build $(if $(filter $(SAMPLE),$(FILE)),$(SAMPLE))
	$(BUILD_DIR)/tesvik "$(FILE)"

# The tests under AddressSanitizer and UndefinedBehaviorSanitizer after the header and source checks; then the
# optimised program, after the link check, in the window's end-to-end test. Of the test programs the optimised build
# builds and runs only those with cases that the sanitizers keep from running (PLAIN_TESTS): every other case ran
# under the sanitizers already, and building every test program twice made CI too slow for two cores. Each phase
# prints its time.
PLAIN_TESTS = giac_tests maple_engine_tests
test: test-sanitize test-plain

# Every source and header compiles on its own, and the program and the editing tests (which link every library) are
# linked whole at link time, where a type defined two ways in the program fails the link. The sources' check compiles
# each of them alone again, which two cores cannot do within CI's time beside the builds; so a passing check is
# recorded in .ci/checked-sources with the id of the tree it checked (scripts/source_tree_id.sh), and the sanitizer
# build leaves out the sources' check only for that very tree. Run `make check` before committing; any other tree,
# a changed file or compiler included, is checked in full.
check: deps $(ASAN_DIR)/build.ninja $(BUILD_DIR)/build.ninja
	@tree=$$(scripts/source_tree_id.sh 2>/dev/null); \
		cmake --build $(ASAN_DIR) -j $(JOBS) --target check_sources check_headers && \
		cmake --build $(BUILD_DIR) -j $(JOBS) --target odr_check && \
		if [ -n "$$tree" ]; then echo "$$tree" > .ci/checked-sources; fi

# Each test program runs whole, or in a few shards, the programs side by side (scripts/run_tests.py).
test-plain: deps $(BUILD_DIR)/build.ninja
	@scripts/timed.sh "plain build" cmake --build $(BUILD_DIR) -j $(JOBS) --target tesvik $(PLAIN_TESTS)
	@scripts/timed.sh "link check" cmake --build $(BUILD_DIR) -j $(JOBS) --target odr_check
	@scripts/timed.sh "plain tests" scripts/run_tests.py $(BUILD_DIR) --jobs $(JOBS) --window $(PLAIN_TESTS)

test-sanitize: deps $(ASAN_DIR)/build.ninja
	@tree=$$(scripts/source_tree_id.sh 2>/dev/null); \
	if [ -n "$$tree" ] && [ "$$tree" = "$$(cat .ci/checked-sources 2>/dev/null)" ]; then \
		echo "every source of this tree compiled on its own in make check"; sources=; \
	else sources=check_sources; fi; \
	scripts/timed.sh "sanitizer and check build" cmake --build $(ASAN_DIR) -j $(JOBS) \
		--target all $$sources check_headers
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		scripts/timed.sh "sanitizer tests" scripts/run_tests.py $(ASAN_DIR) --jobs $(JOBS)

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

bench: build
	cmake --build $(BUILD_DIR) --target bench

# Each fuzz program runs on a corpus of its own in the fuzz build, seeded from fuzz/corpus/<name>/ and guided by
# fuzz/<name>.dict when there is one; a finding stops the run and is kept in $(FUZZ_DIR)/findings/. Not part of test.
fuzz:
	@scripts/install-deps.sh fuzz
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
