#!/usr/bin/env bash
# `make bench`: builds the large databases in a temporary folder and prints
# every figure (name, median, unit; beside each database figure the SQLite
# engine's time for the same work and the ratio). Not part of `make test`.
#
#   bash bench/run.sh [BUILD_DIR] [tervox-bench options, e.g. --only recount]
#
# BENCH_PROJECTS changes the size of the large database (default 100000).
set -euo pipefail

build=${1:-build}
shift || true
cd "$(dirname "$0")/.."

for program in bench/tervox-bench-gen bench/tervox-bench src/cli/tervox-cli src/app/tervox; do
  if [ ! -x "$build/$program" ]; then
    echo "bench: $build/$program is missing; build first (make build)" >&2
    exit 1
  fi
done
if ! command -v sqlite3 >/dev/null; then
  echo "bench: the sqlite3 tool is missing; scripts/install-deps installs it" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/large" "$work/report"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
export QT_QPA_PLATFORM=offscreen
# The records of passed file checks of the run's databases go with them.
export XDG_CACHE_HOME="$work/cache"

echo "# generating ${BENCH_PROJECTS:-100000} projects and 10000 projects in $work"
"$build/bench/tervox-bench-gen" "$work/large" "${BENCH_PROJECTS:-100000}" >/dev/null
"$build/bench/tervox-bench-gen" "$work/report" 10000 >/dev/null

# The PostgreSQL figures: a throwaway server of the run's own (as the tests
# start one), holding a copy of the large database.
server_dir="$work/pg"
[ "$(id -u)" -ne 0 ] || chmod 755 "$work"
trap 'bash scripts/test-postgresql stop "$server_dir"; rm -rf "$work"' EXIT
bash scripts/test-postgresql start "$server_dir" >/dev/null
psql -h "$server_dir" -U tervox -d postgres -qAt -c "CREATE DATABASE bench" >/dev/null
server="postgresql://tervox@/bench?host=$server_dir"
echo "# copying the large database onto a throwaway PostgreSQL server"
"$build/src/cli/tervox-cli" --data-dir "$work/large" migrate --from "$work/large/Tervox.mdb" \
  --to "$server" >/dev/null

"$build/bench/tervox-bench" --data "$work/large" --report-data "$work/report" \
  --cli "$build/src/cli/tervox-cli" --gui "$build/src/app/tervox" --server "$server" "$@"
