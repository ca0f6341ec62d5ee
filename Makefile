# A thin layer over CMake: `make run` builds and runs the program, `make test`
# builds and runs every test. CI sets CI=true, which turns warnings into errors.
BUILD ?= build/release
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS = -G Ninja -DHV_WERROR=$(WERROR)

.PHONY: run build test accuracy clean

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) --target hidroveri

run: build
	./$(BUILD)/driver/hidroveri

test:
	tools/install-deps.sh
	WERROR=$(WERROR) tools/test-all.sh

# Regenerates docs/accuracy.md and docs/accuracy.png from a release build.
accuracy: build
	/usr/bin/python3 tools/accuracy/accuracy.py $(BUILD)/driver/hidroveri --docs docs

clean:
	rm -rf $(BUILD) build-*
