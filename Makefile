# The two commands of the README: `make run` and `make test`. Both install
# what they need first (Debian), then build only what changed.
.PHONY: all run test deps native win32 test-native test-win32 format-check format fuzz bench bench-win32 clean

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

# The native cases are CTest tests of their own and run side by side; the
# Win32 executable is one CTest test under Wine (scripts/test-win32.sh).
test-native: native
	ctest --preset native --parallel $(shell nproc)

test-win32: win32
	scripts/test-win32.sh

# The sources as clang-format writes them (pinned: another version formats
# differently); `make format` rewrites them so.
CLANG_FORMAT := clang-format-14
SOURCES = $(shell find app core database editor external frames platform tools ui tests \
	  -name '*.cpp' -o -name '*.h')
format-check: deps
	@$(CLANG_FORMAT) --dry-run -Werror $(SOURCES) && echo "format: clean"

format: deps
	@$(CLANG_FORMAT) -i $(SOURCES)

test: native win32
	@status=0; \
	$(MAKE) --no-print-directory format-check || status=1; \
	$(MAKE) --no-print-directory test-native || status=1; \
	$(MAKE) --no-print-directory test-win32 || status=1; \
	exit $$status

# Not part of `make test`: the INI loader's fuzzer (clang, libFuzzer) and the
# INI benchmark against SimpleIni.
FUZZ_SECONDS ?= 180
fuzz: deps
	@cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DLUMBREL_FUZZ=ON \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
	@cmake --build build/fuzz --target lumbrel_ini_fuzzer
	@mkdir -p build/fuzz/corpus
	build/fuzz/tests/fuzz/lumbrel_ini_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 build/fuzz/corpus

bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMBREL_BENCHMARKS=ON >/dev/null
	@cmake --build build/bench --target lumbrel_ini_benchmark
	build/bench/tests/bench/lumbrel_ini_benchmark

# Every Win32 benchmark of the build (tests/win32/bench, each an executable
# named Lumbrel...Benchmark.exe), one after the other under Wine on the real
# registry, each printing its figures beside their floor.
bench-win32: win32
	@for bench in build/win32/bin/Lumbrel*Benchmark.exe; do \
	  echo "== $$(basename $$bench .exe)"; \
	  scripts/run-win32.sh $$bench || exit 1; \
	done

clean:
	rm -rf build
