# Convenience entry points; the work is done by the scripts.
.PHONY: check build

check:
	bash scripts/check.sh

build:
	bash scripts/install-deps.sh
	cmake -S . -B build -DRIGVISTA_WERROR=ON
	cmake --build build -j $$(nproc)
