# The two commands of the README: `make run` and `make test`. Both install
# what they need first (Debian), then build only what changed.
.PHONY: all run test deps native win32 test-native test-win32 clean

all: native win32

deps:
	@scripts/install-deps.sh

native: deps
	@cmake --preset native >/dev/null
	@cmake --build --preset native

win32: deps
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32

run: win32
	@scripts/run.sh

test-native: native
	@rm -f build/native-results.xml
	build/native/tests/native/lumbrel_native_tests --gtest_output=xml:build/native-results.xml

test-win32: win32
	scripts/test-win32.sh

test: native win32
	@status=0; \
	$(MAKE) --no-print-directory test-native || status=1; \
	$(MAKE) --no-print-directory test-win32 || status=1; \
	scripts/summary.sh build/native-results.xml build/win32-results.xml || status=1; \
	exit $$status

clean:
	rm -rf build
