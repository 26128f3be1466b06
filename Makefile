# The two commands of the project:
#   make run   start the quiz on the bundled sample data
#   make test  install what is missing, then the cheapest checks first: the
#              layer graph and the formatting, the unit tests; then every
#              test, plain and under AddressSanitizer +
#              UndefinedBehaviorSanitizer, a short fuzz run of every target,
#              Quiz.exe and the Windows build's tests under Wine, clang-tidy,
#              the Debian package's checks and the Windows kit's
# and the developer's fast loop:
#   make check the unit suites and the toolkit's behaviour offscreen, alone
# The builds' settings are the presets of CMakePresets.json.
.PHONY: deps deps-run deps-package deps-all build run-display run test test-plain test-sanitized bench perf fuzz lint lint-quick check screenshots clean
.PHONY: test-debian13 package test-package deps-windows windows test-windows perf-windows deps-release release test-release

JOBS ?= 2
CMAKE_FLAGS ?=

# run needs only what builds and runs the quiz; everything else needs the
# test tools too.
deps-run:
	scripts/install-deps run

deps:
	scripts/install-deps run test package

deps-package:
	scripts/install-deps run package

# Every list make test needs, checked before anything is built, so that a
# user without root is stopped once, with one command.
deps-all:
	scripts/install-deps run test package windows release

CONFIGURE_BUILD = cmake --preset dev $(CMAKE_FLAGS)
build: deps
	$(CONFIGURE_BUILD)
	cmake --build build -j $(JOBS)

# The quiz is a desktop program: without a display that is said at once,
# before anything is installed or built.
run-display:
	@scripts/run-quiz --display-only

run: run-display deps-run
	cmake --preset run $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target quiz
	scripts/run-quiz

test: deps-all lint-quick check test-plain test-sanitized fuzz test-windows lint test-package test-release

# The fast loop: only the unit suites and the toolkit's behaviour offscreen
# are built and run (ctest label unit). The dependency step is skipped once
# the plain build is configured with its tests, which needed every tool.
check:
	@grep -qs '^QUIZ_TESTS:BOOL=ON' build/CMakeCache.txt || $(MAKE) --no-print-directory deps
	@grep -qs '^QUIZ_TESTS:BOOL=ON' build/CMakeCache.txt || $(CONFIGURE_BUILD)
	cmake --build --preset unit -j $(JOBS)
	ctest --preset unit -j $(JOBS)

test-plain: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitized: deps
	cmake --preset asan $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: build
	build/bench/bench_question_scan
	build/bench/bench_finish

# Start-up, peak memory and the Next press, side by side with a bare Qt window.
perf: build
	bench/compare build

# The pictures of the five windows in docs/screenshots, taken under Xvfb:
# the Linux program's, and Quiz.exe's under Wine (windows-*.png); and the
# bank window's, after converting a UTF-8 bank, by its real-window test.
screenshots: build windows
	scripts/screenshots build/ui/quiz
	scripts/screenshots build-windows/ui/Quiz.exe
	SHOT=$(CURDIR)/docs/screenshots/bank-window.png \
	  sh tests/bank/window/bank_window_road_test.sh build/bank/quiz-bank data/Chapter1.txt
	prefix=$$(mktemp -d) && sh tests/windows/make_prefix.sh $$prefix/wine && \
	  WINEPREFIX=$$prefix/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
	  SHOT=$(CURDIR)/docs/screenshots/windows-bank-window.png \
	  sh tests/bank/window/bank_window_road_test.sh build-windows/bank/window/QuizBank.exe data/Chapter1.txt; \
	  status=$$?; WINEPREFIX=$$prefix/wine wineserver -k; rm -rf $$prefix; exit $$status

# The layer graph and the formatting need no build: they run first.
lint-quick:
	scripts/lint --quick

lint: build
	scripts/lint build

FUZZ_SECONDS ?= 30
fuzz: deps
	cmake --preset fuzz
	cmake --build build-fuzz -j $(JOBS)
	scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

