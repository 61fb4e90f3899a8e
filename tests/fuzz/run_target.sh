#!/bin/sh
# Runs one libFuzzer target for a while: new inputs go to WORK_DIR/corpus, findings to
# WORK_DIR/findings; it starts from the seeds and the regression corpus (when there is one).
# With --fresh, WORK_DIR's corpus is emptied first, so the run starts from the seeds and the
# regression corpus alone and takes SECONDS however long earlier runs grew the corpus.
# Usage: run_target.sh [--fresh] TARGET WORK_DIR SEEDS_DIR REGRESSION_DIR SECONDS [libFuzzer options...]
set -u
fresh=false
if [ "$1" = --fresh ]; then fresh=true; shift; fi
target=$1 work=$2 seeds=$3 regression=$4 seconds=$5
shift 5
if $fresh; then rm -rf "$work/corpus"; fi
mkdir -p "$work/corpus" "$work/findings" || exit 1
set -- "$@" "$work/corpus" "$seeds"
if [ -d "$regression" ]; then set -- "$@" "$regression"; fi
# A slow input counts as a finding: no single input may take 10 seconds.
exec "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$work/findings/" "$@"
