# make run [ARGS="..."]  installs what is missing, builds and starts the program.
# make test              installs what is missing, builds with sanitizers and runs every test.
# make tsan              builds with ThreadSanitizer and runs the walker's tests.
# make screenshots       PNG pictures of the main window, the progress dialog and every dialog in build/screenshots.
# make fuzz [FUZZ_SECONDS=n]  builds the fuzz targets with clang and runs each for n seconds.
# make deb               builds the Debian package build/kartolin_<version>_<arch>.deb (from a
#                        release build without tests in build/deb).
# make test-windows      cross-compiles kartolin.exe and the tests with mingw-w64 and runs them
#                        under Wine, with unattended runs compared against the Linux program.
JOBS ?= $(shell nproc)
RELEASE_DIR ?= build/release
TEST_DIR ?= build/test
FUZZ_DIR ?= build/fuzz
TSAN_DIR ?= build/tsan
FUZZ_SECONDS ?= 300
WINDOWS_DIR ?= build/windows
LINUX_CLI_DIR ?= build/linux-cli
DEB_DIR ?= build/deb

.PHONY: run test tsan deps build build-test bench fuzz clean deb windows-deps build-windows test-windows screenshots

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARTOLIN_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	./$(RELEASE_DIR)/kartolin $(ARGS)

build-test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARTOLIN_SANITIZE=ON -DKARTOLIN_WERROR=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The walker's threads under ThreadSanitizer (which excludes AddressSanitizer).
tsan: deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARTOLIN_TSAN=ON -DKARTOLIN_GUI=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS) --target test_scan test_run kartolin
	cd tests/scan && TSAN_OPTIONS=halt_on_error=1 $(CURDIR)/$(TSAN_DIR)/tests/test_scan \
		--gtest_filter='ReadAhead*:WalkDirectory*:DirectoryView*:SwapRace*:EntrySpill*'
	cd tests/run && TSAN_OPTIONS=halt_on_error=1 $(CURDIR)/$(TSAN_DIR)/tests/test_run \
		--gtest_filter='ParallelWalk.EveryFileOutput*:ParallelWalk.DirectoriesReadInRuns*:Driver*:ListingCancel*'

fuzz: deps
	bash tests/fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

screenshots: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARTOLIN_SANITIZE=ON -DKARTOLIN_WERROR=ON
	cmake --build $(TEST_DIR) --target test_ui_qt test_ui_dialogs_qt -j $(JOBS)
	mkdir -p build/screenshots
	cd tests/ui_qt && QT_QPA_PLATFORM=offscreen KARTOLIN_SCREENSHOT_DIR=$(CURDIR)/build/screenshots \
		$(CURDIR)/$(TEST_DIR)/tests/test_ui_qt --gtest_filter='Screenshots.*'
	cd tests/ui_dialogs_qt && QT_QPA_PLATFORM=offscreen KARTOLIN_SCREENSHOT_DIR=$(CURDIR)/build/screenshots \
		$(CURDIR)/$(TEST_DIR)/tests/test_ui_dialogs_qt --gtest_filter='*ScreenshotTest.*'

deb: deps
	bash scripts/build-deb.sh $(DEB_DIR) build $(JOBS)

bench: build
	bash bench/compare.sh

windows-deps:
	@bash scripts/install-windows-deps.sh

build-windows: windows-deps
	cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DKARTOLIN_GUI=OFF
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

# The Linux program without Qt, for the comparison of unattended runs.
test-windows: build-windows deps
	cmake -S . -B $(LINUX_CLI_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARTOLIN_GUI=OFF -DKARTOLIN_TESTS=OFF
	cmake --build $(LINUX_CLI_DIR) -j $(JOBS) --target kartolin
	bash tests/windows/run_under_wine.sh $(WINDOWS_DIR) $(LINUX_CLI_DIR)/kartolin

clean:
	rm -rf build