# The Debian package build-package/quiz_<version>_amd64.deb, by CPack, with
# Debian's hardening flags (packaging/CMakeLists.txt).
PACKAGE_BUILD = build-package
package: deps-package
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake --preset package -B $(PACKAGE_BUILD) \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	# The archive keeps the Cyrillic file names only under a UTF-8 locale.
	cd $(PACKAGE_BUILD) && LC_ALL=C.UTF-8 cpack
	@ls $(PACKAGE_BUILD)/*.deb

# The package as a user gets it: contents, lintian, desktop-file-validate,
# the unpacked quiz-bank and the launcher's choice of folder.
test-package: deps package
	LC_ALL=C.UTF-8 packaging/test-package $(PACKAGE_BUILD)

# Quiz.exe for 64-bit Windows, cross-compiled with MinGW-w64 into
# build-windows: one file, statically linked, needing no DLL beyond Windows'
# own; beside it the file, engine and text tests built for Windows.
deps-windows:
	scripts/install-deps run test windows

windows: deps-windows
	cmake --preset windows $(CMAKE_FLAGS)
	cmake --build build-windows -j $(JOBS)
	@ls -l build-windows/ui/Quiz.exe

# Every Windows test under Wine, in throw-away prefixes and a non-Russian
# locale: the test programs, and Quiz.exe's real windows on a private X screen.
test-windows: windows
	scripts/wine-session ctest --test-dir build-windows --output-on-failure -j $(JOBS)

# Quiz.exe's start-up and peak memory under Wine, side by side with a bare
# Win32 window (bench/windows); the launches are timed by bench/first_window
# of the Linux build, the one part of it built here.
perf-windows: windows
	$(CONFIGURE_BUILD)
	cmake --build build -j $(JOBS) --target first_window
	bench/windows/compare build-windows build/bench/first_window

# What a school downloads, into build-release: the Windows kit
# Quiz-<version>-windows.zip, its installer Quiz-<version>.msi (both made by
# the kit target of the Windows build, kit/), the Debian package, and
# SHA256SUMS over the three.
RELEASE = build-release
VERSION = $(shell sed -n 's/^project.quiz VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deps-release:
	scripts/install-deps run test windows package release

release: deps-release package windows
	cmake --build build-windows -j $(JOBS) --target kit
	rm -rf $(RELEASE)
	mkdir -p $(RELEASE)
	cp build-windows/kit/Quiz-$(VERSION)-windows.zip build-windows/kit/Quiz-$(VERSION).msi \
	  $(PACKAGE_BUILD)/quiz_$(VERSION)_amd64.deb $(RELEASE)/
	cd $(RELEASE) && sha256sum Quiz-$(VERSION)-windows.zip Quiz-$(VERSION).msi quiz_$(VERSION)_amd64.deb >SHA256SUMS
	@ls -l $(RELEASE)

# The kit as a school gets it: the zip's contents, the installer's tables,
# and under Wine the installer's silent install over an older version, the
# quiz started from its Start-menu entry in the lesson folder, a whole test,
# and the uninstall, which leaves the lesson folder and the result.
test-release: release
	kit/test-kit $(RELEASE)

# Debian 13 (trixie), in clean roots made by debootstrap (scripts/debian-root,
# which keeps them in /var/cache/quiz-debian-roots): the package's build with
# its tests switched on, every test of it run there; then that package, in
# build-debian13, installed in a bare root as a user installs it, started
# once until its welcome window shows, and removed (packaging/try-installed).
# The tests' X screens and buses are private to the run, in a network
# namespace of its own. Not yet part of make test. The Orca road test is left
# out there: Debian 13's Orca has not yet been made to come up in the root
# (it is never heard ready), which is still to be looked into.
DEBIAN13 = build-debian13
test-debian13: deps
	rm -rf $(DEBIAN13) && mkdir -p $(DEBIAN13)
	scripts/debian-root trixie build $(DEBIAN13) \
	  'make package JOBS=$(JOBS) CMAKE_FLAGS=-DQUIZ_TESTS=ON && cp $(PACKAGE_BUILD)/*.deb /out/ && \
	   unshare --net ctest --test-dir $(PACKAGE_BUILD) --output-on-failure -j $(JOBS) -E orca_road_test'
	scripts/debian-root trixie bare $(DEBIAN13) 'packaging/try-installed /out/quiz_$(VERSION)_amd64.deb'

clean:
	rm -rf build build-asan build-fuzz build-windows $(PACKAGE_BUILD) $(RELEASE) $(DEBIAN13)
