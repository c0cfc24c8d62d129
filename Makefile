# Convenience entry points; the work is done by the scripts.
.PHONY: check build

check:
	bash scripts/check.sh

build:
	bash scripts/install-deps.sh
	cmake -S . -B build -DRIGVISTA_WERROR=ON
	cmake --build build -j $$(nproc)

# Opens rigvista on this desktop against a simulated acquisition host (see README).
.PHONY: run screenshot
run:
	bash scripts/run.sh

screenshot:
	bash scripts/screenshot.sh
