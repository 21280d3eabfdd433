#!/usr/bin/env bash
# Sets up, builds and starts the window program; arguments go to it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec build/tarvelo "$@"
