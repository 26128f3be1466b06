# The two commands of the project:
#   make run   start the quiz on the bundled sample data
#   make test  install what is missing, build, and run every test, plain
#              and under AddressSanitizer + UndefinedBehaviorSanitizer; then
#              a short fuzz run of every target and the static checks
.PHONY: deps deps-run build run test test-plain test-sanitized bench perf fuzz lint screenshots clean \
	deps-windows windows test-wine

JOBS ?= 2
CMAKE_FLAGS ?=

# run needs only what builds and runs the quiz; everything else needs the
# test tools too.
deps-run:
	scripts/install-deps run

deps:
	scripts/install-deps run test

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZ_TESTS=ON -DQUIZ_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

run: deps-run
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZ_TESTS=OFF -DQUIZ_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target quiz
	scripts/run-quiz

test: test-plain test-sanitized test-wine fuzz lint

test-plain: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitized: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUIZ_SANITIZE=ON -DQUIZ_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: build
	build/bench/bench_question_scan

# Start-up, peak memory and the Next press, side by side with a bare Qt window.
perf: build
	bench/compare build

# The pictures of the five windows in docs/screenshots, taken under Xvfb:
# the Linux program's, and Quiz.exe's under Wine (windows-*.png).
screenshots: build windows
	scripts/screenshots build/ui/quiz
	scripts/screenshots build-windows/ui/Quiz.exe

lint: build
	scripts/lint build

FUZZ_SECONDS ?= 30
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZ_FUZZ=ON -DQUIZ_UI=OFF -DQUIZ_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)
	scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

# Quiz.exe for 64-bit Windows, cross-compiled with MinGW-w64: one file,
# statically linked, needing no DLL beyond Windows' own.
deps-windows:
	scripts/install-deps windows

windows: deps-windows
	cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DQUIZ_TESTS=OFF -DQUIZ_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-windows -j $(JOBS)
	@ls -l build-windows/ui/Quiz.exe

# Quiz.exe's real-window tests under Wine, in a throw-away prefix.
test-wine: deps windows
	ctest --test-dir build-windows -L wine --output-on-failure

clean:
	rm -rf build build-asan build-fuzz build-windows
