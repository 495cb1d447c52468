# The set-up commands of Tervox. `make run` and `make test` install what is
# missing (Debian 12), build, and start the application or run every test.
# On a machine without make, `bash scripts/install-deps` comes first (README).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test bench package format clean

deps:
	bash scripts/install-deps

# CMake is configured once; the build re-runs it by itself when a
# CMakeLists.txt changes. `make configure` forces it (new CMAKE_FLAGS).
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/tervox $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	bash bench/run.sh $(BUILD)

# The Debian package, tervox_<version>_<arch>.deb, in the build folder.
package: build
	cd $(BUILD) && cpack -G DEB

format:
	cmake --build $(BUILD) --target format

clean:
	rm -rf $(BUILD)
